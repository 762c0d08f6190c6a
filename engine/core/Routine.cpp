/*
 * Runs coroutines from the frame loop. Start takes over a routine's frame, gives it a shared state
 * in one global list and runs it to its first wait. Each awaiter writes into that state what it
 * waits for; RunAfterUpdate and RunEndOfFrame test those waits and resume what is due. When a
 * routine ends, its frame is freed and the routines awaiting it are queued to go on. Ended states
 * leave the list in Sweep, after a pass.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <deque>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<RoutineState>>& All() {
    static auto* all = new std::vector<std::shared_ptr<RoutineState>>();  // never freed: outlives every object
    return *all;
}
bool g_inEndOfFrame = false;

void DestroyFrame(RoutineState& s) {
    if (s.handle) {
        // The handle is cleared first: destroying the frame runs the destructors of its locals,
        // and code called from there must not find a handle to destroy again.
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

void Kill(const std::shared_ptr<RoutineState>& s);

// Collects routines that wait on s and can now go on.
void ReleaseWaiters(RoutineState& s, std::deque<std::shared_ptr<RoutineState>>& ready) {
    for (auto& w : s.waiters) {
        auto p = w.lock();
        // Waiters are weak and may be out of date: one that has ended, or now waits for something
        // else, must not be woken by this child.
        if (!p || p->done || p->killed || p->wait != RoutineState::Wait::Child || p->child.get() != &s) continue;
        // A killed child does not become done, so this flag is what tells Satisfied that the wait
        // is over.
        if (s.killed) p->childEnded = true;
        if (!p->running) ready.push_back(p);
    }
    s.waiters.clear();
}

// One resume; an ended routine's frame is freed and its waiters collected.
void RunStep(RoutineState& s, std::deque<std::shared_ptr<RoutineState>>& ready) {
    // While this is set, Kill only marks the routine, because a coroutine must not be destroyed
    // while it executes.
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.done || s.killed) {
        // A child can stop its parent during its own first step, before SuspendOn has attached it.
        // Kill could not see that child then, so it is stopped here.
        if (s.killed && s.child && s.childOwned) Kill(s.child);
        DestroyFrame(s);
        ReleaseWaiters(s, ready);
    }
}

// Resumes s and, trampoline-style, every routine that its ending releases.
void ResumeChain(std::shared_ptr<RoutineState> first) {
    // If A awaits B and B awaits C, the end of C queues B and the end of B queues A. Each resume
    // returns before the next begins, so the stack stays flat.
    std::deque<std::shared_ptr<RoutineState>> ready{std::move(first)};
    while (!ready.empty()) {
        auto s = std::move(ready.front());
        ready.pop_front();
        if (s->done || s->killed || !s->handle || s->running) continue;
        // The old wait is cleared before the resume, since the step may record a new one that
        // clearing afterwards would erase.
        s->wait = RoutineState::Wait::None;
        s->condition = nullptr;
        s->op.reset();
        RunStep(*s, ready);
    }
}

void Kill(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->killed) return;
    // Marked before the child is stopped, so that the child's end does not release this routine as
    // a waiter. Only a child awaited as a Routine is owned; one awaited through a Coroutine handle
    // keeps running.
    s->killed = true;
    if (s->child && s->childOwned) Kill(s->child);
    if (s->running) return;  // destroyed once it suspends
    DestroyFrame(*s);
    std::deque<std::shared_ptr<RoutineState>> ready;
    ReleaseWaiters(*s, ready);
    // Awaiters of a stopped routine go on in the next scheduler pass.
    for (auto& r : ready) r->childEnded = true;
}

void Suspend(RoutineState* s, RoutineState::Wait wait) {
    s->wait = wait;
    s->sinceFrame = Time::frameCount;
}

bool Satisfied(const RoutineState& s) {
    using W = RoutineState::Wait;
    // Timed and conditional waits need a later frame even when already due: WaitForSeconds{0} in
    // frame 10 resumes in frame 11 at the earliest. Operations and children have no such delay.
    // EndOfFrame falls to the default, as RunEndOfFrame handles it.
    bool later = Time::frameCount > s.sinceFrame;
    switch (s.wait) {
        case W::NextFrame: return later;
        case W::Seconds: return later && Time::time >= s.until;
        case W::Realtime: return later && Time::realtimeSinceStartup >= s.until;
        case W::Until: return later && s.condition && s.condition();
        case W::While: return later && (!s.condition || !s.condition());
        case W::Operation: return !s.op || s.op->isDone;
        case W::Child: return s.childEnded || (s.child && s.child->done);
        default: return false;
    }
}

void Sweep() {
    auto& all = All();
    std::erase_if(all, [](const std::shared_ptr<RoutineState>& s) { return (s->done || s->killed) && !s->running; });
}

}  // namespace

// --- Routine -------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (frame_.handle) frame_.handle.destroy();
        frame_ = o.frame_;
        o.frame_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Frees a routine that was never started. Release empties the handle, so a started one belongs
    // to the scheduler alone.
    if (frame_.handle) frame_.handle.destroy();
}

// Called from the final suspend, with the frame still executing, so it only records the outcome;
// RunStep frees the frame afterwards. The value is shared and outlives the frame.
void detail::FinishRoutine(RoutineState* s, bool result, std::shared_ptr<void> value) noexcept {
    if (!s) return;
    s->result = result;
    s->value = std::move(value);
    s->done = true;
}

const void* detail::FinishedValue(const std::shared_ptr<RoutineState>& s) noexcept {
    return s && s->done ? s->value.get() : nullptr;
}

void RoutinePromise::unhandled_exception() noexcept {
    // The coroutine still reaches its final suspend, so waiters are released with a false result.
    // A typed routine's awaiter gets the last value yielded before the exception.
    result = false;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

bool Routine::Awaiter::SuspendOn(RoutineState* ps) {
    if (ps->killed) return true;  // stopped meanwhile: stay suspended until destroyed
    // The child inherits the owner, so StopAllOf reaches it too. It runs at once; if it ends
    // without waiting, returning false lets the parent continue without suspending.
    Coroutine c = RoutineScheduler::Start(std::move(routine), const_cast<MonoBehaviour*>(ps->owner));
    child = c.State();
    if (!child || child->done || child->killed) return false;
    auto me = ps->self.lock();
    ps->wait = RoutineState::Wait::Child;
    ps->sinceFrame = Time::frameCount;
    ps->child = child;
    ps->childOwned = true;
    ps->childEnded = false;
    child->waiters.push_back(me);
    return true;
}

bool Routine::Awaiter::await_resume() const noexcept { return child && child->done && child->result; }

// --- Coroutine -------------------------------------------------------------

bool Coroutine::IsRunning() const { return state_ && !state_->done && !state_->killed; }
bool Coroutine::IsDone() const { return state_ && (state_->done || state_->killed); }
bool Coroutine::Result() const { return state_ && state_->done && state_->result; }

Coroutine::Awaiter Coroutine::operator co_await() const { return Awaiter{state_}; }

bool Coroutine::Awaiter::await_ready() const noexcept { return !child || child->done || child->killed; }

void Coroutine::Awaiter::SuspendOn(RoutineState* ps) const {
    ps->wait = RoutineState::Wait::Child;
    ps->sinceFrame = Time::frameCount;
    ps->child = child;
    // Not owned: stopping this awaiter leaves the awaited routine running, and several routines
    // may await the same one.
    ps->childOwned = false;
    ps->childEnded = false;
    child->waiters.push_back(ps->self);
}

bool Coroutine::Awaiter::await_resume() const noexcept { return child && child->done && child->result; }

// --- waits ---------------------------------------------------------------

void NextFrame::SuspendOn(RoutineState* s) const { Suspend(s, RoutineState::Wait::NextFrame); }

void WaitForSeconds::SuspendOn(RoutineState* s) const {
    Suspend(s, RoutineState::Wait::Seconds);
    s->until = Time::time + seconds;
}

void WaitForSecondsRealtime::SuspendOn(RoutineState* s) const {
    Suspend(s, RoutineState::Wait::Realtime);
    s->until = Time::realtimeSinceStartup + seconds;
}

void WaitForEndOfFrame::SuspendOn(RoutineState* s) const {
    Suspend(s, RoutineState::Wait::EndOfFrame);
    // Awaited during the update of frame 10, it resumes at the end of frame 10. Awaited inside the
    // end-of-frame pass, the target is 11, so the same pass cannot resume it twice.
    s->endOfFrameTarget = Time::frameCount + (g_inEndOfFrame ? 1 : 0);
}

void WaitUntil::SuspendOn(RoutineState* s) const {
    Suspend(s, RoutineState::Wait::Until);
    s->condition = condition;
}

void WaitWhile::SuspendOn(RoutineState* s) const {
    Suspend(s, RoutineState::Wait::While);
    s->condition = condition;
}

void OperationAwaiter::SuspendOn(RoutineState* s) const {
    Suspend(s, RoutineState::Wait::Operation);
    s->op = op;
}

// --- combinators -------------------------------------------------------------

Routine UntilOrFrames(std::function<bool()> done, int frames) {
    // With frames = 3, done() is read at most four times: before each of three waits and once
    // after the last. An empty done waits out all the frames and yields false.
    for (int i = 0; i < frames; ++i) {
        if (done && done()) {
            co_yield true;
            co_return;
        }
        co_await NextFrame{};
    }
    co_yield static_cast<bool>(done && done());
}

Routine Ramp(float frames, std::function<void(float)> apply, std::function<bool()> stop) {
    float elapsed = 0.0f;
    float applied = 0.0f;
    bool any = false;
    for (;;) {
        // Checked before completion, so a stop that holds in the frame after 1 was applied still
        // gives false.
        if (stop && stop()) co_return;
        if (any && applied >= 1.0f) {
            co_yield true;
            co_return;
        }
        // With frames = 30 and a steady 60 frames a second, p goes 0, 1/30, 2/30 and so on. Zero
        // or negative frames apply 1 at once.
        applied = frames > 0.0f ? std::min(1.0f, elapsed / frames) : 1.0f;
        any = true;
        if (apply) apply(applied);
        elapsed += Time::deltaTime * 60.0f;
        co_await NextFrame{};
    }
}

// --- scheduler -------------------------------------------------------------

Coroutine RoutineScheduler::Start(Routine routine, MonoBehaviour* owner) {
    if (!routine.valid()) return Coroutine();
    auto s = std::make_shared<RoutineState>();
    s->self = s;
    s->owner = owner;
    RoutineFrame frame = routine.Release();
    s->handle = frame.handle;
    // Must be set before the first resume, as awaiters and the final suspend reach the state
    // through the promise.
    frame.promise->state = s.get();
    s->sinceFrame = Time::frameCount;
    // Listed before it runs, so StopAllOf and CountOf see it during its first step.
    All().push_back(s);
    std::deque<std::shared_ptr<RoutineState>> ready;
    RunStep(*s, ready);
    for (auto& r : ready) ResumeChain(r);
    return Coroutine(s);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (state) Kill(state);
}

void RoutineScheduler::StopAllOf(const MonoBehaviour* owner) {
    // Called for every behaviour that is switched off or destroyed: pick the
    // few that match instead of copying the whole list.
    std::vector<std::shared_ptr<RoutineState>> mine;
    for (auto& s : All())
        if (s->owner == owner && !s->done && !s->killed) mine.push_back(s);
    // Killed outside the loop over All(): freeing a frame runs destructors, which may start
    // routines and grow that list.
    for (auto& s : mine) Kill(s);
}

size_t RoutineScheduler::CountOf(const MonoBehaviour* owner) {
    size_t n = 0;
    for (auto& s : All())
        if (s->owner == owner && !s->done && !s->killed) ++n;
    return n;
}

void RoutineScheduler::RunAfterUpdate() {
    // Resumed routines may start others and grow the list. The copy keeps iteration valid and
    // leaves newcomers to the next pass.
    auto snapshot = All();
    for (auto& s : snapshot) {
        if (s->done || s->killed || s->running) continue;
        if (s->wait == RoutineState::Wait::EndOfFrame || s->wait == RoutineState::Wait::None) continue;
        if (Satisfied(*s)) ResumeChain(s);
    }
    Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
    g_inEndOfFrame = true;
    auto snapshot = All();
    for (auto& s : snapshot) {
        if (s->done || s->killed || s->running) continue;
        if (s->wait == RoutineState::Wait::EndOfFrame && Time::frameCount >= s->endOfFrameTarget) ResumeChain(s);
    }
    g_inEndOfFrame = false;
    Sweep();
}

size_t RoutineScheduler::RunningCount() {
    size_t n = 0;
    for (auto& s : All())
        if (!s->done && !s->killed) ++n;
    return n;
}

void RoutineScheduler::Clear() {
    // A routine that calls this from its own step is only marked. Start or ResumeChain still holds
    // its state, and RunStep frees the frame once it suspends.
    auto all = All();
    for (auto& s : all) Kill(s);
    All().clear();
}

}  // namespace engine
