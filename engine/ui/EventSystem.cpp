/*
 * Once a frame, turns touches and mouse buttons into hovers, presses, drags and clicks on UI
 * objects. Run fetches the draw list, ProcessTouch and ProcessMouse raycast into it and store the
 * hit in the pointer's state, and the shared dispatch functions send events from that state. The
 * hit must be stored before a press or release, because both read it from there. Pointers that
 * stopped reporting are ended last, and the queries answer from the states that remain.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/pointer/ScenePointerEvents.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasSet.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/Graphic.hpp"

namespace spn {

EventSystem::EventSystem(World& world) : WorldSystem({FrameStep::UiPointerEvents}), world_(world) { world.Get<ScenePointerEvents>(); }

void EventSystem::Run(World& world, FrameStep) {
    drawList_ = world.Get<CanvasSet>().DrawList();
    for (auto& [id, state] : pointers_) state.seen = false;

    Input& input = world.input();
    for (int i = 0; i < input.TouchCount(); ++i) ProcessTouch(input.GetTouch(i));
    ProcessMouse(input);

    // Pointers that went away without a proper end (a lost finger, the mouse unplugged).
    std::vector<int> gone;
    // Ids are gathered first because Forget erases from the map this loop walks.
    for (auto& [id, state] : pointers_)
        if (!state.seen) gone.push_back(id);
    for (int id : gone) Forget(id);
    drawList_.clear();
}

// Walks the draw list from its end, so the graphic drawn last is tried first. One that fails a
// check is passed over and the graphic beneath it gets its turn.
GameObject* EventSystem::Raycast(glm::vec2 screenPoint) const {
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        Graphic* g = *it;
        // The list dates from the start of Run, and a handler may have switched a graphic off
        // since.
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!g->HitTest(screenPoint)) continue;
        if (!CanvasGroup::BlocksRaycastsAt(g->gameObject())) continue;
        return &g->gameObject();
    }
    return nullptr;
}

// During Run the frame's list is reused and left in place for the pointers still to come;
// otherwise a list is made for this call and dropped again.
GameObject* EventSystem::RaycastTopmost(glm::vec2 screenPoint) {
    const bool inRun = !drawList_.empty();
    if (!inRun) drawList_ = world_.Get<CanvasSet>().DrawList();
    GameObject* hit = Raycast(screenPoint);
    if (!inRun) drawList_.clear();
    return hit;
}

void EventSystem::ProcessTouch(const Touch& touch) {
    PointerState& state =
        SeePointer(pointers_, touch.fingerId, PointerButton::Left, touch.position, touch.phase == TouchPhase::Began);
    PointerEventData& d = state.data;
    GameObject* hit = Raycast(touch.position);
    d.pointerCurrentRaycast = hit;
    UpdatePointerHover(state, hit);

    switch (touch.phase) {
        case TouchPhase::Began:
            if (d.pressed) Release(state, false);  // a landing without a lift seen before it
            PressPointer(state);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            DragPointer(state, dragThreshold);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // Counts the last movement before the release: with a threshold of 10, a finger that
            // was 8 pixels out and lifts at 12 still begins its drag here.
            DragPointer(state, dragThreshold);
            // A cancelled touch (the system took it) clicks nothing.
            if (d.pressed) Release(state, touch.phase == TouchPhase::Ended);
            // pointerCurrentRaycast stays set, so IsPointerOverGameObject can still answer true
            // for this finger until its state is forgotten.
            UpdatePointerHover(state, nullptr);  // a lifted finger is over nothing any more
            break;
    }
}

void EventSystem::ProcessMouse(Input& input) {
    if (!input.mousePresent) return;
    const glm::vec2 position(input.MousePosition());
    GameObject* hit = Raycast(position);
    const bool simulating = input.SimulateTouchWithMouse();

    for (int b = 0; b < 3; ++b) {
        PointerState& state = SeePointer(pointers_, kMousePointerIds[b], kMousePointerButtons[b], position);
        PointerEventData& d = state.data;
        d.pointerCurrentRaycast = hit;
        if (simulating) {
            // Finger 0 carries the left button now; the mouse only answers IsPointerOverGameObject.
            if (d.pressed) Release(state, false);
            UpdatePointerHover(state, nullptr);
            continue;
        }
        // The three buttons share one position, so just the left one hovers; otherwise the same
        // enter and exit would be sent three times.
        if (b == 0) UpdatePointerHover(state, hit);

        const bool down = input.GetMouseButtonDown(b);
        const bool up = input.GetMouseButtonUp(b);
        const bool held = input.GetMouseButton(b);
        if (down && up && held) {  // released and pressed again within the frame
            if (d.pressed) Release(state, true);
            PressPointer(state);
        } else if (down && up) {  // a click within the frame
            // A press still open here had no release reported, so it ends without a click before
            // the new one starts.
            if (d.pressed) Release(state, false);
            PressPointer(state);
            Release(state, true);
        } else if (down) {
            if (d.pressed) Release(state, false);
            PressPointer(state);
        } else if (up) {
            DragPointer(state, dragThreshold);
            if (d.pressed) Release(state, true);
        } else if (held) {
            DragPointer(state, dragThreshold);
        }
    }
}

void EventSystem::Release(PointerState& state, bool allowClick) {
    SendPointerRelease(state, allowClick);
    ClearPointerPress(state);
}

void EventSystem::Forget(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // An open press still gets its up and end-of-drag events, so its handlers are not left
    // waiting, but no click.
    if (it->second.data.pressed) Release(it->second, false);
    it->second.data.pointerCurrentRaycast = nullptr;
    UpdatePointerHover(it->second, nullptr);
    pointers_.erase(pointerId);
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// Fingers are told from the mouse by sign: the mouse ids are negative.
bool EventSystem::AnyFingerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const auto& p) { return p.first >= 0 && p.second.data.pointerCurrentRaycast; });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == kMouseLeftPointer && !world_.input().mousePresent) return AnyFingerOverGameObject();
    const PointerEventData* d = Pointer(pointerId);
    return d && d->pointerCurrentRaycast;
}

bool EventSystem::IsAnyPointerOverGameObject() const {
    return IsPointerOverGameObject(kMouseLeftPointer) || AnyFingerOverGameObject();
}

}  // namespace spn
