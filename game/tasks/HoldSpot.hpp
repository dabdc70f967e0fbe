#pragma once
#include <glm/vec3.hpp>

namespace spn {
class Camera;
class Transform;
}  // namespace spn

namespace spn::game {

// One frame of the glide that keeps a held tool or part at its spot in front of the camera:
// `holdSpot` is viewport x, y (0..1) and a distance in front of `cam`. The object moves
// `rate` × `deltaTime` of the way there (all of it at most), so it settles within a second and
// follows the camera as it moves.
void GlideToHoldSpot(Transform& object, const Camera& cam, const glm::vec3& holdSpot, float rate, float deltaTime);

}  // namespace spn::game
