#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace spn {

enum class FillMethod;

// Points of a UI rectangle by their place in it: (0,0) lower left, (1,1) upper right, as
// `corners` (lower-left, upper-left, upper-right, lower-right, screen pixels) place it.
glm::vec2 PointInRect(const std::array<glm::vec2, 4>& corners, glm::vec2 normalized);

// The part of a rectangle a filled image shows, as triangles in normalised rectangle
// coordinates (three points each; also the texture coordinates). A full fill is two triangles.
std::vector<glm::vec2> FillTriangles(FillMethod method, int origin, bool clockwise, float amount);

}  // namespace spn
