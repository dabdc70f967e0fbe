/*
 * Drives the free-look camera and the brain that blends between cameras. Init() gathers the parts
 * from the scene and blanks the rig's axis names, so that CameraInputCheck() can feed the axes
 * through SetInputs(). The remaining methods mostly write one setting of the brain or the rig, and
 * the brain's default blend is shared with CameraFocus, so the last writer decides the next blend.
 * A missing brain or rig turns the methods that need it into no-ops.
 */
#include "game/camera/CameraManager.hpp"

#include <algorithm>

#include "engine/animation/Animator.hpp"
#include "engine/input/Input.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/ControllerInputManager.hpp"
#include "game/core/GameManager.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "packages/vcam/FreeLookCamera.hpp"

namespace spn::game {

namespace {
// Layer 11 holds the workshop's small clutter, drawn only near the camera.
constexpr size_t kLayerCount = 32;
constexpr size_t kNearClutterLayer = 11;
constexpr float kNearClutterDistance = 35.0f;
}  // namespace

void CameraManager::Start() {
    FrameworkComponent::Start();
    // Replaces whatever blend and update method the brain had with a two-second ease and fixed
    // updates.
    EaseIn(2.0f);
    Fixed();
}

void CameraManager::Init() {
    gameManager = GameManager::Instance(world());
    // A rig without an Animator may leave an empty entry in the list, which is why Shake() tests
    // each one.
    if (MainCamera) CameraAnimators.emplace_back(MainCamera->gameObject().GetComponent<Animator>());
    if (CameraBrain) camera = CameraBrain->gameObject().GetComponent<Camera>();
    if (MainCamera) {
        // With no axis name left to read, the rig depends on the values that SetInputs() writes.
        MainCamera->m_XAxis.m_InputAxisName.clear();
        MainCamera->m_YAxis.m_InputAxisName.clear();
    }
    if (gameManager && gameManager->Player)
        Controller = gameManager->Player->gameObject().GetComponent<ControllerInputManager>();
    if (camera) {
        // The list holds one distance for each of the 32 layers; entry 11 gets 35 and the others
        // stay 0.
        std::vector<float> distances(kLayerCount, 0.0f);
        distances[kNearClutterLayer] = kNearClutterDistance;
        camera->SetLayerCullDistances(distances);
    }
}

void CameraManager::EaseIn(float t) {
    if (CameraBrain) CameraBrain->m_DefaultBlend = CameraBlendDefinition::EaseInOut(t);
}

void CameraManager::Cut() {
    if (CameraBrain) CameraBrain->m_DefaultBlend = CameraBlendDefinition::Cut();
}

void CameraManager::BlendModeChange(const CameraBlendDefinition& blend) {
    if (CameraBrain) CameraBrain->m_DefaultBlend = blend;
}

void CameraManager::Fixed() {
    if (CameraBrain) CameraBrain->m_UpdateMethod = BrainUpdateMethod::FixedUpdate;
}

void CameraManager::Smart() {
    if (CameraBrain) CameraBrain->m_UpdateMethod = BrainUpdateMethod::SmartUpdate;
}

void CameraManager::Shake() {
    for (auto& animator : CameraAnimators)
        if (animator) animator->Play("HitCamera");
}

void CameraManager::AddCameraAnimator(Animator* a) {
    // A second entry for the same animator would make Shake() play its state twice.
    if (std::find(CameraAnimators.begin(), CameraAnimators.end(), Ref<Animator>(a)) == CameraAnimators.end())
        CameraAnimators.emplace_back(a);
}

void CameraManager::CameraRotateTo(float X) {
    // Sets the axis position outright, where SetInputs() supplies only the input that moves it.
    if (MainCamera) MainCamera->m_XAxis.Value = X;
}

void CameraManager::SetTarget(Transform* t) { Target = t; }

void CameraManager::SetInputs(float x, float y) {
    if (!MainCamera) return;
    // The values stay until the next write, so whoever stops the input must write zeros.
    MainCamera->m_XAxis.m_InputAxisValue = x;
    MainCamera->m_YAxis.m_InputAxisValue = y;
}

void CameraManager::CameraInputCheck() {
    // Losing the controller or its control writes zeros instead of merely returning; otherwise the
    // last drag would stay on the axes.
    if (!Controller || !Controller->CanControl) {
        SetInputs(0.0f, 0.0f);
        return;
    }
    const Input& input = world().input();
    if (!gameManager || !gameManager->Mobile) {
        if (input.GetMouseButton(2)) SetInputs(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"));
        else SetInputs(0.0f, 0.0f);
        return;
    }
    if (input.TouchCount() < 1) {
        SetInputs(0.0f, 0.0f);
        return;
    }
    EventSystem& events = world().Get<EventSystem>();
    // Drags count to the right of 40 % of the width: beyond 400 on a screen 1000 pixels wide.
    const float dragLine = static_cast<float>(world().platform().ScreenSize().x) / 2.5f;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        if (events.IsPointerOverGameObject(touch.fingerId)) continue;
        // Fingers are taken in order, so the last one to lift or drag decides both axes. A drag of
        // 30 pixels across gives 3 on the X axis.
        if (touch.phase == TouchPhase::Ended) SetInputs(0.0f, 0.0f);
        else if (touch.phase == TouchPhase::Moved && touch.position.x > dragLine)
            SetInputs(touch.deltaPosition.x * 0.1f, touch.deltaPosition.y * 0.1f);
    }
}

}  // namespace spn::game

// SetInputs() and CameraInputCheck() are not among the operations listed here.
SPN_REGISTER_COMPONENT(spn::game::CameraManager, [](spn::TypeBuilder<spn::game::CameraManager>& t) {
    using spn::game::CameraManager;
    CameraManager::RegisterContract(t);
    t.Field("Target", &CameraManager::Target);
    t.Field("CameraBrain", &CameraManager::CameraBrain);
    t.Field("MainCamera", &CameraManager::MainCamera);
    t.Field("CameraAnimators", &CameraManager::CameraAnimators);
    t.Operation("EaseIn", &CameraManager::EaseIn);
    t.Operation("Cut", &CameraManager::Cut);
    t.Operation("BlendModeChange", &CameraManager::BlendModeChange);
    t.Operation("Fixed", &CameraManager::Fixed);
    t.Operation("Smart", &CameraManager::Smart);
    t.Operation("Shake", &CameraManager::Shake);
    t.Operation("AddCameraAnimator", &CameraManager::AddCameraAnimator);
    t.Operation("CameraRotateTo", &CameraManager::CameraRotateTo);
    t.Operation("SetTarget", &CameraManager::SetTarget);
})
