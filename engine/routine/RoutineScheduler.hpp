#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/routine/TimedQueue.hpp"

namespace spn {

class Component;
class World;
struct OperationInfo;

// Runs the world's timed routines and delayed calls, after the frame's Update
// (world.Get<RoutineScheduler>()). Components reach it through StartRoutine and Invoke.
//
// Waits on time sit in min-heaps (game time, real time), one-frame waits and condition
// waits in lists, so a frame costs nothing for routines that are only waiting on time.
// A routine ends when it returns, when stopped, when its component's object goes inactive
// or when the component is destroyed. Its frame is destroyed only while it is not running:
// a routine that stops itself runs on to its next wait and ends there.
class RoutineScheduler final : public WorldSystem {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void Run(World& world, FrameStep step) override;
    void OnComponentDeactivated(Component& component) override;
    void OnComponentDestroyed(Component& component) override;
    // Between frames: the free and used slots agree, and each owner's lists hold its live records.
    void CheckInvariants(std::vector<std::string>& broken) const override;

    // --- routines ---
    // Runs the routine at once up to its first wait. 0 when it could not start (an empty
    // routine, or a component whose object is inactive: logged).
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    // Started and not yet ended (nor asked to stop).
    bool IsRunning(RoutineId id) const;
    size_t RoutineCount() const { return liveRoutines_; }

    // --- delayed calls of registered operations by name, in game time ---
    // repeatSeconds < 0: once. A name the component's type has no such operation for is
    // reported the first time for that type and name, and never called.
    void Invoke(Component& owner, std::string_view operation, float delaySeconds, float repeatSeconds = -1.0f);
    void CancelInvoke(const Component& owner);
    void CancelInvoke(const Component& owner, std::string_view operation);
    bool IsInvoking(const Component& owner, std::string_view operation) const;
    size_t InvokeCount() const { return liveCalls_; }

    // --- for the coroutine machinery (Routine and the waits) ---
    void SuspendForSeconds(uint32_t slot, std::coroutine_handle<> resumeAt, float seconds, bool realtime);
    void SuspendForNextFrame(uint32_t slot, std::coroutine_handle<> resumeAt);
    void SuspendUntil(uint32_t slot, std::coroutine_handle<> resumeAt, detail::WaitCheck check, void* state);
    bool StopRequested(uint32_t slot) const { return routines_[slot].stopRequested; }
    void MarkFinished(uint32_t slot) { routines_[slot].finished = true; }
    void ReportFailure(uint32_t slot, std::exception_ptr error) const;

private:
    friend struct WorldInvariantsAccess;  // the invariant checks' tests break the slots on purpose

    static constexpr uint32_t kNone = UINT32_MAX;
    enum class Wait : uint8_t { None, Seconds, Realtime, NextFrame, Condition };

    struct RoutineRecord {
        Routine::Handle frame;             // the outermost frame, owned here
        std::coroutine_handle<> resumeAt;  // the innermost frame, where the routine waits
        Component* owner = nullptr;        // null once the owner is destroyed
        uint32_t generation = 1;
        uint32_t prev = kNone, next = kNone;  // the owner's routines
        Wait wait = Wait::None;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    struct CallRecord {
        Component* owner = nullptr;
        const OperationInfo* operation = nullptr;
        std::string name;
        double repeat = -1.0;
        uint32_t generation = 1;
        uint32_t prev = kNone, next = kNone;  // the owner's calls
        bool live = false;
    };
    struct OwnerLists {
        uint32_t routines = kNone;
        uint32_t calls = kNone;
    };
    struct FrameEntry {
        uint32_t slot;
        uint32_t generation;
        int64_t frame;
    };
    struct ConditionEntry {
        uint32_t slot;
        uint32_t generation;
        int64_t frame;
        detail::WaitCheck check;
        void* state;
    };

