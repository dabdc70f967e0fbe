/*
 * Collects frame times and reduces them to a summary on demand: Add stores each time, Summarize
 * sorts a copy, since the ring relies on its stored order, and Describe prints the seconds as
 * milliseconds.
 */
#include "engine/host/FrameStats.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

namespace spn {

void FrameStats::Add(double seconds) {
    if (keep_ == 0 || seconds_.size() < keep_) {
        seconds_.push_back(seconds);
        return;
    }
    // Once keep_ times are held, next_ marks the oldest, which the new time replaces.
    seconds_[next_] = seconds;
    next_ = (next_ + 1) % keep_;
}

FrameStats::Summary FrameStats::Summarize() const {
    Summary s;
    s.frames = seconds_.size();
    if (s.frames == 0) return s;
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time that at least that share of frames stays within.
    const auto rank = [&](double share) {
        // For 10 frames, 0.95 gives 9.5, rounded up to rank 10, so index 9; the clamp keeps the
        // index inside the list.
        const auto at = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<size_t>(at, 1, sorted.size()) - 1];
    };
    s.median = rank(0.5);
    s.p95 = rank(0.95);
    s.p99 = rank(0.99);
    const double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    s.framesPerSecond = total > 0.0 ? static_cast<double>(s.frames) / total : 0.0;
    return s;
}

std::string FrameStats::Describe(const Summary& s) {
    return fmt::format(
        "{} frames: frame time median {:.2f} ms, 95th percentile {:.2f} ms, 99th percentile {:.2f} ms; {:.1f} frames "
        "per second",
        s.frames, s.median * 1e3, s.p95 * 1e3, s.p99 * 1e3, s.framesPerSecond);
}

}  // namespace spn
