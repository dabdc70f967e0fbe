/*
 * Focus() and FocusEnd() start a routine each and return at once; the routines keep the timing,
 * while Raise(), Lower() and HandControl() do the switching. The blends go into the default blend
 * of the CameraManager's brain, which other code writes too, and the last value written stays
 * there after the shot. With EndManually, FocusSequence() stops once the end blend is in place and
 * EndSequence() does the rest.
 */
#include "game/camera/CameraFocus.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/UIManager.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "packages/vcam/VirtualCamera.hpp"

namespace spn::game {

namespace {
// The end blend is in place this long before the shot is lowered.
constexpr float kEndBlendLead = 0.1f;
}  // namespace

// The shot's camera starts inactive, so it cannot compete for the view before Raise() turns it on.
void CameraFocus::Awake() {
    if (VirtualCamera* shot = VirtualCameraFocus.Get()) shot->gameObject().SetActive(false);
}

void CameraFocus::Focus() {
    if (VirtualCameraFocus) StartRoutine(FocusSequence());
}

void CameraFocus::FocusEnd() {
    if (VirtualCameraFocus) StartRoutine(EndSequence());
}

void CameraFocus::SetBrainBlend(const CameraBlendDefinition& blend) {
    if (CameraManager* cameras = CameraManager::Instance(world()); cameras && cameras->CameraBrain)
        cameras->CameraBrain->m_DefaultBlend = blend;
}

void CameraFocus::Raise() {
    VirtualCamera* shot = VirtualCameraFocus.Get();
    if (!shot) return;
    // The blend goes in before the camera is activated and given its priority, so the change of
    // view finds the start blend in place.
    SetBrainBlend(BlendModeStart);
    shot->gameObject().SetActive(true);
    shot->Priority = Priority;
    GameManager* gm = GameManager::Instance(world());
    // Without a player, or with a flag off, the camera keeps the Follow or LookAt it already has.
    if (gm && gm->Player) {
        if (FollowPlayer) shot->Follow = &gm->Player->transform();
        if (LookAtPlayer) shot->LookAt = &gm->Player->transform();
    }
    HandControl(!OffControls);
}

void CameraFocus::Lower() {
    VirtualCamera* shot = VirtualCameraFocus.Get();
    if (!shot) return;
    shot->gameObject().SetActive(false);
    shot->Priority = 0;
}

void CameraFocus::HandControl(bool give) {
    // The HUD takes the opposite value: OffControls true makes `give` false, so the HUD gets
    // Focus(true) and the player SetControlls(false).
    if (UIManager* hud = UIManager::Instance(world())) hud->Focus(!give);
    if (GameManager* gm = GameManager::Instance(world())) gm->SetControlls(give);
}

Routine CameraFocus::FocusSequence() {
    // Joining the manager's list lets CameraManager::Shake() reach this shot as well. The list
    // refuses duplicates, so focusing again adds nothing.
    if (VirtualCamera* shot = VirtualCameraFocus.Get())
        if (Animator* animator = shot->gameObject().GetComponent<Animator>())
            if (CameraManager* cameras = CameraManager::Instance(world())) cameras->AddCameraAnimator(animator);
    co_await WaitForSeconds(StartDelay);
    Raise();
    co_await WaitForSeconds(StartEventDelay);
    On_VirtualCameraFocus_Start.Invoke();
    // With the default times the shot is lowered about 5.1 seconds after it was raised: 5 for
    // FocusTimer and 0.1 for the blend's lead.
    co_await WaitForSeconds(FocusTimer);
    SetBrainBlend(BlendModeEnd);
    co_await WaitForSeconds(kEndBlendLead);
    // A shot that ends on cue stays up, the end blend ready for FocusEnd().
    if (EndManually) co_return;
    Lower();
    co_await WaitForSeconds(EndEventDelay);
    On_VirtualCameraFocus_End.Invoke();
    HandControl(OnControls);
}

Routine CameraFocus::EndSequence() {
    Lower();
    co_await WaitForSeconds(EndEventDelay);
    On_VirtualCameraFocus_End.Invoke();
    HandControl(OnControls);
    // Comes last, once the end event has fired and control has been dealt with.
    if (DisableAtEnd) gameObject().SetActive(false);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::CameraFocus, [](spn::TypeBuilder<spn::game::CameraFocus>& t) {
    using spn::game::CameraFocus;
    t.Field("FocusTimer", &CameraFocus::FocusTimer);
    t.Field("Priority", &CameraFocus::Priority);
    t.Field("BlendModeStart", &CameraFocus::BlendModeStart);
    t.Field("BlendModeEnd", &CameraFocus::BlendModeEnd);
    t.Field("OffControls", &CameraFocus::OffControls);
    t.Field("OnControls", &CameraFocus::OnControls);
    t.Field("StartDelay", &CameraFocus::StartDelay);
    t.Field("StartEventDelay", &CameraFocus::StartEventDelay);
    t.Field("EndEventDelay", &CameraFocus::EndEventDelay);
    t.Field("EndManually", &CameraFocus::EndManually);
    t.Field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus);
    t.Field("FollowPlayer", &CameraFocus::FollowPlayer);
    t.Field("LookAtPlayer", &CameraFocus::LookAtPlayer);
    t.Field("DisableAtEnd", &CameraFocus::DisableAtEnd);
    t.Field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start);
    t.Field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End);
    t.Operation("Focus", &CameraFocus::Focus);
    t.Operation("FocusEnd", &CameraFocus::FocusEnd);
})
