#include "platform/window/FramePacer.hpp"

#include <thread>

namespace spn {

float FramePacer::WaitForNextFrame(int targetFrameRate) {
    using namespace std::chrono;
    const auto now0 = Clock::now();
    const auto slot = targetFrameRate > 0 ? duration_cast<Clock::duration>(duration<double>(1.0 / targetFrameRate))
                                          : Clock::duration::zero();
    if (!started_) {
        started_ = true;
        last_ = now0 - slot;
        due_ = now0;
    }
    if (slot > Clock::duration::zero()) {
        if (now0 > due_ + slot) due_ = now0;  // fell behind by more than a frame
        // Sleep the bulk, then yield the last stretch, which sleeping overshoots.
        const auto spinMargin = microseconds(1500);
        if (due_ - now0 > spinMargin) std::this_thread::sleep_for(due_ - now0 - spinMargin);
        while (Clock::now() < due_) std::this_thread::yield();
        due_ += slot;
    }
    const auto now = Clock::now();
    const float delta = duration<float>(now - last_).count();
    last_ = now;
    return delta;
}

void FramePacer::Reset() { started_ = false; }

}  // namespace spn
