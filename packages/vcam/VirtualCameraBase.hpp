#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "packages/vcam/CameraState.hpp"
#include "packages/vcam/LensSettings.hpp"

namespace spn {

// What every virtual camera has: a priority (brains show the live camera with the highest),
// follow and look-at targets and a lens. A camera is live while its object is active and it is
// enabled. Its state is brought up to date by the brains' system, once per camera step.
class VirtualCameraBase : public Component {
public:
    int Priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    LensSettings m_Lens;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Live cameras are the ones brains choose from.
    bool IsLiveCamera() const { return isActiveAndEnabled(); }
    // The view this camera asks for, as of its last update.
    const CameraState& State() const { return state_; }
    bool HasState() const { return hasState_; }
    // Brings the state forward by deltaTime seconds. The first update after the camera comes
    // on lands on its targets at once instead of damping from wherever it was.
    void UpdateCameraState(float deltaTime);
    // Makes the next update land on the targets at once.
    void ForgetPreviousState() { hasState_ = false; }
    // Whether a target moves with the physics steps (a rigidbody on it or above it), so that
    // smart updating steps this camera with the physics.
    bool TargetsMoveWithPhysics() const;

protected:
    // Moves `state` (the previous state, or the object's own pose when `snap`) on by deltaTime.
    // The lens is filled in afterwards from m_Lens.
    virtual void ComputeState(float deltaTime, bool snap, CameraState& state) = 0;

private:
    friend class CameraBrainSystem;
    CameraState state_;
    bool hasState_ = false;
    uint64_t lastPass_ = 0;  // the brains' update pass that last moved this camera
};

}  // namespace spn
