#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace spn {

// Motion of a character's root over some time: a displacement expressed in the character's
// own frame at the start, and the turn made meanwhile.
struct RootMotion {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // This motion followed by `next` (whose displacement is in the frame reached by this one).
    RootMotion Then(const RootMotion& next) const {
        return {position + rotation * next.position, glm::normalize(rotation * next.rotation)};
    }
};

}  // namespace spn
