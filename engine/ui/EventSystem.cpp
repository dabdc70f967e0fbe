#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/pointer/ScenePointerEvents.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasSet.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/Graphic.hpp"

namespace spn {

namespace {

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.Get() == object; });
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) { world.Get<ScenePointerEvents>(); }

void EventSystem::Run(World& world) {
    drawList_ = world.Get<CanvasSet>().DrawList();
    for (auto& [id, state] : pointers_) state.seen = false;

    Input& input = world.input();
    for (int i = 0; i < input.TouchCount(); ++i) ProcessTouch(input.GetTouch(i));
    ProcessMouse(input);

    // Pointers that went away without a proper end (a lost finger, the mouse unplugged).
    std::vector<int> gone;
    for (auto& [id, state] : pointers_)
        if (!state.seen) gone.push_back(id);
    for (int id : gone) Forget(id);
    drawList_.clear();
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) const {
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!g->HitTest(screenPoint)) continue;
        if (!CanvasGroup::BlocksRaycastsAt(g->gameObject())) continue;
        return &g->gameObject();
    }
    return nullptr;
}

GameObject* EventSystem::RaycastTopmost(glm::vec2 screenPoint) {
    const bool inRun = !drawList_.empty();
    if (!inRun) drawList_ = world_.Get<CanvasSet>().DrawList();
    GameObject* hit = Raycast(screenPoint);
    if (!inRun) drawList_.clear();
    return hit;
}

EventSystem::PointerState& EventSystem::State(int pointerId, PointerButton button) {
    auto [it, made] = pointers_.try_emplace(pointerId);
    if (made) {
        it->second.data.pointerId = pointerId;
        it->second.data.button = button;
    }
    it->second.seen = true;
    return it->second;
}

void EventSystem::ProcessTouch(const Touch& touch) {
    const bool known = pointers_.contains(touch.fingerId);
    PointerState& state = State(touch.fingerId, PointerButton::Left);
    PointerEventData& d = state.data;
    d.delta = known && touch.phase != TouchPhase::Began ? touch.position - d.position : glm::vec2(0.0f);
    d.position = touch.position;
    GameObject* hit = Raycast(touch.position);
    d.pointerCurrentRaycast = hit;
    UpdateHover(state, hit);

    switch (touch.phase) {
        case TouchPhase::Began:
            if (d.pressed) Release(state, false);  // a landing without a lift seen before it
            Press(state);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Drag(state);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Drag(state);
            // A cancelled touch (the system took it) clicks nothing.
            if (d.pressed) Release(state, touch.phase == TouchPhase::Ended);
            UpdateHover(state, nullptr);  // a lifted finger is over nothing any more
            break;
    }
}

void EventSystem::ProcessMouse(Input& input) {
    if (!input.mousePresent) return;
    const glm::vec2 position(input.MousePosition());
    GameObject* hit = Raycast(position);
    const bool simulating = input.SimulateTouchWithMouse();

    constexpr int ids[] = {kMouseLeftPointer, kMouseRightPointer, kMouseMiddlePointer};
    constexpr PointerButton buttons[] = {PointerButton::Left, PointerButton::Right, PointerButton::Middle};
    for (int b = 0; b < 3; ++b) {
        const bool known = pointers_.contains(ids[b]);
        PointerState& state = State(ids[b], buttons[b]);
        PointerEventData& d = state.data;
        d.delta = known ? position - d.position : glm::vec2(0.0f);
        d.position = position;
        d.pointerCurrentRaycast = hit;
        if (simulating) {
            // Finger 0 carries the left button now; the mouse only answers IsPointerOverGameObject.
            if (d.pressed) Release(state, false);
            UpdateHover(state, nullptr);
            continue;
        }
        if (b == 0) UpdateHover(state, hit);

        const bool down = input.GetMouseButtonDown(b);
        const bool up = input.GetMouseButtonUp(b);
        const bool held = input.GetMouseButton(b);
        if (down && up && held) {  // released and pressed again within the frame
            if (d.pressed) Release(state, true);
            Press(state);
        } else if (down && up) {  // a click within the frame
            if (d.pressed) Release(state, false);
            Press(state);
            Release(state, true);
        } else if (down) {
            if (d.pressed) Release(state, false);
            Press(state);
        } else if (up) {
            Drag(state);
            if (d.pressed) Release(state, true);
        } else if (held) {
            Drag(state);
        }
    }
}

void EventSystem::UpdateHover(PointerState& state, GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    if (chain.size() == state.hovered.size() &&
        std::equal(chain.begin(), chain.end(), state.hovered.begin(),
                   [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.Get() == b.Get(); }))
        return;
    const std::vector<Ref<GameObject>> old = std::move(state.hovered);
    state.hovered = chain;
    state.data.pointerEnter = target;
    for (const Ref<GameObject>& o : old)
        if (GameObject* object = o.Get(); object && !Contains(chain, object))
            Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(state.data); });
    for (const Ref<GameObject>& n : chain)
        if (GameObject* object = n.Get(); object && !Contains(old, object))
            Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(state.data); });
}

void EventSystem::Press(PointerState& state) {
    PointerEventData& d = state.data;
    d.pressed = true;
    d.dragging = false;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.delta = glm::vec2(0.0f);
    GameObject* hit = d.pointerCurrentRaycast.Get();
    d.rawPointerPress = hit;
    state.clickTarget = FindHandler<IPointerClickHandler>(hit);

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An element that only clicks still counts as pressed, so that it can be released.
    d.pointerPress = pressed ? pressed : state.clickTarget.Get();
    d.pointerDrag = FindHandler<IDragHandler>(d.pointerCurrentRaycast.Get());
    Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(PointerState& state) {
    PointerEventData& d = state.data;
    if (!d.pressed || !d.pointerDrag) return;
    const bool moving = d.delta != glm::vec2(0.0f);
    if (!moving) return;
    if (!d.dragging && (!d.useDragThreshold || glm::distance(d.pressPosition, d.position) >= dragThreshold)) {
        Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        if (GameObject* pressed = d.pointerPress.Get(); pressed != d.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    if (d.dragging) Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& state, bool allowClick) {
    PointerEventData& d = state.data;
    d.pressed = false;
    Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.Get());
    if (allowClick && d.eligibleForClick && clickTarget && clickTarget == state.clickTarget.Get())
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(),
                                             [&](IInitializePotentialDragHandler& h) { h.OnReleasePotentialDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    state.clickTarget = nullptr;
}

void EventSystem::Forget(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    if (it->second.data.pressed) Release(it->second, false);
    it->second.data.pointerCurrentRaycast = nullptr;
    UpdateHover(it->second, nullptr);
    pointers_.erase(pointerId);
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == kMouseLeftPointer && !world_.input().mousePresent) {
        return std::any_of(pointers_.begin(), pointers_.end(),
                           [](const auto& p) { return p.first >= 0 && p.second.data.pointerCurrentRaycast; });
    }
    const PointerEventData* d = Pointer(pointerId);
    return d && d->pointerCurrentRaycast;
}

}  // namespace spn
