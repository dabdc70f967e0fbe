/*
 * Places a camera on a ring around its follow target and turns it towards its look-at target. An
 * update first advances both axes, then derives the ring and heading from them, damps the position
 * towards that point and finally aims from the position reached. The results go into both the
 * state and the object's transform.
 */
#include "packages/vcam/FreeLookCamera.hpp"

#include <cmath>
#include <string>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/vcam/Damping.hpp"

namespace spn {

void FreeLookOrbit::Describe(RecordBuilder<FreeLookOrbit>& r) {
    r.Field("m_Height", &FreeLookOrbit::m_Height);
    r.Field("m_Radius", &FreeLookOrbit::m_Radius);
}

void FreeLookCamera::Awake() {
    if (m_Orbits.size() == kOrbitCount) return;
    LogWarning("FreeLookCamera on '" + transform().Path() + "': m_Orbits needs " + std::to_string(kOrbitCount) +
               " orbits (top, middle, bottom) but has " + std::to_string(m_Orbits.size()) +
               "; the missing ones repeat the last given, extra ones are ignored");
    // A copy, taken before the resize changes the vector. One given ring is repeated as the second
    // and third; with five given, the last two are dropped and the fill goes unused.
    const FreeLookOrbit fill = m_Orbits.empty() ? FreeLookOrbit{2.5f, 3.0f} : m_Orbits.back();
    m_Orbits.resize(kOrbitCount, fill);
}

FreeLookOrbit FreeLookCamera::OrbitAt(float y) const {
    // Covers a list that is still short, such as before Awake has filled it.
    if (m_Orbits.size() < kOrbitCount) return m_Orbits.empty() ? FreeLookOrbit{} : m_Orbits.back();
    const FreeLookOrbit& top = m_Orbits[0];
    const FreeLookOrbit& middle = m_Orbits[1];
    const FreeLookOrbit& bottom = m_Orbits[2];
    y = math::Clamp01(y);
    const FreeLookOrbit& low = y < 0.5f ? bottom : middle;
    const FreeLookOrbit& high = y < 0.5f ? middle : top;
    // Each half of the range is stretched to 0..1. With the default rings, y = 0.75 gives t = 0.5
    // between middle and top: height 3.5, radius 2.375.
    const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
    return {math::Lerp(low.m_Height, high.m_Height, t), math::Lerp(low.m_Radius, high.m_Radius, t)};
}

float FreeLookCamera::Heading() const {
    float heading = m_XAxis.Value;
    // In the other modes the yaw of the target's binding frame is added; without a follow target
    // the axis value stands alone.
    if (m_BindingMode != CameraBindingMode::WorldSpace)
        if (const Transform* follow = Follow.Get())
            heading += math::EulerAngles(BindingFrame(m_BindingMode, follow->Rotation())).y;
    return heading;
}

glm::vec3 FreeLookCamera::OrbitOffset() const {
    const FreeLookOrbit orbit = OrbitAt(m_YAxis.Value);
    // At heading 90 the offset is (-radius, height, 0), so the camera looks along +X.
    const float heading = Heading() * math::Deg2Rad;
    // Behind the target along the heading: at heading 0 the camera sits on -Z and looks along +Z.
    return {-std::sin(heading) * orbit.m_Radius, orbit.m_Height, -std::cos(heading) * orbit.m_Radius};
}

void FreeLookCamera::ComputeState(float deltaTime, bool snap, CameraState& state) {
    const Input& input = world().input();
    m_XAxis.ReadInput(input);
    m_YAxis.ReadInput(input);
    // The axes move before Heading and OrbitOffset are called below, so the view answers to this
    // step's input.
    m_XAxis.Update(deltaTime);
    m_YAxis.Update(deltaTime);

    if (const Transform* follow = Follow.Get()) {
        const glm::vec3 wanted = follow->Position() + OrbitOffset();
        if (snap) {
            state.position = wanted;
        } else {
            const glm::quat frame = math::Euler({0.0f, Heading(), 0.0f});
            // The gap is turned into the heading's frame so that m_Damping applies to right, up
            // and forward, then the closed part is turned back into world space.
            const glm::vec3 gap = glm::inverse(frame) * (wanted - state.position);
            state.position += frame * DampGap(gap, m_Damping, deltaTime);
        }
        transform().SetPosition(state.position);
    } else {
        state.position = transform().Position();
    }

    // Aiming comes after the move because it needs the position just reached.
    if (const Transform* lookAt = LookAt.Get())
        state.rotation = m_Aim.Aim(state.rotation, state.position, *lookAt, deltaTime, snap);
    else
        state.rotation = math::Euler({0.0f, Heading(), 0.0f});
    transform().SetRotation(state.rotation);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::FreeLookCamera, [](spn::TypeBuilder<spn::FreeLookCamera>& t) {
    using spn::FreeLookCamera;
    t.Inherit<spn::VirtualCameraBase>();
    t.Field("m_XAxis", &FreeLookCamera::m_XAxis);
    t.Field("m_YAxis", &FreeLookCamera::m_YAxis);
    t.Field("m_Orbits", &FreeLookCamera::m_Orbits);
    t.Field("m_BindingMode", &FreeLookCamera::m_BindingMode);
    // Stored as a plain vector but passed through AxisDamping, so a scene may give a single
    // number.
    t.Field(
        "m_Damping", [](const FreeLookCamera& c) { return spn::AxisDamping{c.m_Damping}; },
        [](FreeLookCamera& c, const spn::AxisDamping& d) { c.m_Damping = d.seconds; });
    t.Field("m_Aim", &FreeLookCamera::m_Aim);
})
