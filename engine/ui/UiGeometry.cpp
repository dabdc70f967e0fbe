/*
 * Computes the triangles of full, straight and radial fills in the unit square, and maps
 * unit-square points onto a rectangle's screen corners. Keeping the two apart lets one fill result
 * serve as texture coordinates and, through PointInRect, as positions.
 */
#include "engine/ui/UiGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.hpp"

namespace spn {

namespace {

std::vector<glm::vec2> Quad(glm::vec2 min, glm::vec2 max) {
    const glm::vec2 a = min, b{min.x, max.y}, c = max, d{max.x, min.y};
    return {a, b, c, a, c, d};
}

// Where a ray from the centre at `degrees` leaves the unit square.
glm::vec2 OnSquare(float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d(std::cos(r), std::sin(r));
    // Scaling by the larger component puts the point on the border: at 45 degrees both are about
    // 0.707, which gives the corner (1, 1).
    const float reach = std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * (0.5f / reach);
}

}  // namespace

// Follows the rectangle's own two edges from the lower left, so a rotated rectangle works too. The
// upper-right corner is not read; it is taken to complete the parallelogram.
glm::vec2 PointInRect(const std::array<glm::vec2, 4>& corners, glm::vec2 n) {
    return corners[0] + (corners[3] - corners[0]) * n.x + (corners[1] - corners[0]) * n.y;
}

std::vector<glm::vec2> FillTriangles(FillMethod method, int origin, bool clockwise, float amount) {
    std::vector<glm::vec2> out;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return out;
    // A full radial fill also ends here as a plain quad, so the fan below handles only amounts
    // strictly between 0 and 1.
    if (amount >= 1.0f || method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        glm::vec2 min(0.0f), max(1.0f);
        if (method == FillMethod::Horizontal) {
            if (origin == 1)
                min.x = 1.0f - amount;
            else
                max.x = amount;
        } else if (method == FillMethod::Vertical) {
            if (origin == 1)
                min.y = 1.0f - amount;
            else
                max.y = amount;
        }
        return Quad(min, max);
    }
    // Radial: a fan from the centre, starting at the origin's side, through every corner it passes.
    static constexpr float kOriginAngle[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(origin, 0, 3)];
    const float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
    // The corners the sweep passes, by how far along the sweep they lie.
    std::vector<float> along;
    // Without these corners a triangle would cut straight across them. Origin 0, clockwise, amount
    // 0.25: the start is -90 and the sweep -90; only corner 225 lies within it, at distance 45, so
    // the angles are -90, -135 and -180 and two triangles result.
    for (float corner = 45.0f; corner < 360.0f; corner += 90.0f) {
        float distance = clockwise ? start - corner : corner - start;
        // fmod keeps the sign of its input, so the second pass brings negative distances into 0 to
        // 360.
        distance = std::fmod(std::fmod(distance, 360.0f) + 360.0f, 360.0f);
        if (distance > 0.0f && distance < std::abs(sweep)) along.push_back(distance);
    }
    std::sort(along.begin(), along.end());
    std::vector<float> angles{start};
    for (float distance : along) angles.push_back(start + (clockwise ? -distance : distance));
    angles.push_back(start + sweep);
    const glm::vec2 centre(0.5f);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = OnSquare(angles[i]), b = OnSquare(angles[i + 1]);
        out.push_back(centre);
        out.push_back(a);
        out.push_back(b);
    }
    return out;
}

}  // namespace spn
