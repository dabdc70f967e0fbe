#pragma once
#include <map>
#include <vector>

#include <glm/vec2.hpp>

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

// The mouse's buttons as pointers, in the order of Input's button numbers.
constexpr int kMousePointerIds[] = {kMouseLeftPointer, kMouseRightPointer, kMouseMiddlePointer};
constexpr PointerButton kMousePointerButtons[] = {PointerButton::Left, PointerButton::Right, PointerButton::Middle};

// The pointer's state, made on first sight, marked seen this frame and moved to `position`.
// Its delta is the move since the last frame: none on first sight, nor when `restart` (a
// finger landing anew).
template <class State>
State& SeePointer(std::map<int, State>& pointers, int pointerId, PointerButton button, glm::vec2 position,
                  bool restart = false) {
    auto [it, made] = pointers.try_emplace(pointerId);
    PointerEventData& d = it->second.data;
    if (made) {
        d.pointerId = pointerId;
        d.button = button;
    }
    d.delta = made || restart ? glm::vec2(0.0f) : position - d.position;
    d.position = position;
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
