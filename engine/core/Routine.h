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
// A routine's result is the last bool it co_yields (false by default). A
// routine that produces something else is a RoutineOf<T>: `co_yield value;`
// sets it and `T v = co_await Load(...);` reads it (no shared out-slots).
// Both use return_void only: falling off a coroutine that has return_value
// is undefined and GCC 12 does not warn about it.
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
#include <type_traits>

#include "engine/core/AsyncOperation.h"

namespace engine {

class MonoBehaviour;
struct RoutineState;

// What the promise of every kind of routine shares.
struct RoutinePromise {
    bool result = false;
    RoutineState* state = nullptr;  // set when the routine starts

    std::suspend_always initial_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

// A routine's frame as the scheduler takes it over.
struct RoutineFrame {
    std::coroutine_handle<> handle;
    RoutinePromise* promise = nullptr;
};

namespace detail {
// A routine's last step: its result, and the value a typed routine yielded.
void FinishRoutine(RoutineState* state, bool result, std::shared_ptr<void> value) noexcept;
// The value a finished typed routine left; null when it was stopped.
const void* FinishedValue(const std::shared_ptr<RoutineState>& state) noexcept;
}  // namespace detail

template <class Promise>
struct RoutineFinal {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<Promise> h) noexcept { h.promise().Finish(); }
    void await_resume() noexcept {}
};

class Routine {
public:
    struct promise_type : RoutinePromise {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        RoutineFinal<promise_type> final_suspend() noexcept { return {}; }
        std::suspend_never yield_value(bool v) noexcept {
            result = v;
            return {};
        }
        void Finish() noexcept { detail::FinishRoutine(state, result, nullptr); }
    };

    Routine() = default;
    template <class Promise>
    explicit Routine(std::coroutine_handle<Promise> h) : frame_{h, &h.promise()} {}
    Routine(Routine&& o) noexcept : frame_(o.frame_) { o.frame_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(frame_.handle); }
    RoutineFrame Release() {
        RoutineFrame f = frame_;
        frame_ = {};
        return f;
    }

    // Awaiting a routine runs it as a child of the awaiting routine.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    RoutineFrame frame_;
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
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().state);
    }
    void SuspendOn(RoutineState* s) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().state);
    }
    void SuspendOn(RoutineState* s) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().state);
    }
    void SuspendOn(RoutineState* s) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().state);
    }
    void SuspendOn(RoutineState* s) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().state);
    }
    void SuspendOn(RoutineState* s) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || !condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().state);
    }
    void SuspendOn(RoutineState* s) const;
    void await_resume() const noexcept {}
};

// co_await on an operation resumes in the first frame it reads as done.
struct OperationAwaiter {
    AsyncOp op;
    bool await_ready() const noexcept { return !op || op->isDone; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().state);
    }
    void SuspendOn(RoutineState* s) const;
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
    template <class P>
    bool await_suspend(std::coroutine_handle<P> parent) {
        return SuspendOn(parent.promise().state);
    }
    bool await_resume() const noexcept;
    bool SuspendOn(RoutineState* parent);
};

struct Coroutine::Awaiter {
    std::shared_ptr<RoutineState> child;
    bool await_ready() const noexcept;
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) const {
        SuspendOn(parent.promise().state);
    }
    bool await_resume() const noexcept;
    void SuspendOn(RoutineState* parent) const;
};

// --- typed routines ---------------------------------------------------------

// A routine that produces a value: `co_yield value;` sets it (the last one
// counts) and `T v = co_await Load(...);` reads it; T{} when the routine never
// yielded or was stopped. Yield a named value of type T (a temporary does not
// compile: GCC 12 destroys it twice), and take the awaited value into a new
// variable rather than assigning it to an existing one, for the same reason. It runs on the same scheduler as Routine
// and becomes a plain Routine to be started (its bool result: whether it yielded).
template <class T>
class RoutineOf {
    static_assert(!std::is_same_v<T, bool>, "a yes/no routine is a Routine: co_yield its answer");

public:
    struct promise_type : RoutinePromise {
        // Allocated with the frame, so that finishing cannot fail.
        std::shared_ptr<T> value = std::make_shared<T>();

        RoutineOf get_return_object() {
            return RoutineOf(Routine(std::coroutine_handle<promise_type>::from_promise(*this)));
        }
        RoutineFinal<promise_type> final_suspend() noexcept { return {}; }
        std::suspend_never yield_value(const T& v) {
            *value = v;
            result = true;
            return {};
        }
        // GCC 12 destroys a temporary of a co_yield expression twice: yield a
        // named value of type T.
        std::suspend_never yield_value(T&&) = delete;
        void Finish() noexcept { detail::FinishRoutine(state, result, value); }
    };

    RoutineOf() = default;
    bool valid() const { return routine_.valid(); }
    operator Routine() && { return std::move(routine_); }

    struct Awaiter {
        Routine::Awaiter inner;
        bool await_ready() const noexcept { return false; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> parent) {
            return inner.await_suspend(parent);
        }
        T await_resume() const {
            const void* v = detail::FinishedValue(inner.child);
            return v ? *static_cast<const T*>(v) : T{};
        }
    };
    Awaiter operator co_await() && { return Awaiter{Routine::Awaiter{std::move(routine_), nullptr}}; }

private:
    explicit RoutineOf(Routine r) : routine_(std::move(r)) {}
    Routine routine_;
};

// --- combinators for the common hand-written waits -----------------------
//
// Both take their callables by value; bind the routine to a local before
// awaiting it (see the GCC 12 note above):
//   Routine wait = UntilOrFrames([this] { return tapped; }, 305);
//   bool tapped = co_await std::move(wait);

// Waits frame by frame until done() holds or `frames` frames have passed,
// and yields whether done() held. done() is read before each frame, so a
// condition that already holds costs no frame.
Routine UntilOrFrames(std::function<bool()> done, int frames);

// A per-frame ramp. Each frame, unless stop() holds, it calls apply(p) with p
// rising from 0 by the frame's share of `frames` (frame time at 60 frames a
// second), clamped at 1, then waits a frame. It yields true at the first
// check after 1 was applied, false when stop() ended it first.
Routine Ramp(float frames, std::function<void(float)> apply, std::function<bool()> stop);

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
