#pragma once
#include <glm/glm.hpp>

namespace spn {

class Transform;

// Turns a limb of two bones (upper -> mid -> end: shoulder, elbow, hand; or hip, knee, foot)
// so that `end` lies on `goal`. The bend keeps the plane the limb is bent in now; a limb held
// straight bends towards `fallbackBend` (a world direction). A goal out of reach leaves the
// limb straight, pointing at it. Bone lengths never change, and `end` keeps its local rotation.
void SolveTwoBone(Transform& upper, Transform& mid, Transform& end, const glm::vec3& goal,
                  const glm::vec3& fallbackBend);

}  // namespace spn
