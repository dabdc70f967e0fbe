#pragma once
#include <array>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "packages/vcam/CameraBlend.hpp"
#include "packages/vcam/CameraBlendDefinition.hpp"
#include "packages/vcam/CameraState.hpp"

namespace spn {

class Camera;
class VirtualCameraBase;

// When a brain moves its camera.
enum class BrainUpdateMethod {
    FixedUpdate = 0,  // in every physics step, after the physics
    LateUpdate = 1,   // once a frame, after the components' LateUpdate
    SmartUpdate = 2,  // once a frame, but cameras whose targets move with physics step with the physics
};
constexpr auto EnumNames(BrainUpdateMethod) {
    return std::to_array<EnumName<BrainUpdateMethod>>({
        {"FixedUpdate", BrainUpdateMethod::FixedUpdate},
        {"LateUpdate", BrainUpdateMethod::LateUpdate},
        {"SmartUpdate", BrainUpdateMethod::SmartUpdate},
    });
}

// Which clock a brain's blends run on.
enum class BrainBlendUpdateMethod {
    FixedUpdate = 0,  // the physics steps' time
    LateUpdate = 1,   // the frame time
};
constexpr auto EnumNames(BrainBlendUpdateMethod) {
    return std::to_array<EnumName<BrainBlendUpdateMethod>>({
        {"FixedUpdate", BrainBlendUpdateMethod::FixedUpdate},
        {"LateUpdate", BrainBlendUpdateMethod::LateUpdate},
    });
}

// Sits beside the rendering Camera and shows the live virtual camera with the highest
// priority (on a tie, the one that came on most recently). When that changes it blends from
// the view it had to the new camera with m_DefaultBlend, read at the moment of the switch.
// It writes position and rotation to its own transform and the lens to its Camera.
// A switch during a blend starts a new blend from the view of that moment.
class CameraBrain : public Component {
public:
    CameraBlendDefinition m_DefaultBlend = CameraBlendDefinition::EaseInOut(2.0f);
    BrainUpdateMethod m_UpdateMethod = BrainUpdateMethod::SmartUpdate;
    BrainBlendUpdateMethod m_BlendUpdateMethod = BrainBlendUpdateMethod::LateUpdate;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // The camera shown (during a blend, the one blended to); null while no camera is live.
    VirtualCameraBase* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blend_.has_value(); }
    // The running blend, or null.
    const CameraBlend* ActiveBlend() const { return blend_ ? &*blend_ : nullptr; }
    // The view last written to the camera.
    const CameraState& CurrentCameraState() const { return output_; }
    // The Camera on this object that receives the lens; null when there is none.
    Camera* OutputCamera() const;

    // --- driven by CameraBrainSystem ---
    // Time for the running blend, taken at the next output.
    void AddBlendTime(float seconds) { pendingBlendTime_ += seconds; }
    // Chooses the camera to show, steps the blend and writes the view.
    void UpdateOutput();

private:
    void StartBlend(VirtualCameraBase& to, VirtualCameraBase* leaving);
    void Write(const CameraState& state);

    Ref<VirtualCameraBase> active_;
    std::optional<CameraBlend> blend_;
    CameraState output_;
    bool hasOutput_ = false;
    float pendingBlendTime_ = 0.0f;
    bool warnedNoCamera_ = false;
};

}  // namespace spn
