#pragma once
// Resumable routines on C++20 coroutines.
//
//   Routine Fade(float seconds) {            // parameters by value
//       co_await WaitForSeconds{seconds};
//       bool ok = co_await Load();            // nested routine, result read here
//       co_yield ok;                          // sets the result (no suspension)
//   }
//   Coroutine c = StartCoroutine(Fade(1));    // runs at once to its first wait
//
// A routine's result is the last bool it co_yields (false by default).
// Resume points: NextFrame, WaitForSeconds, WaitForSecondsRealtime and
// WaitUntil/WaitWhile resume after the Update of a later frame (a condition
// or an operation already satisfied does not suspend at all); WaitForEndOfFrame
// resumes at the end of the current frame; an awaited routine resumes its
// awaiter in the frame it ends. Resumption is driven from the frame loop
// (never deep chains of nested resumes), so thousands of synchronous steps in
// one frame do not grow the stack.
//
// GCC 12: never write a capturing lambda as a coroutine, and never pass a
// reference to a temporary into one. GCC 12 has also been seen to destroy a
// temporary argument of an awaited call twice (a routine with optional and
// std::function defaults); where the sanitizer build reports that, bind the
// routine to a local first: `Routine r = Post(...); co_await std::move(r);`.
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

class MonoBehaviour;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        bool result = false;
        RoutineState* state = nullptr;  // set when the routine starts

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        std::suspend_never yield_value(bool v) noexcept {
            result = v;
            return {};
        }
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting routine.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle handle_;
};

// Handle to a started routine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    bool IsDone() const;
    // The routine's result; false while running or when it was stopped.
    bool Result() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::shared_ptr<RoutineState> state_;
};

// --- waits --------------------------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || !condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await on an operation resumes in the first frame it reads as done.
struct OperationAwaiter {
    AsyncOp op;
    bool await_ready() const noexcept { return !op || op->isDone; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline OperationAwaiter operator co_await(const AsyncOp& op) { return OperationAwaiter{op}; }
template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
OperationAwaiter operator co_await(const std::shared_ptr<T>& op) {
    return OperationAwaiter{std::static_pointer_cast<AsyncOperation>(op)};
}

struct Routine::Awaiter {
    Routine routine;
    std::shared_ptr<RoutineState> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle parent);
    bool await_resume() const noexcept;
};

struct Coroutine::Awaiter {
    std::shared_ptr<RoutineState> child;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle parent) const;
    bool await_resume() const noexcept;
};

// --- scheduler -----------------------------------------------------------

class RoutineScheduler {
public:
    // Starts a routine owned by a behaviour (or by nobody, for engine work):
    // it runs at once up to its first suspension.
    static Coroutine Start(Routine routine, MonoBehaviour* owner);
    static void Stop(const std::shared_ptr<RoutineState>& state);
    static void StopAllOf(const MonoBehaviour* owner);
    static size_t CountOf(const MonoBehaviour* owner);

    // Called by the frame loop.
    static void RunAfterUpdate();
    static void RunEndOfFrame();
    static size_t RunningCount();
    // Ends every routine (scene tear-down in tests).
    static void Clear();
};

}  // namespace engine
