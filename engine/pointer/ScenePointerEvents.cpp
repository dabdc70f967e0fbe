/*
 * Turns the frame's touches and mouse buttons into pointer events on scene objects. Run collects
 * the systems it needs in a Frame, then takes each finger and mouse button through the same steps:
 * find its state, aim it at the collider under it, update hover, and press, hold or release. The
 * states live in pointers_ between frames, which is how a hold or release finds the object that
 * took the press. Pointers not seen again during a frame are forgotten at its end, after any open
 * press has been closed.
 */
#include "engine/pointer/ScenePointerEvents.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/pointer/PressHandler.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/EventSystem.hpp"

namespace spn {

namespace {

// The call is static, so press hooks work in a world without an EventSystem too.
template <class I, class F>
bool Execute(GameObject* object, F&& call) {
    return EventSystem::Execute<I>(object, std::forward<F>(call));
}

}  // namespace

void ScenePointerEvents::Run(World& world, FrameStep) {
    for (auto& [id, state] : pointers_) state.seen = false;

    Input& input = world.input();
    Frame frame;
    frame.ui = world.TryGet<EventSystem>();
    // Only TryGet: a system made now would join the frame's list while it is being walked.
    frame.physics = world.TryGet<PhysicsWorld>();
    // The camera is looked up only when there are colliders to hit and a pointer to aim. Without
    // it every ray misses, but releases and hover exits still go out.
    if (frame.physics && (input.TouchCount() > 0 || input.mousePresent)) frame.camera = Camera::Main(world);

    for (int i = 0; i < input.TouchCount(); ++i) ProcessTouch(frame, input.GetTouch(i), i == 0);
    ProcessMouse(frame, input);

    // Pointers that went away without a proper end (a lost finger, the mouse unplugged).
    std::vector<int> gone;
    // Forget erases from the map, which would break this loop, so the ids are collected first.
    for (auto& [id, state] : pointers_)
        if (!state.seen) gone.push_back(id);
    for (int id : gone) Forget(id);
}

bool ScenePointerEvents::Raycast(glm::vec2 screenPoint, RaycastHit& hit) {
    Frame frame;
    frame.physics = world_.TryGet<PhysicsWorld>();
    frame.camera = frame.physics ? Camera::Main(world_) : nullptr;
    return Raycast(frame, screenPoint, hit);
}

bool ScenePointerEvents::Raycast(const Frame& frame, glm::vec2 screenPoint, RaycastHit& hit) const {
    const Camera* camera = frame.camera;
    if (!camera || !frame.physics) return false;
    const glm::vec4 view = camera->PixelRect();
    // The right and top edges are outside: in a viewport starting at 0 and 800 wide, x = 799.5
    // hits and x = 800 does not. Viewports side by side thus never share a point.
    if (screenPoint.x < view.x || screenPoint.y < view.y || screenPoint.x >= view.x + view.z ||
        screenPoint.y >= view.y + view.w)
        return false;
    const Ray ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
    // Out to the far plane, which lies further along the rays towards the corners.
    const float along = glm::dot(ray.direction, camera->transform().Forward());
    // The depth is measured along the camera's forward axis and divided by the ray's share of that
    // axis to get a ray length. With near 1, far 101 and along 0.5, the ray runs 200 units.
    const float depth = camera->farClipPlane - std::max(camera->nearClipPlane, 0.0f);
    if (along <= 0.0f || depth <= 0.0f) return false;
    const uint32_t layers = eventMask & static_cast<uint32_t>(camera->cullingMask);
    // Aim reads the collider's object, so a hit without a collider has to count as a miss.
    return frame.physics->Raycast(ray, hit, depth / along, layers, hitTriggers) && hit.collider;
}

// Rewrites all four fields each time, so nothing from the previous target lingers. A miss leaves
// the point at the origin, which is also a valid place, so test the collider and not the position.
void ScenePointerEvents::Aim(PointerState& state, const RaycastHit* hit) {
    if (state.heldByUi) hit = nullptr;
    PointerEventData& d = state.data;
    d.pointerCurrentRaycast = hit ? &hit->collider->gameObject() : nullptr;
    d.pointerCollider = hit ? hit->collider : nullptr;
    d.worldPosition = hit ? hit->point : glm::vec3(0.0f);
    d.worldNormal = hit ? hit->normal : glm::vec3(0.0f);
}

void ScenePointerEvents::ProcessTouch(const Frame& frame, const Touch& touch, bool first) {
    PointerState& state =
        SeePointer(pointers_, touch.fingerId, PointerButton::Left, touch.position, touch.phase == TouchPhase::Began);
    PointerEventData& d = state.data;

    const bool overUi = frame.ui && frame.ui->IsPointerOverGameObject(touch.fingerId);
    // The order matters: Release resets primary, so an old press must end before the flags of the
    // new one are set, and Aim below already reads heldByUi.
    if (touch.phase == TouchPhase::Began) {
        if (d.pressed) Release(state, false);  // a landing without a lift seen before it
        state.heldByUi = overUi;
        state.primary = first;  // no other finger is down
    }
    RaycastHit hit;
    const bool any = !overUi && Raycast(frame, touch.position, hit);
    Aim(state, any ? &hit : nullptr);
    UpdatePointerHover(state, d.pointerCurrentRaycast.Get());

    switch (touch.phase) {
        case TouchPhase::Began:
            if (!state.heldByUi) Press(state);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Hold(state);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // One last hold comes before the release, so a drag gets the final position and
            // OnPressHeld also runs on the frame the press ends.
            Hold(state);
            // A cancelled touch (the system took it) clicks nothing.
            if (d.pressed) Release(state, touch.phase == TouchPhase::Ended);
            state.heldByUi = false;
            UpdatePointerHover(state, nullptr);  // a lifted finger is over nothing any more
            break;
    }
}

void ScenePointerEvents::ProcessMouse(const Frame& frame, Input& input) {
    if (!input.mousePresent) return;
    const glm::vec2 position(input.MousePosition());
    const bool simulating = input.SimulateTouchWithMouse();
    const bool overUi = frame.ui && frame.ui->IsPointerOverGameObject(kMouseLeftPointer);
    RaycastHit hit;
    // One ray serves all three buttons, as they share a position. The UI test uses the left
    // button's pointer for all of them.
    const bool any = !simulating && !overUi && Raycast(frame, position, hit);

    for (int b = 0; b < 3; ++b) {
        PointerState& state = SeePointer(pointers_, kMousePointerIds[b], kMousePointerButtons[b], position);
        PointerEventData& d = state.data;
        const auto aim = [&] {
            Aim(state, any ? &hit : nullptr);
            if (b == 0) UpdatePointerHover(state, d.pointerCurrentRaycast.Get());
        };
        // Aims again because the aim at the start of the frame used the old heldByUi, and that
        // flag may have just changed.
        const auto startPress = [&] {
            state.heldByUi = overUi;
            state.primary = b == 0;
            aim();
            if (!state.heldByUi) Press(state);
        };
        // The ray was skipped above, so aiming here clears the target and ends the hover of the
        // left pointer.
        if (simulating) {
            // Finger 0 carries the left button now.
            if (d.pressed) Release(state, false);
            state.heldByUi = false;
            aim();
            continue;
        }
        aim();

        const bool down = input.GetMouseButtonDown(b);
        const bool up = input.GetMouseButtonUp(b);
        const bool held = input.GetMouseButton(b);
        // Both edges arrived in one frame, and the button's final state tells their order. Still
        // down means the old press ended and a new one began; up means a whole press fits in this
        // frame.
        if (down && up && held) {  // released and pressed again within the frame
            if (d.pressed) Release(state, true);
            startPress();
        } else if (down && up) {  // a click within the frame
            if (d.pressed) Release(state, false);
            startPress();
            if (d.pressed) Release(state, true);
            state.heldByUi = false;
        } else if (down) {
            // A press still open here never had its release seen, so it ends without a click.
            if (d.pressed) Release(state, false);
            startPress();
        } else if (up) {
            Hold(state);
            if (d.pressed) Release(state, true);
            state.heldByUi = false;
        } else if (held) {
            Hold(state);
        }
    }
}

// The pointer counts as pressed even over empty space, but only a primary press that hit something
// gets a pressTarget and OnPressDown.
void ScenePointerEvents::Press(PointerState& state) {
    GameObject* hit = state.data.pointerCurrentRaycast.Get();
    PressPointer(state);
    if (state.primary && hit) {
        state.pressTarget = hit;
        Execute<IPressHandler>(hit, [&](IPressHandler& h) { h.OnPressDown(state.data); });
    }
}

// The hook goes to pressTarget and not to the object now under the pointer, so a press keeps its
// owner while the pointer wanders.
void ScenePointerEvents::Hold(PointerState& state) {
    PointerEventData& d = state.data;
    if (!d.pressed) return;
    DragPointer(state, dragThreshold);
    if (state.primary) Execute<IPressHandler>(state.pressTarget.Get(), [&](IPressHandler& h) { h.OnPressHeld(d); });
}

// The press is cleared last, since OnPressUp still needs pressTarget and receives the pointer's
// data.
void ScenePointerEvents::Release(PointerState& state, bool allowClick) {
    SendPointerRelease(state, allowClick);
    if (state.primary)
        Execute<IPressHandler>(state.pressTarget.Get(), [&](IPressHandler& h) { h.OnPressUp(state.data); });
    ClearPointerPress(state);
    state.pressTarget = nullptr;
    state.primary = false;
}

// Ends the press without a click and leaves the hovered objects before erasing. The erase has to
// come last because state refers into the map entry.
void ScenePointerEvents::Forget(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerState& state = it->second;
    if (state.data.pressed) Release(state, false);
    state.heldByUi = false;
    Aim(state, nullptr);
    UpdatePointerHover(state, nullptr);
    pointers_.erase(it);
}

// The result points into the map. It survives other pointers coming and going, but dangles once
// this one is forgotten, so don't keep it across frames.
const PointerEventData* ScenePointerEvents::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

}  // namespace spn
