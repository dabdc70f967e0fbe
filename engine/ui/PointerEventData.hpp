#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace spn {

class Collider;

enum class PointerButton { Left, Right, Middle };

// Pointer ids: a finger's id for touches; the mouse buttons take these.
constexpr int kMouseLeftPointer = -1;
constexpr int kMouseRightPointer = -2;
constexpr int kMouseMiddlePointer = -3;

// One pointer (a finger, or a mouse button) as the UI sees it, handed to every handler.
// Positions are screen pixels, bottom-left origin. Pointer events on scene objects hand over
// their own copy, with the collider the pointer's ray meets.
struct PointerEventData {
    int pointerId = kMouseLeftPointer;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // movement since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the press began
    bool pressed = false;           // held down now
    bool dragging = false;          // a drag has begun and not yet ended
    bool eligibleForClick = false;  // a release over the pressed element will click it
    // Cleared by a handler at the start of a press to drag at once (a slider's handle).
    bool useDragThreshold = true;

    Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast-target graphic (or collider's object) under it now
    Ref<GameObject> pointerEnter;           // the object it is over for enter/exit
    Ref<GameObject> pointerPress;           // the object whose handler took the press
    Ref<GameObject> rawPointerPress;        // the graphic hit at the press
    Ref<GameObject> pointerDrag;            // the object whose handler takes the drag

    // Scene objects only: where the ray from the main camera through the pointer meets the
    // nearest collider now, its surface normal there, and that collider (empty when none).
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldNormal{0.0f};
    Ref<Collider> pointerCollider;
};

}  // namespace spn
