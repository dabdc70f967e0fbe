/*
 * Update() turns input into a view: ReadTouches() or ReadMouse() fills mouseX and mouseY,
 * HandleRotation() smooths them and adds them to the stored heading and tilt, and HandleMovement()
 * applies the offsets from `values`. FollowTarget() moves the root in FixedUpdate() and
 * LateUpdate(). Each of these callbacks sets `delta` before calling the methods that use it. Wheel
 * and pinch both end in OnPinch(), which works without `values`; turning and moving do not.
 */
#include "game/camera/CameraHandler.hpp"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "packages/touchinput/TouchInput.hpp"

namespace spn::game {

namespace {
constexpr float kMinFieldOfView = 33.0f;
constexpr float kMaxFieldOfView = 40.0f;
constexpr int kMiddleButton = 2;
// Turning takes drags right of 40 % of the screen width only; the left part holds the controls.
constexpr float kDragLineDivisor = 2.5f;
// A drag of 30 pixels counts as 3 units of turn, before the speeds in `values` are applied.
constexpr float kTouchTurnPerPixel = 0.1f;
// Smoothing times at or below this turn with the raw input.
constexpr float kSmoothingFloor = 0.1f;
// These index CameraStates and Head_Targets alike, so both lists must keep their views in the same
// order.
constexpr size_t kHairCuttingView = 1;
constexpr size_t kMaskPeelingView = 2;
constexpr size_t kEyebrowView = 3;
constexpr const char* kFaceMask = "Face_Mask";

bool Lifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

CameraHandler* CameraHandler::Instance(World& world) {
    CameraHandler* found = Singleton<CameraHandler>::Instance(world);
    if (!found) LogError("There is no camera handler in the scene");
    return found;
}

// `states` becomes the first target here, so Init() or ChangeCameraTarget() has a lasting effect
// only when called after Start().
void CameraHandler::Start() {
    mTransform = &transform();
    target = states;
}

void CameraHandler::Update() {
    delta = world().time.deltaTime;
    HandleRotation();
    HandleMovement();
}

void CameraHandler::FixedUpdate() {
    delta = world().time.deltaTime;
    FollowTarget();
}

void CameraHandler::LateUpdate() {
    delta = world().time.deltaTime;
    HandleMovement();
    FollowTarget();
}

void CameraHandler::FollowTarget() {
    if (!values || !mTransform || !target) return;
    // Each call covers a share of the distance left, so the root slows as it gets near: with
    // moveSpeed 6 and a delta of 0.02 it covers 12 % of the gap.
    mTransform->SetPosition(math::Lerp(mTransform->Position(), target->Position(), values->moveSpeed * delta));
}

void CameraHandler::Init(Transform* newTarget) {
    mTransform = &transform();
    target = newTarget;
}

void CameraHandler::ChangeCameraTarget(Transform* newTarget) { target = newTarget; }

void CameraHandler::SetControls(bool canCtr) { canControl = canCtr; }

bool CameraHandler::UsePreset(size_t index) {
    // A scene with fewer views than the buttons that ask for them keeps the view it has.
    if (index >= CameraStates.size() || index >= Head_Targets.size()) return false;
    // An empty entry counts as a missing one. Both are tested before either is used, so tuning and
    // target change together or not at all.
    if (!CameraStates[index] || !Head_Targets[index]) return false;
    values = CameraStates[index];
    target = Head_Targets[index];
    return true;
}

// The other two views reset the heading; this one keeps the heading the player has turned to.
void CameraHandler::Switch_To_HairCutting() { UsePreset(kHairCuttingView); }

// The mask is hidden only if the view exists. The zeroed heading reaches the transform at the next
// HandleRotation(), which also brings the old tilt within the new view's limits.
void CameraHandler::Mask_Peeling() {
    if (!UsePreset(kMaskPeelingView)) return;
    lookAngle = 0.0f;
    if (GameObject* mask = world().Find(kFaceMask)) mask->SetActive(false);
}

void CameraHandler::Eyebrow_Cam() {
    if (UsePreset(kEyebrowView)) lookAngle = 0.0f;
}

void CameraHandler::HandleRotation() {
    if (world().platform().IsMobile())
        ReadTouches();
    else
        ReadMouse();

    if (!values) return;
    // SmoothDamp() carries its speed from frame to frame in the two velocity fields, so they must
    // outlive the call and belong to it alone.
    if (values->turnSmoothing > kSmoothingFloor) {
        smoothX = math::SmoothDamp(smoothX, mouseX, smoothXVelocity, values->turnSmoothing, world().time.deltaTime);
        smoothY = math::SmoothDamp(smoothY, mouseY, smoothYVelocity, values->turnSmoothing, world().time.deltaTime);
    } else {
        smoothX = mouseX;
        smoothY = mouseY;
    }
    // One frame's drag turns the view by a fixed number of degrees, whatever the frame time.
    lookAngle += values->speed_x * smoothX;
    if (mTransform) mTransform->SetRotation(math::AngleAxis(lookAngle, {0.0f, 1.0f, 0.0f}));
    // The stored angle itself is clamped, so dragging beyond a limit builds up nothing to undo.
    // With maxAngle 35, a tilt of 34 and a step of 3 gives 37, kept as 35, and the next drag back
    // takes effect at once.
    tiltAngle = math::Clamp(tiltAngle - values->speed_y * smoothY, values->minAngle, values->maxAngle);
    if (pivot) pivot->SetLocalRotation(math::AngleAxis(tiltAngle, {1.0f, 0.0f, 0.0f}));
}

void CameraHandler::ReadMouse() {
    World& w = world();
    const float scroll = w.input().MouseScrollDelta().y;
    if (scroll != 0.0f && canControl) {
        // One step up narrows the view by mouseScrollSpeed, one step down widens it as much.
        const float step = scroll >= 0.0f ? mouseScrollSpeed : 1.0f / mouseScrollSpeed;
        OnPinch(glm::vec2(w.input().MousePosition()), 1.0f, step, {1.0f, 0.0f});
    }
    // Without the button or without control both axes go to zero, so the last motion is not
    // applied again.
    if (canControl && TouchInput::GetMouseButton(w, kMiddleButton)) {
        mouseX = TouchInput::GetAxis(w, "Mouse X");
        mouseY = TouchInput::GetAxis(w, "Mouse Y");
    } else {
        mouseX = mouseY = 0.0f;
    }
}

void CameraHandler::ReadTouches() {
    const Input& input = world().input();
    // The turn is this frame's drag alone: a finger resting, lifting, over the HUD or without
    // control turns nothing, so the view never keeps spinning on an old drag.
    mouseX = mouseY = 0.0f;
    if (input.TouchCount() == 0) return;
    // The pinch is read before the control test, so canControl stops turning here but not zooming.
    Zoom();
    if (!canControl) return;
    EventSystem& events = world().Get<EventSystem>();
    // On a screen 1000 pixels wide the line is at 400.
    const float dragLine = static_cast<float>(world().platform().ScreenSize().x) / kDragLineDivisor;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        // Each dragging finger overwrites the one before, so with several the last in the list
        // sets the turn; their drags are not added up.
        if (events.IsPointerOverGameObject(touch.fingerId)) continue;
        if (touch.phase == TouchPhase::Moved && touch.position.x > dragLine) {
            mouseX = touch.deltaPosition.x * kTouchTurnPerPixel;
            mouseY = touch.deltaPosition.y * kTouchTurnPerPixel;
        }
    }
}

void CameraHandler::HandleMovement() {
    // Both must be set: without `states` the offsets stay as they are, even though `states` is not
    // otherwise used here.
    if (!states || !values) return;
    if (pivot) {
        const glm::vec3 at = pivot->LocalPosition();
        // The sideways offset jumps to its value, mirrored when leftAim is set (0.4 becomes -0.4),
        // while the height moves there by at most moveSpeed * delta a call.
        pivot->SetLocalPosition({leftAim ? -values->normalX : values->normalX,
                                 math::MoveTowards(at.y, values->normalY, values->moveSpeed * delta), at.z});
    }
    if (camTrans) {
        const glm::vec3 camera = camTrans->LocalPosition();
        camTrans->SetLocalPosition({camera.x, camera.y, values->normalZ});
    }
}

void CameraHandler::Zoom() {
    const Input& input = world().input();
    if (input.TouchCount() != 2) return;
    const Touch first = input.GetTouch(0);
    const Touch second = input.GetTouch(1);
    if (Lifted(first.phase) || Lifted(second.phase)) return;
    // Taking away each finger's travel gives last frame's distance with nothing stored between
    // frames. Fingers now at x 100 and 300 that moved by -10 and +10 were at 110 and 290: 180
    // apart then, 200 now.
    const float oldDistance =
        glm::distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
    const float newDistance = glm::distance(first.position, second.position);
    // Fingers resting still, or two on one spot (which would zoom by a division by zero).
    if (oldDistance == newDistance || newDistance <= 0.0f) return;
    const glm::vec2 across = second.position - first.position;
    OnPinch((first.position + second.position) * 0.5f, oldDistance, newDistance, across / newDistance);
}

// Only the ratio of the distances matters, so the wheel can pass 1 and a step where fingers pass
// pixels. From 40 degrees, 180 to 200 gives 36, while a wheel step of 2 gives 20, held at 33.
// newDistance must not be zero.
void CameraHandler::OnPinch(glm::vec2 /*center*/, float oldDistance, float newDistance, glm::vec2 /*touchDelta*/) {
    if (!onPinch.empty()) onPinch.Invoke(oldDistance, newDistance);
    if (Camera* c = cam.Get())
        c->fieldOfView = math::Clamp(c->fieldOfView * oldDistance / newDistance, kMinFieldOfView, kMaxFieldOfView);
}

}  // namespace spn::game

