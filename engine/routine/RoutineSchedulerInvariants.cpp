// The scheduler's checks of its own slots, which the test build runs after every frame.
#include <fmt/format.h>

#include "engine/routine/RoutineScheduler.hpp"

namespace spn {

// Makes two passes over one kind of record: first the slots against the free list and the live
// count, then each owner's list against the records. Faults are appended to `broken` and checking
// goes on, so one call can report several.
template <class Record>
void RoutineScheduler::CheckRecords(std::string_view kind, const std::vector<Record>& records,
                                    const std::vector<uint32_t>& freeSlots, size_t liveCount, OwnerHead head,
                                    std::vector<std::string>& broken) const {
    // Every slot is either free, listed once among the free ones, or live and counted.
    std::vector<char> isFree(records.size(), 0);
    for (const uint32_t slot : freeSlots) {
        // The range test comes first and `continue` follows, so a slot beyond the records never
        // indexes `isFree` or `records`.
        if (slot >= records.size() || isFree[slot]) {
            broken.push_back(fmt::format("{} slot {} is out of range or listed free twice", kind, slot));
            continue;
        }
        isFree[slot] = 1;
        if (records[slot].live) broken.push_back(fmt::format("{} slot {} is listed free but live", kind, slot));
    }
    size_t live = 0, owned = 0;
    for (size_t slot = 0; slot < records.size(); ++slot) {
        if (!records[slot].live) {
            if (!isFree[slot]) broken.push_back(fmt::format("{} slot {} is neither live nor free", kind, slot));
            continue;
        }
        ++live;
        // A live record without an owner stays out of `owned`, so the comparison with `linked` at
        // the end does not count it as missing.
        if (records[slot].owner) ++owned;
        else broken.push_back(fmt::format("{} slot {} is live without an owner", kind, slot));
    }
    if (live != liveCount) broken.push_back(fmt::format("{} {}s are live but {} are counted", live, kind, liveCount));

    // Each owner's list runs through live records of that owner only, linked both ways.
    size_t linked = 0;
    for (const auto& [owner, lists] : owners_) {
        // Both heads are tested whichever kind is being checked, so such an owner is reported once
        // in each of the two calls.
        if (lists.routines == kNone && lists.calls == kNone)
            broken.push_back("an owner without routines or calls is kept");
        uint32_t prev = kNone;
        for (uint32_t slot = lists.*head; slot != kNone; slot = records[slot].next) {
            // `linked` adds up over all owners, and sound lists together cannot hold more nodes
            // than there are records. With 3 records, a circle is left once `linked` reaches 4.
            if (slot >= records.size() || linked > records.size()) {
                broken.push_back(fmt::format("a {} list runs out of its slots or round in a circle", kind));
                break;
            }
            const Record& r = records[slot];
            // `prev` starts as kNone, so the first record of a list must have no predecessor.
            if (!r.live || r.owner != owner || r.prev != prev)
                broken.push_back(fmt::format("{} slot {} is linked into the wrong owner's list, or badly", kind, slot));
            prev = slot;
            ++linked;
        }
    }
    // Finds owned records that no list reaches: 3 owned records with only 2 linked are reported
    // here.
    if (linked != owned)
        broken.push_back(fmt::format("{} {}s have an owner but {} are in owners' lists", owned, kind, linked));
}

void RoutineScheduler::CheckInvariants(std::vector<std::string>& broken) const {
    CheckRecords("routine", routines_, freeRoutines_, liveRoutines_, &OwnerLists::routines, broken);
    CheckRecords("delayed call", calls_, freeCalls_, liveCalls_, &OwnerLists::calls, broken);
    for (size_t slot = 0; slot < routines_.size(); ++slot) {
        const RoutineRecord& r = routines_[slot];
        // Holds only between frames, when no routine is in the middle of being resumed.
        if (r.live && (r.running || !r.frame))
            broken.push_back(fmt::format("routine slot {} is still running between frames, or has no frame", slot));
    }
}

}  // namespace spn
