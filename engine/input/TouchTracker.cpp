#include "engine/input/TouchTracker.hpp"

#include <algorithm>

namespace spn {

namespace {

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void TouchTracker::BeginFrame(double now) {
    now_ = now;
    std::erase_if(tracked_, [](const Tracked& t) { return IsOver(t.touch.phase); });
    for (Tracked& t : tracked_) {
        t.touch.phase = TouchPhase::Stationary;
        t.framePosition = t.touch.position;
    }
    std::vector<TouchEvent> replay;
    replay.swap(heldBack_);
    for (const TouchEvent& event : replay) Apply(event);
}

void TouchTracker::Apply(const TouchEvent& event) {
    // Once one event of a finger waits for the next frame, its later ones must wait too.
    if (IsHeldBack(event.fingerId)) {
        heldBack_.push_back(event);
        return;
    }
    Tracked* t = Find(event.fingerId);
    switch (event.phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (t == nullptr) {
                // A move without a landing (the source missed it) starts the touch here.
                Tracked fresh;
                fresh.touch = Touch{event.fingerId, event.position, glm::vec2{0.0f}, 0.0f, TouchPhase::Began};
                fresh.framePosition = event.position;
                fresh.lastChange = now_;
                tracked_.push_back(fresh);
            } else if (IsOver(t->touch.phase)) {
                // The finger lands again in the frame it lifted: its ending is shown first.
                if (event.phase == TouchPhase::Began) heldBack_.push_back(event);
            } else {
                // A second landing of a finger that is down (a lost lift) continues the touch.
                t->touch.position = event.position;
                if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (t == nullptr || IsOver(t->touch.phase)) break;
            if (t->touch.phase == TouchPhase::Began) {
                heldBack_.push_back(event);
                break;
            }
            t->touch.position = event.position;
            t->touch.phase = event.phase;
            break;
    }
}

void TouchTracker::EndFrame() {
    touches_.clear();
    for (Tracked& t : tracked_) {
        Touch& touch = t.touch;
        touch.deltaPosition = touch.phase == TouchPhase::Began ? glm::vec2{0.0f} : touch.position - t.framePosition;
        if (touch.phase == TouchPhase::Moved && touch.deltaPosition == glm::vec2{0.0f}) {
            touch.phase = TouchPhase::Stationary;
        }
        touch.deltaTime = static_cast<float>(now_ - t.lastChange);
        if (touch.phase == TouchPhase::Moved) t.lastChange = now_;
        touches_.push_back(touch);
    }
}

TouchTracker::Tracked* TouchTracker::Find(int fingerId) {
    auto it = std::find_if(tracked_.begin(), tracked_.end(),
                           [fingerId](const Tracked& t) { return t.touch.fingerId == fingerId; });
    return it == tracked_.end() ? nullptr : &*it;
}

bool TouchTracker::IsHeldBack(int fingerId) const {
    return std::any_of(heldBack_.begin(), heldBack_.end(),
                       [fingerId](const TouchEvent& e) { return e.fingerId == fingerId; });
}

}  // namespace spn
