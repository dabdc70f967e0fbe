#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace spn {

// Ad callbacks wait here so that none runs inside the call that caused it: a call posted in one
// frame runs in a later one, once its time (seconds of real time) has come. Calls run in order
// of time, then of posting; what they post in turn waits for the next frame.
class AdCallbackQueue {
public:
    void Post(double due, int64_t frame, std::function<void()> call);
    // Runs the calls posted before `frame` whose time has come by `now`.
    void Run(double now, int64_t frame);
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        double due;
        int64_t frame;
        std::function<void()> call;
    };
    std::vector<Entry> entries_;  // in order of posting
};

}  // namespace spn
