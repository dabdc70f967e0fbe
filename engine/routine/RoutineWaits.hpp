#pragma once
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/routine/Routine.hpp"

namespace spn {

using RoutineId = uint64_t;

// What a routine can wait for, each used as `co_await spn::WaitForSeconds(1.0f);`.
// Every wait lasts at least until the next frame, so a loop of waits never holds up a frame;
// waits are resumed after the frame's Update, in the order they come due.

namespace detail {
using WaitCheck = bool (*)(void* state);
void SuspendForSeconds(Routine::Handle routine, float seconds, bool realtime);
void SuspendForNextFrame(Routine::Handle routine);
// `check(state)` is asked once a frame; `state` lives in the waiting routine's frame.
void SuspendUntil(Routine::Handle routine, WaitCheck check, void* state);
bool RoutineStillRunning(const RoutineScheduler* scheduler, RoutineId id);
RoutineScheduler* SchedulerOf(Routine::Handle routine);
}  // namespace detail

// Seconds of game time: stretched by the time scale, and never over while it is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const { detail::SuspendForSeconds(routine, seconds, false); }
    void await_resume() const noexcept {}
};

// Seconds of real time, whatever the time scale (a pause menu's own animations).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const { detail::SuspendForSeconds(routine, seconds, true); }
    void await_resume() const noexcept {}
};

// Until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const { detail::SuspendForNextFrame(routine); }
    void await_resume() const noexcept {}
};

// Until `predicate()` holds, asked once a frame from the next frame on.
template <class F>
class WaitUntil {
public:
    explicit WaitUntil(F predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { detail::SuspendUntil(routine, &Check, this); }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate_()); }
    F predicate_;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// While `predicate()` holds, asked once a frame from the next frame on.
template <class F>
class WaitWhile {
public:
    explicit WaitWhile(F predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { detail::SuspendUntil(routine, &Check, this); }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) { return !static_cast<bool>(static_cast<WaitWhile*>(self)->predicate_()); }
    F predicate_;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

// An operation that finishes in its own time (a background scene load).
template <class T>
concept Completable = requires(const T& operation) {
    { operation.isDone() } -> std::convertible_to<bool>;
};

// Until the operation is done. A shared handle is kept alive for the wait; a null one counts as done.
template <class Ptr>
class WaitForDone {
public:
    explicit WaitForDone(Ptr operation) : operation_(std::move(operation)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { detail::SuspendUntil(routine, &Check, this); }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) {
        const auto& operation = static_cast<WaitForDone*>(self)->operation_;
        return operation == nullptr || operation->isDone();
    }
    Ptr operation_;
};

template <Completable T>
WaitForDone<std::shared_ptr<T>> WaitFor(std::shared_ptr<T> operation) {
    return WaitForDone<std::shared_ptr<T>>(std::move(operation));
}
template <Completable T>
WaitForDone<const T*> WaitFor(const T& operation) {
    return WaitForDone<const T*>(&operation);
}
template <Completable T>
WaitForDone<const T*> WaitFor(const T* operation) {
    return WaitForDone<const T*>(operation);
}

// Until a routine started on its own (StartRoutine) has ended, however it ended.
class WaitForRoutine {
public:
    explicit WaitForRoutine(RoutineId id) : id_(id) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) {
        scheduler_ = detail::SchedulerOf(routine);
        detail::SuspendUntil(routine, &Check, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) {
        auto* wait = static_cast<WaitForRoutine*>(self);
        return !detail::RoutineStillRunning(wait->scheduler_, wait->id_);
    }
    RoutineId id_;
    const RoutineScheduler* scheduler_ = nullptr;
};

}  // namespace spn
