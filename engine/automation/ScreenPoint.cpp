/*
 * Finds the screen point at which a script can touch an object, or says why there is none: a
 * RectTransform is placed by its own rectangle, and anything else is projected through the main
 * camera.
 */
#include "engine/automation/ScreenPoint.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"

namespace spn {

ScreenPointResult FindScreenPoint(World& world, const GameObject& object) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        if (rect->RootCanvas() == nullptr) return {std::nullopt, "it is a UI element outside any canvas"};
        return {rect->ScreenRect().center(), {}};
    }
    Camera* camera = Camera::Main(world);
    if (camera == nullptr) return {std::nullopt, "it is not a UI element and there is no main camera"};
    const glm::vec3 seen = camera->WorldToScreenPoint(object.transform().Position());
    // Tested before the bounds, since a point behind the camera can still project to coordinates
    // inside the screen.
    if (seen.z <= 0.0f) return {std::nullopt, "it is behind the main camera"};
    const glm::vec2 point(seen);
    const glm::vec2 screen(camera->ScreenSize());
    if (point.x < 0.0f || point.y < 0.0f || point.x > screen.x || point.y > screen.y)
        return {std::nullopt, fmt::format("it is off the screen, at ({:.0f}, {:.0f})", point.x, point.y)};
    return {point, {}};
}

}  // namespace spn
