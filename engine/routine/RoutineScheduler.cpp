/*
 * Runs routines and delayed calls out of reusable slots. Ids and queue entries name a slot
 * together with its generation, and freeing a slot raises the generation, so whatever still refers
 * to the old occupant is recognised and ignored. A routine enters a heap or list when it waits,
 * Run finds it there once its wait is over, and Resume runs it to its next wait and frees it if it
 * finished or was asked to stop. Routine code can start and stop others at any point, so
 * references to records must not be kept across it.
 */
#include "engine/routine/RoutineScheduler.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"

namespace spn {

namespace {
// Game time is a sum of float frame times: fifty frames of 0.02 s fall a hair short of 1 s.
constexpr double kDueSlack = 1e-5;
// Below this many cancelled entries a heap is left to shed them as they surface.
constexpr size_t kCompactAt = 1024;
}  // namespace

RoutineScheduler::RoutineScheduler(World& world) : WorldSystem({FrameStep::Routines}), world_(world) {}

RoutineScheduler::~RoutineScheduler() {
    // The world destroys its objects (and with them their routines) before its services;
    // whatever is left ends here.
    for (RoutineRecord& r : routines_)
        if (r.live && r.frame) std::exchange(r.frame, {}).destroy();
}

double RoutineScheduler::GameNow() const {
    // Inside a fixed step the game clock is the fixed one, as components there see it.
    return world_.time.inFixedStep ? world_.time.fixedTime : world_.time.time;
}

int64_t RoutineScheduler::Frame() const { return world_.time.frameCount; }

RoutineId RoutineScheduler::MakeId(uint32_t slot, uint32_t generation) {
    // The generation fills the upper half and slot + 1 the lower, so no id is 0, the value Start
    // returns on failure. Slot 2 in generation 1 gives 4294967296 + 3 = 4294967299.
    return (static_cast<RoutineId>(generation) << 32) | (static_cast<RoutineId>(slot) + 1);
}

std::string RoutineScheduler::Describe(const Component* owner) const {
    if (owner == nullptr) return "a destroyed component";
    return fmt::format("'{}'", owner->transform().Path());
}

// --- owners ---

void RoutineScheduler::DropOwnerIfEmpty(const Component* owner) {
    auto it = owners_.find(owner);
    // Both kinds of list share the entry, so it goes only when the last routine and the last call
    // are gone.
    if (it != owners_.end() && it->second.routines == kNone && it->second.calls == kNone) owners_.erase(it);
}

std::vector<RoutineScheduler::SlotRef> RoutineScheduler::RoutinesOf(const Component& owner) const {
    std::vector<SlotRef> slots = SlotsOf(routines_, &OwnerLists::routines, owner);
    std::reverse(slots.begin(), slots.end());  // in the order they were started
    return slots;
}

// --- starting and stopping ---

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    // Has to come before the record is filled: an empty handle has no promise to write the context
    // to.
    if (!routine) {
        LogWarning(
            fmt::format("StartRoutine on {}: the routine is empty (already started or moved from)", Describe(&owner)));
        return 0;
    }
    // On this return the parameter still owns the frame and destroys it without having run it.
    if (!owner.gameObject().activeInHierarchy()) {
        LogWarning(
            fmt::format("StartRoutine on {}: the object is inactive, so the routine does not run", Describe(&owner)));
        return 0;
    }
    const uint32_t slot = TakeSlot(routines_, freeRoutines_);
    RoutineRecord& r = routines_[slot];
    r.frame = routine.Release();
    // At the start the outermost frame is also where to resume; later waits move resumeAt to
    // whichever nested frame is waiting.
    r.resumeAt = r.frame;
    r.live = true;
    r.frame.promise().context = RoutineContext{this, slot};
    Link(routines_, &OwnerLists::routines, owner, slot);
    ++liveRoutines_;
    // Taken before Resume, which may finish the routine and raise the generation, or grow the
    // vector and leave r dangling. A routine that ends without waiting thus returns an id that is
    // already not running.
    const RoutineId id = MakeId(slot, r.generation);
    Resume(slot);
    return id;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const uint64_t low = id & 0xffffffffu;
    // Covers the failure id 0 and slots that do not exist. For 4294967299 the low half is 3, so
    // slot 2 is looked up and must still be in generation 1.
    if (low == 0 || low > routines_.size()) return false;
    const RoutineRecord& r = routines_[static_cast<uint32_t>(low - 1)];
    return r.live && r.generation == static_cast<uint32_t>(id >> 32) && !r.stopRequested && !r.finished;
}

void RoutineScheduler::Stop(RoutineId id) {
    // Ids of ended routines and repeated stops fall through here without effect.
    if (IsRunning(id)) RequestStop(static_cast<uint32_t>((id & 0xffffffffu) - 1));
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (const SlotRef ref : RoutinesOf(owner)) {
        const RoutineRecord& r = routines_[ref.slot];
        // Ending an earlier routine in the snapshot may have ended this one or given its slot to
        // another, hence the generation test.
        if (r.live && r.generation == ref.generation && !r.stopRequested) RequestStop(ref.slot);
    }
}

