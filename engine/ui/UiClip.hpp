#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace spn {

class Graphic;

// The screen rectangle (pixels: x, y, width, height) a graphic is clipped to: the
// intersection of the viewports of the scroll views it lies in; none when it lies in none.
std::optional<glm::ivec4> ClipRectOf(const Graphic& graphic);

}  // namespace spn
