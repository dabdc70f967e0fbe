#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "packages/vcam/CameraBlendDefinition.hpp"

namespace spn {
class Routine;
class VirtualCamera;
}  // namespace spn

namespace spn::game {

// One camera shot: Focus() raises the shot's own virtual camera above the free-look rig so the
// brain blends over to it, hides the HUD and takes control (or the reverse, as OffControls says),
// fires its start event, holds for FocusTimer, then lowers the camera so the brain blends back,
// fires its end event and hands control back as OnControls says. A shot that ends on cue
// (EndManually) stays raised until FocusEnd(). Scene events call both.
class CameraFocus final : public Component {
public:
    float FocusTimer = 5.0f;
    int Priority = 11;
    CameraBlendDefinition BlendModeStart = CameraBlendDefinition::EaseInOut(2.0f);
    CameraBlendDefinition BlendModeEnd = CameraBlendDefinition::EaseInOut(2.0f);
    bool OffControls = true;
    bool OnControls = true;
    float StartDelay = 0.0f;
    float StartEventDelay = 0.0f;
    float EndEventDelay = 0.0f;
    bool EndManually = false;
    Ref<VirtualCamera> VirtualCameraFocus;
    bool FollowPlayer = false;
    bool LookAtPlayer = false;
    bool DisableAtEnd = true;
    SceneEvent On_VirtualCameraFocus_Start;
    SceneEvent On_VirtualCameraFocus_End;

    bool WantsUpdates() const override { return false; }
    void Awake() override;

    void Focus();
    void FocusEnd();

private:
    Routine FocusSequence();
    Routine EndSequence();
    void SetBrainBlend(const CameraBlendDefinition& blend);
    void Raise();
    void Lower();
    // The HUD shown and control given, or the HUD hidden and control taken.
    void HandControl(bool give);
};

}  // namespace spn::game