void RoutineScheduler::RequestStop(uint32_t slot) {
    RoutineRecord& r = routines_[slot];
    r.stopRequested = true;
    // A running routine is mid-way through its code: whoever resumed it ends it when it next waits.
    if (!r.running) FreeRoutine(slot);
}

void RoutineScheduler::FreeRoutine(uint32_t slot) {
    Unlink(routines_, &OwnerLists::routines, slot);
    RoutineRecord& r = routines_[slot];
    // The heap entry of a timed wait cannot be pulled out of the middle, so it is counted as left
    // behind. The frame and condition lists need no count, as they drop dead entries on their next
    // pass.
    if (r.wait == Wait::Seconds) ++staleGame_;
    if (r.wait == Wait::Realtime) ++staleReal_;
    const Routine::Handle frame = r.frame;
    // Raising the generation is what invalidates the old ids and queue entries; resetting the
    // record alone would set it back to 1.
    const uint32_t generation = r.generation + 1;
    r = RoutineRecord{};
    r.generation = generation;
    freeRoutines_.push_back(slot);
    --liveRoutines_;
    // Last: destroying the frame runs the destructors of the routine's locals, which may do anything.
    frame.destroy();
    CompactIfStale(gameQueue_, staleGame_);
    CompactIfStale(realQueue_, staleReal_);
}

void RoutineScheduler::OnComponentDeactivated(Component& component) {
    // Only routines end on deactivation; delayed calls stay queued until cancelled or until the
    // component is destroyed.
    StopAll(component);
    // The transform goes off with its object, also when the object's other components are
    // disabled already: their routines end with the object too.
    if (&component == &component.gameObject().transform())
        for (const auto& other : component.gameObject().Components())
            if (other.get() != &component) StopAll(*other);
}

void RoutineScheduler::OnComponentDestroyed(Component& component) {
    for (const SlotRef ref : RoutinesOf(component)) {
        const RoutineRecord& r = routines_[ref.slot];
        if (!r.live || r.generation != ref.generation) continue;
        // Even a routine still running loses its owner now: the component's memory is going.
        Unlink(routines_, &OwnerLists::routines, ref.slot);
        // A waiting routine is freed at once, and the second Unlink inside finds a null owner and
        // returns. A running one lives on without an owner until Resume gets control back.
        RequestStop(ref.slot);
    }
    CancelInvoke(component);
}

// --- resuming ---

void RoutineScheduler::Resume(uint32_t slot) {
    std::coroutine_handle<> at;
    {
        RoutineRecord& r = routines_[slot];
        // The queue entry that led here is used up. Clearing the wait keeps FreeRoutine from
        // counting it as left behind if the routine ends during this run.
        r.wait = Wait::None;
        r.running = true;
        at = r.resumeAt;
    }
    at.resume();  // may start, stop or add routines: records may move
    RoutineRecord& r = routines_[slot];
    r.running = false;
    // Reached at the next wait or at the end, when the frame is suspended and may be destroyed.
    if (r.finished || r.stopRequested) FreeRoutine(slot);
}

bool RoutineScheduler::IsWaiting(uint32_t slot, uint32_t generation, Wait wait) const {
    const RoutineRecord& r = routines_[slot];
    return r.live && r.generation == generation && r.wait == wait && !r.running;
}

void RoutineScheduler::Run(World&, FrameStep) {
    // Work queued during this frame carries this number and is held over by the passes below. A
    // routine woken by time that then waits one frame is therefore not resumed again by
    // ResumeNextFrame.
    const int64_t frame = Frame();
    ResumeDue(gameQueue_, world_.time.time, frame, staleGame_);
    ResumeDue(realQueue_, world_.time.unscaledTime, frame, staleReal_);
    ResumeNextFrame(frame);
    ResumeConditions(frame);
}

void RoutineScheduler::ResumeDue(TimedQueue& queue, double now, int64_t frame, size_t& stale) {
    deferred_.clear();
    while (!queue.empty() && queue.top().due <= now + kDueSlack) {
        const TimedEntry entry = queue.Pop();
        // A wait of 0 seconds made during this loop is due at once and would keep the loop going
        // forever. Queued in frame 10 it is set aside and resumes in frame 11; pushing it back
        // before the loop ends would only bring it up again.
        if (entry.frame >= frame) {
            deferred_.push_back(entry);
            continue;
        }
        // A repeating call queues its successor with the old frame number, so this loop can take
        // it up too. With a call due at 1.0, a period of 0.25 and now at 1.6, it fires for 1.0,
        // 1.25 and 1.5, and 1.75 stays queued.
        if (entry.isCall) {
            if (calls_[entry.slot].live && calls_[entry.slot].generation == entry.generation)
                FireCall(entry, frame);
            else if (stale > 0)
                --stale;
            continue;
        }
        const Wait wait = &queue == &gameQueue_ ? Wait::Seconds : Wait::Realtime;
        // An entry that no longer matches was counted when its routine was freed. The count may
        // already be 0, since a compaction resets it while entries set aside are outside the heap.
        if (IsWaiting(entry.slot, entry.generation, wait))
            Resume(entry.slot);
        else if (stale > 0)
            --stale;
    }
    for (const TimedEntry& entry : deferred_) queue.PushKeepingOrder(entry);
}

