/*
 * Links nested coroutines into one routine and connects them to the scheduler. Awaiting a routine
 * copies the parent's context into the child, notes the parent as its continuation and jumps into
 * the child; the end of the child jumps back. When the outermost frame ends there is no
 * continuation, so its record is marked finished and the scheduler frees it. Waits pass on the
 * innermost frame together with the record's slot.
 */
#include "engine/routine/Routine.hpp"

#include "engine/log/Log.hpp"
#include "engine/routine/RoutineScheduler.hpp"

namespace spn {

void Routine::Reset() {
    // The handle is emptied before the frame goes, so destructors of the coroutine's locals that
    // reach this object find it empty.
    if (handle_) std::exchange(handle_, {}).destroy();
}

// An empty or finished routine does not suspend its parent; await_resume copes with the null
// handle.
bool Routine::await_ready() const noexcept { return !handle_ || handle_.done(); }

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutinePromise& child = handle_.promise();
    // Must be set before the child runs: its waits and the stop test below find the record through
    // it.
    child.context = parent.promise().context;
    child.continuation = parent;
    // A routine asked to stop goes no further: back to its resumer, which ends it.
    if (child.context.scheduler && child.context.scheduler->StopRequested(child.context.slot))
        return std::noop_coroutine();
    // Returning the handle starts the child from its initial suspension without a nested resume
    // call, so deep chains do not grow the stack.
    return handle_;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(std::exchange(handle_.promise().exception, {}));
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle finished) const noexcept {
    RoutinePromise& promise = finished.promise();
    // The parent comes first: the end of a nested routine must not mark the whole record finished.
    // The finished frame stays suspended here until its owner destroys it.
    if (promise.continuation) return promise.continuation;
    if (promise.context.scheduler) promise.context.scheduler->MarkFinished(promise.context.slot);
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() noexcept {
    // A nested routine hands the exception to the routine awaiting it; the outermost one
    // reports it and ends: nothing escapes into the frame loop.
    if (continuation)
        exception = std::current_exception();
    else if (context.scheduler)
        context.scheduler->ReportFailure(context.slot, std::current_exception());
    else
        LogError("a routine outside any scheduler ended by an exception");
}

namespace detail {

namespace {
RoutineContext ContextOf(Routine::Handle routine) { return routine.promise().context; }
}  // namespace

void SuspendForSeconds(Routine::Handle routine, float seconds, bool realtime) {
    const RoutineContext context = ContextOf(routine);
    if (context.scheduler) context.scheduler->SuspendForSeconds(context.slot, routine, seconds, realtime);
}

void SuspendForNextFrame(Routine::Handle routine) {
    const RoutineContext context = ContextOf(routine);
    if (context.scheduler) context.scheduler->SuspendForNextFrame(context.slot, routine);
}

void SuspendUntil(Routine::Handle routine, WaitCheck check, void* state) {
    const RoutineContext context = ContextOf(routine);
    if (context.scheduler) context.scheduler->SuspendUntil(context.slot, routine, check, state);
}

bool RoutineStillRunning(const RoutineScheduler* scheduler, RoutineId id) {
    return scheduler != nullptr && scheduler->IsRunning(id);
}

RoutineScheduler* SchedulerOf(Routine::Handle routine) { return ContextOf(routine).scheduler; }

}  // namespace detail

}  // namespace spn
