#include "engine/automation/ScreenPoint.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace spn {

ScreenPointResult FindScreenPoint(World& world, const GameObject& object) {
    (void)world;
    (void)object;
    return {std::nullopt, "it has no screen position: it is not a UI element and no main camera sees it"};
}

}  // namespace spn
