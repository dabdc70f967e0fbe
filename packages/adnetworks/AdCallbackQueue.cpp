#include "packages/adnetworks/AdCallbackQueue.hpp"

#include <algorithm>
#include <iterator>

namespace spn {

namespace {

// Frame times add up in floats: 150 frames of 0.02 s fall a hair short of 3 s.
constexpr double kTimeTolerance = 1e-4;

}  // namespace

void AdCallbackQueue::Post(double due, int64_t frame, std::function<void()> call) {
    entries_.push_back({due, frame, std::move(call)});
}

void AdCallbackQueue::Run(double now, int64_t frame) {
    const auto waiting = [&](const Entry& e) { return e.frame >= frame || e.due > now + kTimeTolerance; };
    const auto firstReady = std::stable_partition(entries_.begin(), entries_.end(), waiting);
    std::vector<Entry> batch(std::make_move_iterator(firstReady), std::make_move_iterator(entries_.end()));
    entries_.erase(firstReady, entries_.end());
    std::stable_sort(batch.begin(), batch.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
    // Calls may post more; those land in entries_ and wait for a later frame.
    for (Entry& e : batch) e.call();
}

}  // namespace spn
