#pragma once
#include <vector>

#include "packages/vcam/AxisState.hpp"
#include "packages/vcam/CameraAim.hpp"
#include "packages/vcam/CameraBody.hpp"
#include "packages/vcam/VirtualCameraBase.hpp"

namespace spn {

// One ring of a free-look rig: how high above the follow target and how far out.
struct FreeLookOrbit {
    float m_Height = 0.0f;
    float m_Radius = 0.0f;

    static void Describe(RecordBuilder<FreeLookOrbit>& r);
};

// A virtual camera that orbits its follow target on three rings (top, middle, bottom), driven by
// two axes: m_XAxis, the heading in degrees around the target (0 puts the camera behind the
// target looking along +Z), and m_YAxis, 0..1 from the bottom ring through the middle (0.5) to
// the top one; between rings height and radius are interpolated. It faces its look-at target
// (through m_Aim), or along its heading without one. Each update reads the axes' named inputs
// from the world's input and integrates them.
class FreeLookCamera : public VirtualCameraBase {
public:
    static constexpr int kOrbitCount = 3;

    AxisState m_XAxis = AxisState::Heading();
    AxisState m_YAxis = AxisState::Orbit();
    std::vector<FreeLookOrbit> m_Orbits{{4.5f, 1.75f}, {2.5f, 3.0f}, {0.4f, 1.3f}};  // top, middle, bottom
    // WorldSpace: the heading is a world heading; LockToTargetWithWorldUp: it adds to the target's.
    CameraBindingMode m_BindingMode = CameraBindingMode::WorldSpace;
    glm::vec3 m_Damping{0.0f};  // seconds per axis (right, up, forward of the heading); one number for all
    CameraAim m_Aim = [] {
        CameraAim aim;
        aim.m_HorizontalDamping = 0.0f;
        aim.m_VerticalDamping = 0.0f;
        return aim;
    }();

    void Awake() override;

    // The ring at an m_YAxis value: bottom at 0, middle at 0.5, top at 1.
    FreeLookOrbit OrbitAt(float y) const;
    // The world heading the camera looks along, in degrees.
    float Heading() const;
    // Where the rig puts the camera relative to its follow target for the current axes.
    glm::vec3 OrbitOffset() const;

protected:
    void ComputeState(float deltaTime, bool snap, CameraState& state) override;
};

}  // namespace spn
