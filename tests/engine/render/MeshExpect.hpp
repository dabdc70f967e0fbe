/*
 * Shares one winding check among the mesh tests; it stops at the first bad triangle and gives its
 * number.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/Mesh.hpp"

namespace spn::test {

// Every triangle winds clockwise seen from the side its vertex normals point to.
inline ::testing::AssertionResult FacesOutwards(const Mesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const glm::vec3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        // Checked first, since a triangle without area has no direction to compare with its
        // normals.
        if (glm::length(face) < 1e-9f) return ::testing::AssertionFailure() << "triangle " << i / 3 << " has no area";
        // The sum needs no normalising, as only the sign of the dot product counts.
        const glm::vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(face, n) <= 0.0f) return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces inwards";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace spn::test