void RoutineScheduler::ResumeNextFrame(int64_t frame) {
    // The swap leaves an empty list for routines resumed below to add themselves to, while the
    // loop walks one that does not change.
    std::swap(nextFrame_, nextFrameScratch_);
    for (const FrameEntry& entry : nextFrameScratch_) {
        if (!IsWaiting(entry.slot, entry.generation, Wait::NextFrame)) continue;
        if (entry.frame >= frame)
            nextFrame_.push_back(entry);
        else
            Resume(entry.slot);
    }
    nextFrameScratch_.clear();
}

void RoutineScheduler::ResumeConditions(int64_t frame) {
    std::swap(conditions_, conditionsScratch_);
    for (const ConditionEntry& entry : conditionsScratch_) {
        if (!IsWaiting(entry.slot, entry.generation, Wait::Condition)) continue;
        if (entry.frame >= frame) {
            conditions_.push_back(entry);
            continue;
        }
        bool met = false;
        try {
            // The check runs outside the coroutine, so the promise never sees what it throws. The
            // failure is reported before the stop, because freeing the record clears the owner
            // named in the message.
            met = entry.check(entry.state);
        } catch (...) {
            ReportFailure(entry.slot, std::current_exception());
            RequestStop(entry.slot);
            continue;
        }
        if (met)
            Resume(entry.slot);
        else
            conditions_.push_back(entry);
    }
    conditionsScratch_.clear();
}

void RoutineScheduler::CompactIfStale(TimedQueue& queue, size_t& stale) {
    // Rebuilds only when at least 1024 entries and half the heap are dead: 1500 of 4000 are left
    // alone, 2000 of 4000 are removed. This keeps the cost of a rebuild in proportion to what it
    // removes.
    if (stale < kCompactAt || stale * 2 < queue.size()) return;
    const Wait wait = &queue == &gameQueue_ ? Wait::Seconds : Wait::Realtime;
    queue.RemoveIf([&](const TimedEntry& e) {
        if (e.isCall) return !(calls_[e.slot].live && calls_[e.slot].generation == e.generation);
        const RoutineRecord& r = routines_[e.slot];
        return !(r.live && r.generation == e.generation && r.wait == wait);
    });
    stale = 0;
}

// --- waits ---

void RoutineScheduler::SuspendForSeconds(uint32_t slot, std::coroutine_handle<> resumeAt, float seconds,
                                         bool realtime) {
    RoutineRecord& r = routines_[slot];
    if (r.stopRequested) return;  // ends as soon as control is back with its resumer
    // The waiting frame may be a nested one; the record's own frame stays the outermost, which is
    // the one to destroy.
    r.resumeAt = resumeAt;
    r.wait = realtime ? Wait::Realtime : Wait::Seconds;
    const double now = realtime ? world_.time.unscaledTime : GameNow();
    TimedEntry entry;
    if (std::isnan(seconds)) {
        // A NaN would unsettle the heap's order for every other wait.
        LogWarning(fmt::format("routine on {}: a wait of NaN seconds is taken as 0", Describe(r.owner)));
        seconds = 0.0f;
    }
    // Negative seconds give a time already past, but the frame number below still holds the
    // routine until a later frame.
    entry.due = now + static_cast<double>(seconds);
    entry.frame = Frame();
    entry.slot = slot;
    entry.generation = r.generation;
    (realtime ? realQueue_ : gameQueue_).Push(entry);
}

void RoutineScheduler::SuspendForNextFrame(uint32_t slot, std::coroutine_handle<> resumeAt) {
    RoutineRecord& r = routines_[slot];
    if (r.stopRequested) return;
    r.resumeAt = resumeAt;
    r.wait = Wait::NextFrame;
    // A wait begun in frame 7 resumes in the Run of frame 8, even if the Run of frame 7 is still
    // to come.
    nextFrame_.push_back(FrameEntry{slot, r.generation, Frame()});
}

void RoutineScheduler::SuspendUntil(uint32_t slot, std::coroutine_handle<> resumeAt, detail::WaitCheck check,
                                    void* state) {
    RoutineRecord& r = routines_[slot];
    if (r.stopRequested) return;
    r.resumeAt = resumeAt;
    r.wait = Wait::Condition;
    // Run first evaluates the check in the frame after this one, then once per frame until it is
    // met.
    conditions_.push_back(ConditionEntry{slot, r.generation, Frame(), check, state});
}

void RoutineScheduler::ReportFailure(uint32_t slot, std::exception_ptr error) const {
    std::string what = "an unknown exception";
    try {
        // Rethrowing is the way to reach the exception's type and text; something not derived from
        // std::exception keeps the default wording.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    LogError(fmt::format("routine on {} ended by an exception: {}", Describe(routines_[slot].owner), what));
}

}  // namespace spn
