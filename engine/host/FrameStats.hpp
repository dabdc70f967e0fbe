#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace spn {

// Frame times of a run, each frame's real seconds, summed up as the median, the 95th and 99th
// percentiles and frames per second: what --stats logs at the end of a run and what the
// window's frame-time overlay shows of the last frames.
class FrameStats {
public:
    struct Summary {
        size_t frames = 0;
        double median = 0.0, p95 = 0.0, p99 = 0.0;  // seconds
        double framesPerSecond = 0.0;
    };

    // Keeps the last `keep` frames; 0 keeps them all.
    explicit FrameStats(size_t keep = 0) : keep_(keep) {}

    void Add(double seconds);
    // Over the frames kept.
    Summary Summarize() const;
    // "600 frames: frame time median 16.67 ms, 95th percentile 17.10 ms, 99th percentile 18.32 ms; 59.9 frames per
    // second"
    static std::string Describe(const Summary& summary);

private:
    size_t keep_;
    std::vector<double> seconds_;  // with keep_, a ring whose oldest is at next_
    size_t next_ = 0;
};

}  // namespace spn
