#pragma once
#include <chrono>

namespace spn {

// Holds frames to the target rate: vsync may already wait for the display, but the
// display may be faster than the target (or vsync absent, as under a virtual display),
// so each frame also waits out what is left of its slot. A frame that ran long starts a
// fresh schedule rather than rushing the next ones to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Waits until the next frame is due and returns the real seconds since the last one.
    // A rate of 0 or less means as fast as possible.
    float WaitForNextFrame(int targetFrameRate);
    // Forget the last frame (after a pause): the next delta is one frame's worth.
    void Reset();

private:
    Clock::time_point last_{};
    Clock::time_point due_{};
    bool started_ = false;
};

}  // namespace spn
