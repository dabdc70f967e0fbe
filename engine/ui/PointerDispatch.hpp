#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace spn {

class GameObject;

// What a pointer carries between frames for its handlers, and the handler dispatch of
// hover, press, drag and release that the UI's pointers and those on scene objects share:
// both send the same events in the same order, whatever they hit.
struct PointerTrack {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;  // the hovered object and its parents, nearest first
    Ref<GameObject> clickTarget;           // what would take a click, as found at the press
    bool seen = false;                     // reported this frame; pointers not seen have gone away
};

// The pointer's state, made on first sight, and marked seen this frame.
template <class State>
State& SeePointer(std::map<int, State>& pointers, int pointerId, PointerButton button) {
    auto [it, made] = pointers.try_emplace(pointerId);
    if (made) {
        it->second.data.pointerId = pointerId;
        it->second.data.button = button;
    }
    it->second.seen = true;
    return it->second;
}

// Exits the objects no longer under the pointer and enters the new ones, from `target` up.
void UpdatePointerHover(PointerTrack& track, GameObject* target);
// Presses what the pointer is over now (data.pointerCurrentRaycast).
void PressPointer(PointerTrack& track);
// Moves a pressed pointer: begins the drag once it has gone `dragThreshold` pixels, then drags.
void DragPointer(PointerTrack& track, float dragThreshold);
// Sends the events of a release: up, click (when allowed and over the click target), end of
// drag, release of the potential drag. The press itself stays until ClearPointerPress.
void SendPointerRelease(PointerTrack& track, bool allowClick);
void ClearPointerPress(PointerTrack& track);

}  // namespace spn
