/*
 * Represents a box by its centre and half sizes and derives the corners on demand. Growing goes
 * through those corners and back via FromMinMax, while transforming works on centre and extents
 * directly, without visiting corners.
 */
#pragma once
#include <glm/glm.hpp>

namespace spn {

// An axis-aligned box: a centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& centre, const glm::vec3& size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // The current box always stays inside the result, so a default box, a point at the origin,
    // keeps the origin when grown.
    void Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // The box around this one carried through a matrix (its eight corners).
    Bounds Transformed(const glm::mat4& matrix) const {
        const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
        const glm::mat3 m(matrix);
        // Absolute columns add up each axis's reach: a quarter turn about z takes extents (2, 1,
        // 1) to (1, 2, 1).
        const glm::vec3 e = glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y + glm::abs(m[2]) * extents.z;
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
};

}  // namespace spn
