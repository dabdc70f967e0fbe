/*
 * Sends a pointer's hover, press, drag and release events to the objects concerned, keeping what
 * must outlast a frame in its PointerTrack. A press records who took it, who would click and who
 * would drag; DragPointer and SendPointerRelease work from those records. Callers update the
 * position, delta and current raycast first, and call ClearPointerPress after SendPointerRelease.
 */
#include "engine/ui/PointerDispatch.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/EventSystem.hpp"

namespace spn {

namespace {

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.Get() == object; });
}

template <class I, class F>
bool Execute(GameObject* object, F&& call) {
    return EventSystem::Execute<I>(object, std::forward<F>(call));
}

template <class I>
GameObject* FindHandler(GameObject* object) {
    return EventSystem::FindHandler<I>(object);
}

}  // namespace

// Compares the old and new parent chains and tells just the objects that differ. Moving from
// button A to its sibling B under one panel exits A, then enters B, while the panel hears nothing.
void UpdatePointerHover(PointerTrack& track, GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    if (chain.size() == track.hovered.size() &&
        std::equal(chain.begin(), chain.end(), track.hovered.begin(),
                   [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.Get() == b.Get(); }))
        return;
    // The new state is stored before any event goes out, so exit handlers already see the new
    // target in pointerEnter.
    const std::vector<Ref<GameObject>> old = std::move(track.hovered);
    track.hovered = chain;
    track.data.pointerEnter = target;
    for (const Ref<GameObject>& o : old)
        if (GameObject* object = o.Get(); object && !Contains(chain, object))
            Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(track.data); });
    for (const Ref<GameObject>& n : chain)
        if (GameObject* object = n.Get(); object && !Contains(old, object))
            Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(track.data); });
}

void PressPointer(PointerTrack& track) {
    PointerEventData& d = track.data;
    d.pressed = true;
    d.dragging = false;
    d.eligibleForClick = true;
    // Set before the handlers below run, so that one of them can clear it for this press alone.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.delta = glm::vec2(0.0f);
    GameObject* hit = d.pointerCurrentRaycast.Get();
    d.rawPointerPress = hit;
    // Found before the down handlers run, as they may change the hierarchy or switch components
    // off.
    track.clickTarget = FindHandler<IPointerClickHandler>(hit);

    GameObject* pressed =
        EventSystem::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only clicks still counts as pressed, so that it can be released.
    d.pointerPress = pressed ? pressed : track.clickTarget.Get();
    d.pointerDrag = FindHandler<IDragHandler>(d.pointerCurrentRaycast.Get());
    Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

// Does nothing without movement or a drag target. The distance is a straight line from the press:
// pressed at (100, 100) and now at (106, 108) is 10 pixels, which meets a threshold of 10. The
// first OnDrag follows OnBeginDrag in the same call.
void DragPointer(PointerTrack& track, float dragThreshold) {
    PointerEventData& d = track.data;
    if (!d.pressed || !d.pointerDrag || d.delta == glm::vec2(0.0f)) return;
    if (!d.dragging && (!d.useDragThreshold || glm::distance(d.pressPosition, d.position) >= dragThreshold)) {
        Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag taken by another object than the pressed one releases the press, without a click.
        if (GameObject* pressed = d.pointerPress.Get(); pressed != d.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // Emptied so that the real release does not send a second up event.
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    if (d.dragging) Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void SendPointerRelease(PointerTrack& track, bool allowClick) {
    PointerEventData& d = track.data;
    d.pressed = false;
    Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Handlers are compared, not graphics: pressing a button's label and releasing on its
    // background still clicks, as both lead up to the same click handler.
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.Get());
    if (allowClick && d.eligibleForClick && clickTarget && clickTarget == track.clickTarget.Get())
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // dragging is still true during the up, click and end-of-drag handlers; ClearPointerPress
    // resets it afterwards.
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(),
                                             [&](IInitializePotentialDragHandler& h) { h.OnReleasePotentialDrag(d); });
}

void ClearPointerPress(PointerTrack& track) {
    PointerEventData& d = track.data;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    track.clickTarget = nullptr;
}

}  // namespace spn
