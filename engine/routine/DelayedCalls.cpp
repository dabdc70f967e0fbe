// Delayed calls of a component's registered operations by name (Invoke, InvokeRepeating),
// queued on the scheduler's game-time heap beside the routines.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/routine/DelayedCallTarget.hpp"
#include "engine/routine/RoutineScheduler.hpp"

namespace spn {

std::vector<RoutineScheduler::SlotRef> RoutineScheduler::CallsOf(const Component& owner) const {
    return SlotsOf(calls_, &OwnerLists::calls, owner);
}

void RoutineScheduler::FreeCall(uint32_t slot) {
    Unlink(calls_, &OwnerLists::calls, slot);
    CallRecord& c = calls_[slot];
    const uint32_t generation = c.generation + 1;
    c = CallRecord{};
    c.generation = generation;
    freeCalls_.push_back(slot);
    --liveCalls_;
    ++staleGame_;  // each live call has exactly one entry queued
    CompactIfStale(gameQueue_, staleGame_);
}

void RoutineScheduler::Invoke(Component& owner, std::string_view operation, float delaySeconds, float repeatSeconds) {
    std::string refusal;
    const OperationInfo* op = detail::FindDelayedCall(owner, operation, refusal);
    if (op == nullptr) {
        // Once per kind of component and name: a call queued every physics step would flood the log.
        if (refusedCalls_.emplace(std::type_index(typeid(owner)), std::string(operation)).second) LogWarning(refusal);
        return;
    }
    if (std::isnan(delaySeconds) || std::isnan(repeatSeconds)) {
        // A NaN would unsettle the heap's order for every other wait.
        LogWarning(fmt::format("Invoke(\"{}\") on '{}': NaN seconds; nothing will be called", operation,
                               owner.transform().Path()));
        return;
    }
    const uint32_t slot = TakeSlot(calls_, freeCalls_);
    CallRecord& c = calls_[slot];
    c.live = true;
    c.operation = op;
    c.name.assign(operation);
    c.repeat = repeatSeconds;
    Link(calls_, &OwnerLists::calls, owner, slot);
    ++liveCalls_;
    TimedEntry entry;
    entry.due = GameNow() + static_cast<double>(std::max(0.0f, delaySeconds));
    entry.frame = Frame();
    entry.slot = slot;
    entry.generation = c.generation;
    entry.isCall = true;
    gameQueue_.Push(entry);
}

void RoutineScheduler::FireCall(const TimedEntry& entry, int64_t frame) {
    CallRecord& c = calls_[entry.slot];
    Component* owner = c.owner;
    const OperationInfo* op = c.operation;
    std::string name;
    if (c.repeat < 0.0) {
        name = std::move(c.name);
        FreeCall(entry.slot);
        // Freeing counted this entry as left behind in the heap; it has been taken out already.
        if (staleGame_ > 0) --staleGame_;
    } else {
        name = c.name;
        // Queue the next call before this one runs, so the call can cancel it. A positive
        // period catches up within the frame after a long frame, as fixed steps do.
        TimedEntry next = entry;
        next.due = entry.due + c.repeat;
        if (c.repeat <= 0.0) next.frame = frame;
        gameQueue_.Push(next);
    }
    detail::RunDelayedCall(*op, *owner, name);
}

void RoutineScheduler::CancelInvoke(const Component& owner) {
    for (const SlotRef ref : CallsOf(owner))
        if (calls_[ref.slot].live && calls_[ref.slot].generation == ref.generation) FreeCall(ref.slot);
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view operation) {
    for (const SlotRef ref : CallsOf(owner)) {
        const CallRecord& c = calls_[ref.slot];
        if (c.live && c.generation == ref.generation && c.name == operation) FreeCall(ref.slot);
    }
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view operation) const {
    auto it = owners_.find(&owner);
    if (it == owners_.end()) return false;
    for (uint32_t s = it->second.calls; s != kNone; s = calls_[s].next)
        if (calls_[s].name == operation) return true;
    return false;
}

}  // namespace spn
