#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace spn {

class RoutineScheduler;
class RoutinePromise;

// Where a started routine lives: its scheduler and its record there. Every frame of a nested
// chain carries the same context, so a wait anywhere in the chain suspends the whole routine.
struct RoutineContext {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
};

// A timed routine: a coroutine that a component runs across frames.
//
//     spn::Routine Door::Open() {
//         co_await spn::WaitForSeconds(0.5f);
//         ...
//     }
//     StartRoutine(Open());
//
// A routine does nothing until it is started (Component::StartRoutine), then runs at once up
// to its first wait. Awaiting another routine (`co_await Close();`) runs it inside this one,
// like a call that may take frames; stopping the outer routine stops the inner one too.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Empty once started or moved from.
    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the frame over to whoever runs it (the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine: it runs at once; the awaiting one goes on when it has finished.
    // An exception that escapes it comes out of the co_await.
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    void Reset();
    Handle handle_;
};

class RoutinePromise {
public:
    Routine get_return_object() noexcept { return Routine(Routine::Handle::from_promise(*this)); }
    // Lazy: started by the scheduler or by the routine that awaits it.
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;

    RoutineContext context;
    // The routine awaiting this one, when nested.
    Routine::Handle continuation;
    // What escaped a nested routine, for the routine that awaits it.
    std::exception_ptr exception;
};

// Runs a lambda as a routine while keeping the lambda (and what it captured) alive inside the
// routine's own frame: `StartRoutine(spn::MakeRoutine([this] () -> spn::Routine { ... }));`
// A coroutine lambda called in place would leave its captures behind with the temporary.
template <class F>
Routine MakeRoutine(F body) {
    co_await body();
}

}  // namespace spn
