/*
 * Queues one pointer's press, move and release as input events, either as touches of finger 0 or
 * as mouse moves and left button changes, depending on the touch flag.
 */
#include "engine/automation/ScriptPointer.hpp"

#include "engine/input/Input.hpp"

namespace spn {

namespace {
constexpr int kFinger = 0;
constexpr int kLeftButton = 0;
}  // namespace

void ScriptPointer::Press(glm::vec2 position) {
    if (touch_) {
        input_.QueueTouch(kFinger, position, TouchPhase::Began);
        return;
    }
    // Queued before the button, so the press comes after the move.
    input_.QueueMouseMove(position);
    input_.QueueMouseButton(kLeftButton, true);
}

void ScriptPointer::MoveTo(glm::vec2 position) {
    if (touch_)
        input_.QueueTouch(kFinger, position, TouchPhase::Moved);
    else
        input_.QueueMouseMove(position);
}

void ScriptPointer::Release(glm::vec2 position) {
    if (touch_) {
        input_.QueueTouch(kFinger, position, TouchPhase::Ended);
        return;
    }
    input_.QueueMouseMove(position);
    input_.QueueMouseButton(kLeftButton, false);
}

}  // namespace spn
