#pragma once
#include <vector>

#include "engine/input/InputEvent.hpp"
#include "engine/input/Touch.hpp"

namespace spn {

// Turns a stream of finger events into per-frame touches. Every phase a finger passes
// through is seen for at least one frame: a finger that lifts in the frame it landed is
// reported Began, then Ended the frame after; an ended touch is shown for one frame, then
// dropped. Touches keep the order in which they began.
class TouchTracker {
public:
    // Starts a frame at `now` (seconds): drops last frame's ended touches, marks the rest
    // Stationary and replays the events held back from last frame.
    void BeginFrame(double now);
    void Apply(const TouchEvent& event);
    // Works out phases and deltas once this frame's events are in.
    void EndFrame();

    const std::vector<Touch>& Touches() const { return touches_; }

private:
    struct Tracked {
        Touch touch;
        glm::vec2 framePosition{0.0f};  // position at the start of this frame
        double lastChange = 0.0;  // clock when the touch last began or moved
    };

    Tracked* Find(int fingerId);
    bool IsHeldBack(int fingerId) const;

    std::vector<Tracked> tracked_;
    std::vector<Touch> touches_;
    std::vector<TouchEvent> heldBack_;
    double now_ = 0.0;
};

}  // namespace spn
