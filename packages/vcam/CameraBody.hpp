#pragma once
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {

class Transform;

// The axes a follow offset (and its damping) is measured in.
enum class CameraBindingMode {
    WorldSpace = 0,               // world axes: the camera keeps its side as the target turns
    LockToTarget = 1,             // the target's own axes: the camera turns with it, roll included
    LockToTargetWithWorldUp = 2,  // the target's heading only: it turns with the target, stays level
};
constexpr auto EnumNames(CameraBindingMode) {
    return std::to_array<EnumName<CameraBindingMode>>({
        {"WorldSpace", CameraBindingMode::WorldSpace},
        {"LockToTarget", CameraBindingMode::LockToTarget},
        {"LockToTargetWithWorldUp", CameraBindingMode::LockToTargetWithWorldUp},
    });
}

// The rotation whose axes the binding mode measures in, for a target with this rotation.
glm::quat BindingFrame(CameraBindingMode mode, const glm::quat& targetRotation);

// How a virtual camera keeps its place relative to its follow target.
struct CameraBody {
    CameraBindingMode m_BindingMode = CameraBindingMode::LockToTargetWithWorldUp;
    glm::vec3 m_FollowOffset{0.0f, 0.0f, -10.0f};  // from the target, in the binding's axes
    glm::vec3 m_Damping{1.0f, 1.0f, 1.0f};         // seconds per binding axis; scenes may give one number

    // The camera position after deltaTime: from `current` towards the place at the offset,
    // damped axis by axis. With `snap` the camera lands on its place at once.
    glm::vec3 Follow(const glm::vec3& current, const Transform& target, float deltaTime, bool snap) const;

    static void Describe(RecordBuilder<CameraBody>& r);
};

}  // namespace spn
