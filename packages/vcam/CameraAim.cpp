/*
 * Works out the rotation that turns a camera towards a point offset from its target. Aim splits
 * both the wanted direction and the current view into heading and pitch, damps each by its own
 * time and rebuilds a rotation without roll. Nothing is kept between calls, so the damping
 * progresses only if the caller passes the last result back in as the current rotation.
 */
#include "packages/vcam/CameraAim.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "packages/vcam/Damping.hpp"

namespace spn {

namespace {

struct HeadingPitch {
    float heading;  // degrees, a positive turn carries +Z towards +X
    float pitch;    // degrees, positive looks down
};

HeadingPitch Angles(const glm::vec3& forward) {
    const glm::vec3 f = glm::normalize(forward);
    // The clamp keeps a rounding error just beyond 1 from making asin return NaN.
    return {std::atan2(f.x, f.z) * math::Rad2Deg, -std::asin(math::Clamp(f.y, -1.0f, 1.0f)) * math::Rad2Deg};
}

}  // namespace

glm::vec3 CameraAim::AimPoint(const Transform& target) const {
    return target.Position() + target.Rotation() * m_TrackedObjectOffset;
}

glm::quat CameraAim::Aim(const glm::quat& current, const glm::vec3& position, const Transform& target,
                         float deltaTime, bool snap) const {
    const glm::vec3 toTarget = AimPoint(target) - position;
    // Returning here also keeps Angles from normalising a vector of no length.
    if (glm::dot(toTarget, toTarget) < 1e-10f) return current;  // on the aim point: any way is as good
    const HeadingPitch wanted = Angles(toTarget);
    if (snap || m_Mode == CameraAimMode::HardLookAt) return math::Euler({wanted.pitch, wanted.heading, 0.0f});
    const HeadingPitch now = Angles(math::Forward(current));
    // DeltaAngle takes the short way round: from 170 to -170 it turns by +20, not -340. Pitch
    // stays within -90..90, so a plain difference is enough there.
    const float heading =
        now.heading + math::DeltaAngle(now.heading, wanted.heading) * DampFraction(m_HorizontalDamping, deltaTime);
    const float pitch = now.pitch + (wanted.pitch - now.pitch) * DampFraction(m_VerticalDamping, deltaTime);
    return math::Euler({pitch, heading, 0.0f});
}

void CameraAim::Describe(RecordBuilder<CameraAim>& r) {
    r.Field("m_Mode", &CameraAim::m_Mode);
    r.Field("m_TrackedObjectOffset", &CameraAim::m_TrackedObjectOffset);
    r.Field("m_HorizontalDamping", &CameraAim::m_HorizontalDamping);
    r.Field("m_VerticalDamping", &CameraAim::m_VerticalDamping);
}

}  // namespace spn
