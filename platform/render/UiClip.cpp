/*
 * Answers every graphic with no clip rectangle, whatever it holds.
 */
#include "platform/render/UiClip.hpp"

#include "engine/ui/Graphic.hpp"

namespace spn {

std::optional<glm::ivec4> ClipRectOf(const Graphic&) { return std::nullopt; }

}  // namespace spn