// The quoted names stand apart from the C++ ones: renaming a member does not change the name it is
// registered under.
SPN_REGISTER_COMPONENT(spn::game::CameraHandler, [](spn::TypeBuilder<spn::game::CameraHandler>& t) {
    using spn::game::CameraHandler;
    t.Field("values", &CameraHandler::values);
    t.Field("CameraStates", &CameraHandler::CameraStates);
    t.Field("pivot", &CameraHandler::pivot);
    t.Field("camTrans", &CameraHandler::camTrans);
    t.Field("leftAim", &CameraHandler::leftAim);
    t.Field("mouseX", &CameraHandler::mouseX);
    t.Field("mouseY", &CameraHandler::mouseY);
    t.Field("smoothX", &CameraHandler::smoothX);
    t.Field("smoothY", &CameraHandler::smoothY);
    t.Field("smoothXVelocity", &CameraHandler::smoothXVelocity);
    t.Field("smoothYVelocity", &CameraHandler::smoothYVelocity);
    t.Field("lookAngle", &CameraHandler::lookAngle);
    t.Field("tiltAngle", &CameraHandler::tiltAngle);
    t.Field("delta", &CameraHandler::delta);
    t.Field("target", &CameraHandler::target);
    t.Field("Head_Targets", &CameraHandler::Head_Targets);
    t.Field("mTransform", &CameraHandler::mTransform);
    t.Field("states", &CameraHandler::states);
    t.Field("cam", &CameraHandler::cam);
    t.Field("canControl", &CameraHandler::canControl);
    t.Field("mouseScrollSpeed", &CameraHandler::mouseScrollSpeed);
    t.Operation("Init", &CameraHandler::Init);
    t.Operation("ChangeCameraTarget", &CameraHandler::ChangeCameraTarget);
    t.Operation("SetControls", &CameraHandler::SetControls);
    t.Operation("Switch_To_HairCutting", &CameraHandler::Switch_To_HairCutting);
    t.Operation("Mask_Peeling", &CameraHandler::Mask_Peeling);
    t.Operation("Eyebrow_Cam", &CameraHandler::Eyebrow_Cam);
    t.Operation("Zoom", &CameraHandler::Zoom);
    t.Operation("HandleRotation", &CameraHandler::HandleRotation);
    t.Operation("HandleMovement", &CameraHandler::HandleMovement);
})
