#pragma once
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace spn {

class GameObject;
class World;

struct ScreenPointResult {
    std::optional<glm::vec2> point;  // pixels, bottom-left origin, y up
    std::string whyNot;              // when there is no point: the reason, for the script's failure
};

// Where a player would touch an object: the centre of a UI element's rectangle, or a scene
// object's position seen through the main camera.
ScreenPointResult FindScreenPoint(World& world, const GameObject& object);

}  // namespace spn
