/*
 * Places a camera at an offset from its target. BindingFrame picks the axes to measure in, and
 * Follow uses that frame both to turn the offset into a world position and to damp the remaining
 * gap axis by axis.
 */
#include "packages/vcam/CameraBody.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/math/Rotations.hpp"
#include "packages/vcam/Damping.hpp"

namespace spn {

glm::quat BindingFrame(CameraBindingMode mode, const glm::quat& targetRotation) {
    switch (mode) {
        case CameraBindingMode::LockToTarget: return targetRotation;
        case CameraBindingMode::LockToTargetWithWorldUp: {
            const glm::vec3 forward = math::Forward(targetRotation);
            // A target facing straight up or down has no heading to keep, so the world axes are
            // used.
            if (std::fabs(forward.x) + std::fabs(forward.z) < 1e-5f) return glm::quat(1, 0, 0, 0);
            return math::LookRotation(glm::vec3(forward.x, 0.0f, forward.z));
        }
        default: return glm::quat(1, 0, 0, 0);
    }
}

glm::vec3 CameraBody::Follow(const glm::vec3& current, const Transform& target, float deltaTime, bool snap) const {
    const glm::quat frame = BindingFrame(m_BindingMode, target.Rotation());
    const glm::vec3 wanted = target.Position() + frame * m_FollowOffset;
    if (snap) return wanted;
    // The gap is turned into the binding axes so each damping time acts on its own axis; the
    // damped step is then turned back to world axes.
    const glm::vec3 gap = glm::inverse(frame) * (wanted - current);
    return current + frame * DampGap(gap, m_Damping, deltaTime);
}

void CameraBody::Describe(RecordBuilder<CameraBody>& r) {
    r.Field("m_BindingMode", &CameraBody::m_BindingMode);
    r.Field("m_FollowOffset", &CameraBody::m_FollowOffset);
    r.Field(
        "m_Damping", [](const CameraBody& b) { return AxisDamping{b.m_Damping}; },
        [](CameraBody& b, const AxisDamping& d) { b.m_Damping = d.seconds; });
}

}  // namespace spn
