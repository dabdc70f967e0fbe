/*
 * Follows one pointer from press to release and sorts the stroke by its start fp and end lp.
 * Update picks touch or mouse input, and both readers feed the same Began and Ended, so Classify
 * need not know the source. pointer_ ties the two ends together: a release counts only if it comes
 * from the pointer that began the stroke.
 */
#include "game/tasks/Swip.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

// Multiplying before dividing keeps the whole-number result: a height of 1080 gives 162, whereas
// 15 / 100 on its own would be 0. The size is read only here, so a later change of screen size
// leaves the threshold as it was.
void Swip::Start() {
    // 15 % of the screen height, in whole pixels.
    dragDistance = static_cast<float>(world().platform().ScreenSize().y * 15 / 100);
}

void Swip::IsSwipeDown(bool canSwipe) { Down_Swipe = canSwipe; }

void Swip::Update() {
    // A stopped level (the pause shade up) takes no gesture or key, and forgets a stroke begun
    // before it stopped: strokes on the shade are the shade's.
    if (world().time.timeScale <= 0.0f) {
        pointer_ = kNoGesture;
        return;
    }
    const Input& input = world().input();
    // The keys fire their events directly, whatever Up_Swipe and Down_Swipe say.
    if (input.GetKeyDown(KeyCode::Space)) UpSwipe_Event.Invoke();
    if (input.GetKeyDown(KeyCode::KeypadEnter)) Down_Swipe_Event.Invoke();
    // A phone-mode mouse already arrives as a touch.
    if (input.TouchCount() == 0 && input.mousePresent && !input.SimulateTouchWithMouse())
        ReadMouse();
    else
        ReadTouches();
}

void Swip::ReadTouches() {
    const Input& input = world().input();
    if (input.TouchCount() != 1) {
        // With no touch at all pointer_ stays as it is; only a second finger drops the gesture.
        if (input.TouchCount() > 1) pointer_ = kNoGesture;
        return;
    }
    const Touch touch = input.GetTouch(0);
    const glm::vec3 position(touch.position, 0.0f);
    switch (touch.phase) {
        case TouchPhase::Began: Began(touch.fingerId, position); break;
        case TouchPhase::Moved:
            if (touch.fingerId == pointer_) lp = position;
            break;
        case TouchPhase::Ended: Ended(touch.fingerId, position); break;
        case TouchPhase::Stationary:
        // A cancelled touch is never classified. Its id stays in pointer_ until the next Began
        // replaces it or the gesture is dropped.
        case TouchPhase::Canceled: break;
    }
}

void Swip::ReadMouse() {
    const Input& input = world().input();
    const glm::vec3 position = input.MousePosition();
    // Press is handled before release, so a click that starts and ends within one frame still
    // makes a complete gesture.
    if (input.GetMouseButtonDown(0)) Began(kMouse, position);
    if (input.GetMouseButton(0) && pointer_ == kMouse) lp = position;
    if (input.GetMouseButtonUp(0)) Ended(kMouse, position);
}

void Swip::Began(int pointer, glm::vec3 position) {
    pointer_ = pointer;
    fp = position;
}

void Swip::Ended(int pointer, glm::vec3 position) {
    if (pointer != pointer_) return;
    // Cleared before Classify fires events, so listeners run with the gesture already closed.
    pointer_ = kNoGesture;
    lp = position;
    Classify();
}

// Distances are per axis, and one of them must exceed dragDistance. With a threshold of 162, a
// stroke of 150 across and 150 up is a tap, though its diagonal is about 212. At 200 by 200 dx is
// not greater than dy, so a tie counts as vertical.
void Swip::Classify() {
    const float dx = std::abs(lp.x - fp.x);
    const float dy = std::abs(lp.y - fp.y);
    if (dx <= dragDistance && dy <= dragDistance) {
        Log("Tap");
    } else if (dx > dy) {
        // Sideways swipes are only logged; no event goes with them.
        Log(lp.x > fp.x ? "Right Swipe" : "Left Swipe");
    } else if (lp.y > fp.y) {
        Log("Up Swipe");
        if (Up_Swipe) UpSwipe_Event.Invoke();
    } else {
        Log("Down Swipe");
        // Down_Swipe chooses between two events here, while an up swipe with Up_Swipe off fires
        // nothing.
        if (Down_Swipe)
            Down_Swipe_Event.Invoke();
        else
            DownSwipeEnd_Event.Invoke();
    }
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Swip, [](spn::TypeBuilder<spn::game::Swip>& t) {
    using spn::game::Swip;
    t.Field("fp", &Swip::fp);
    t.Field("lp", &Swip::lp);
    t.Field("dragDistance", &Swip::dragDistance);
    t.Field("Up_Swipe", &Swip::Up_Swipe);
    t.Field("Down_Swipe", &Swip::Down_Swipe);
    t.Field("UpSwipe_Event", &Swip::UpSwipe_Event);
    t.Field("Down_Swipe_Event", &Swip::Down_Swipe_Event);
    t.Field("DownSwipeEnd_Event", &Swip::DownSwipeEnd_Event);
    t.Operation("IsSwipeDown", &Swip::IsSwipeDown);
})
