#pragma once
#include "packages/vcam/CameraAim.hpp"
#include "packages/vcam/CameraBody.hpp"
#include "packages/vcam/VirtualCameraBase.hpp"

namespace spn {

// A single virtual camera: with a follow target it keeps m_Body's offset from it (damped),
// with a look-at target it turns towards it as m_Aim says. Without a target it stays where
// its object is placed and faces where its object faces. Its object's transform is moved
// along with what the camera computes.
class VirtualCamera : public VirtualCameraBase {
public:
    CameraBody m_Body;
    CameraAim m_Aim;

protected:
    void ComputeState(float deltaTime, bool snap, CameraState& state) override;
};

}  // namespace spn
