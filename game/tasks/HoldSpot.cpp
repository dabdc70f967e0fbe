/*
 * Moves the object one Lerp step: rate 10 and a 0.02 s frame cover a fifth of the remaining
 * distance.
 */
#include "game/tasks/HoldSpot.hpp"

#include "engine/core/Transform.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/render/Camera.hpp"

namespace spn::game {

void GlideToHoldSpot(Transform& object, const Camera& cam, const glm::vec3& holdSpot, float rate, float deltaTime) {
    object.SetPosition(math::Lerp(object.Position(), cam.ViewportToWorldPoint(holdSpot), rate * deltaTime));
}

}  // namespace spn::game