    double GameNow() const;
    int64_t Frame() const;
    static RoutineId MakeId(uint32_t slot, uint32_t generation);
    bool IsWaiting(uint32_t slot, uint32_t generation, Wait wait) const;
    void Resume(uint32_t slot);
    void RequestStop(uint32_t slot);
    void FreeRoutine(uint32_t slot);
    void FreeCall(uint32_t slot);
    struct SlotRef {
        uint32_t slot;
        uint32_t generation;
    };
    // An owner's routines and its calls are each a list threaded through the records' prev/next,
    // headed by one field of its OwnerLists; the same code serves both kinds of record.
    using OwnerHead = uint32_t OwnerLists::*;
    template <class Record>
    void Link(std::vector<Record>& records, OwnerHead head, Component& owner, uint32_t slot);
    template <class Record>
    void Unlink(std::vector<Record>& records, OwnerHead head, uint32_t slot);
    // Newest first.
    template <class Record>
    std::vector<SlotRef> SlotsOf(const std::vector<Record>& records, OwnerHead head, const Component& owner) const;
    void DropOwnerIfEmpty(const Component* owner);
    template <class Record>
    void CheckRecords(std::string_view kind, const std::vector<Record>& records, const std::vector<uint32_t>& freeSlots,
                      size_t liveCount, OwnerHead head, std::vector<std::string>& broken) const;
    // A freed slot again, else a new one at the end.
    template <class Record>
    static uint32_t TakeSlot(std::vector<Record>& records, std::vector<uint32_t>& freeSlots);
    // Snapshots: ending one may run code that starts or ends others.
    std::vector<SlotRef> RoutinesOf(const Component& owner) const;
    std::vector<SlotRef> CallsOf(const Component& owner) const;
    void ResumeDue(TimedQueue& queue, double now, int64_t frame, size_t& stale);
    void FireCall(const TimedEntry& entry, int64_t frame);
    void ResumeNextFrame(int64_t frame);
    void ResumeConditions(int64_t frame);
    void CompactIfStale(TimedQueue& queue, size_t& stale);
    std::string Describe(const Component* owner) const;

    World& world_;
    std::vector<RoutineRecord> routines_;
    std::vector<uint32_t> freeRoutines_;
    std::vector<CallRecord> calls_;
    std::vector<uint32_t> freeCalls_;
    std::set<std::pair<std::type_index, std::string>> refusedCalls_;  // reported already
    std::unordered_map<const Component*, OwnerLists> owners_;
    TimedQueue gameQueue_;  // routines waiting on game time, and delayed calls
    TimedQueue realQueue_;  // routines waiting on real time
    size_t staleGame_ = 0;
    size_t staleReal_ = 0;
    std::vector<FrameEntry> nextFrame_, nextFrameScratch_;
    std::vector<ConditionEntry> conditions_, conditionsScratch_;
    std::vector<TimedEntry> deferred_;
    size_t liveRoutines_ = 0;
    size_t liveCalls_ = 0;
};

template <class Record>
void RoutineScheduler::Link(std::vector<Record>& records, OwnerHead head, Component& owner, uint32_t slot) {
    uint32_t& first = owners_[&owner].*head;
    Record& r = records[slot];
    r.owner = &owner;
    r.prev = kNone;
    r.next = first;
    if (first != kNone) records[first].prev = slot;
    first = slot;
}

template <class Record>
void RoutineScheduler::Unlink(std::vector<Record>& records, OwnerHead head, uint32_t slot) {
    Record& r = records[slot];
    if (r.owner == nullptr) return;
    auto it = owners_.find(r.owner);
    if (it != owners_.end()) {
        if (r.prev != kNone)
            records[r.prev].next = r.next;
        else
            it->second.*head = r.next;
        if (r.next != kNone) records[r.next].prev = r.prev;
    }
    const Component* owner = r.owner;
    r.owner = nullptr;
    r.prev = r.next = kNone;
    DropOwnerIfEmpty(owner);
}

template <class Record>
uint32_t RoutineScheduler::TakeSlot(std::vector<Record>& records, std::vector<uint32_t>& freeSlots) {
    if (freeSlots.empty()) {
        records.emplace_back();
        return static_cast<uint32_t>(records.size() - 1);
    }
    const uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
}

template <class Record>
std::vector<RoutineScheduler::SlotRef> RoutineScheduler::SlotsOf(const std::vector<Record>& records, OwnerHead head,
                                                                 const Component& owner) const {
    std::vector<SlotRef> slots;
    auto it = owners_.find(&owner);
    if (it == owners_.end()) return slots;
    for (uint32_t s = it->second.*head; s != kNone; s = records[s].next)
        slots.push_back(SlotRef{s, records[s].generation});
    return slots;
}

}  // namespace spn
