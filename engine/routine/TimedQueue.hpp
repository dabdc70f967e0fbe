#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace spn {

// One pending wake-up: a routine or a delayed call, due at a point of some clock.
struct TimedEntry {
    double due = 0.0;
    uint64_t order = 0;  // ties resume in the order they were queued
    int64_t frame = 0;   // frame it was queued in: nothing queued in a frame is due in that frame
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool isCall = false;  // a delayed call rather than a routine
};

// A min-heap on due time. Looking at what is due costs nothing per waiting entry, so any
// number of idle waits leave a frame untouched. Cancelled entries stay until they surface
// (the owner checks the generation), unless so many pile up that compacting pays.
class TimedQueue {
public:
    bool empty() const { return heap_.empty(); }
    size_t size() const { return heap_.size(); }
    const TimedEntry& top() const { return heap_.front(); }

    void Push(TimedEntry entry) {
        entry.order = nextOrder_++;
        PushKeepingOrder(entry);
    }
    // Put back an entry that was taken out without being served.
    void PushKeepingOrder(const TimedEntry& entry) {
        heap_.push_back(entry);
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }
    TimedEntry Pop() {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        TimedEntry entry = heap_.back();
        heap_.pop_back();
        return entry;
    }
    // Drops every entry for which `stale` holds.
    template <class Pred>
    void RemoveIf(Pred stale) {
        std::erase_if(heap_, stale);
        std::make_heap(heap_.begin(), heap_.end(), Later);
    }

private:
    static bool Later(const TimedEntry& a, const TimedEntry& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
    std::vector<TimedEntry> heap_;
    uint64_t nextOrder_ = 0;
};

}  // namespace spn
