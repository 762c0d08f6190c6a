// Typed routines and the wait combinators.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Drives the frame loop directly at a fixed 1/60 s, so n calls advance the frame count by n.
void Step(int n = 1) {
    for (int i = 0; i < n; ++i) FrameLoop::Step(1.0 / 60.0);
}

// Waits the given number of frames, then yields twice. Yielding costs no frame, so with frames = 0
// the routine finishes inside the call that starts it. The name is taken by value so that the
// coroutine owns it across the waits.
RoutineOf<std::string> Named(std::string name, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    const std::string first = "a first value long enough to live on the heap";
    co_yield first;
    const std::string last = name + "!";
    co_yield last;  // the last value counts
}

// Ends without yielding, so an awaiter receives a default value, here a null pointer.
RoutineOf<std::shared_ptr<int>> Nothing(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
}

RoutineOf<int> Count(int n) { co_yield n; }

// Each level awaits the one below and adds one: Depth(2) gets 0 from the bottom, then 1, then
// yields 2. No level waits for a frame.
RoutineOf<int> Depth(int n) {
    if (n == 0) {
        const int bottom = 0;
        co_yield bottom;
        // Needed to end the base case; falling through would recurse into Depth(-1) and never
        // stop.
        co_return;
    }
    RoutineOf<int> inner = Depth(n - 1);
    const int below = co_await std::move(inner);
    const int here = below + 1;
    co_yield here;
}

class Host : public MonoBehaviour {
public:
    std::vector<std::string> seen;
    int total = 0;
    bool flag = false;

    Routine ReadNamed(int frames) {
        // Frames are counted from here, so the recorded text, such as "clip!@3", doesn't depend on
        // frames run by earlier tests.
        const int start = Time::frameCount;
        RoutineOf<std::string> load = Named("clip", frames);
        std::string v = co_await std::move(load);
        seen.push_back(v + "@" + std::to_string(Time::frameCount - start));
    }
    Routine ReadNothing() {
        RoutineOf<std::shared_ptr<int>> load = Nothing(2);
        std::shared_ptr<int> v = co_await std::move(load);
        seen.push_back(v ? "value" : "none");
    }
    Routine Sum(int n) {
        for (int i = 1; i <= n; ++i) {
            // Count ends without waiting, so the whole loop runs within one frame.
            RoutineOf<int> c = Count(i);
            total += co_await std::move(c);
        }
    }
    Routine ReadDepth(int n) {
        RoutineOf<int> d = Depth(n);
        total = co_await std::move(d);
    }
    Routine WaitFlag() {
        RoutineOf<std::string> load = Named("never", 1000);
        std::string v = co_await std::move(load);
        // Touches the host's own list, so a resume after the host is destroyed would use freed
        // memory.
        seen.push_back("resumed:" + v);
    }
};

Host* MakeHost() { return GameObject::Create("H")->AddComponent<Host>(); }

}  // namespace

TEST(RoutineOf, AwaitingYieldsTheLastValueInTheFrameTheRoutineEnds) {
    struct Case {
        int frames;
        std::string expected;
    };
    for (const Case& c : {Case{0, "clip!@0"}, Case{3, "clip!@3"}}) {
        Host* h = MakeHost();
        h->StartCoroutine(h->ReadNamed(c.frames));
        // Five steps outlast the longer case, and the recorded frame still shows the exact one on
        // which the value arrived.
        Step(5);
        ASSERT_EQ(h->seen.size(), 1u);
        EXPECT_EQ(h->seen[0], c.expected);
        Destroy(h->gameObject());
        // Destruction is deferred, so this frame removes the host before the next case begins.
        Step();
    }
}

TEST(RoutineOf, ARoutineThatYieldsNothingGivesTheDefault) {
    Host* h = MakeHost();
    h->StartCoroutine(h->ReadNothing());
    Step(3);
    EXPECT_EQ(h->seen, std::vector<std::string>{"none"});
}

TEST(RoutineOf, ManySynchronousAwaitsInOneFrame) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Sum(20000));
    // The sum, 200010000, is complete before any frame is stepped. Both it and the product before
    // halving fit in a 32-bit int.
    EXPECT_EQ(h->total, 20000 * 20001 / 2);
}

TEST(RoutineOf, NestedTypedRoutinesPassTheirValuesUp) {
    Host* h = MakeHost();
    h->StartCoroutine(h->ReadDepth(200));
    EXPECT_EQ(h->total, 200);
}

// For a typed routine started this way, Result tells whether something was yielded and not what:
// Count(7) gives true, Nothing(0) gives false.
TEST(RoutineOf, StartedAsAPlainRoutineItsResultSaysWhetherItYielded) {
    Host* h = MakeHost();
    Coroutine yielded = h->StartCoroutine(Count(7));
    Coroutine silent = h->StartCoroutine(Nothing(0));
    EXPECT_TRUE(yielded.IsDone());
    EXPECT_TRUE(yielded.Result());
    EXPECT_TRUE(silent.IsDone());
    EXPECT_FALSE(silent.Result());
}

TEST(RoutineOf, DestroyingTheOwnerEndsTheAwaiterAndFreesTheValue) {
    Host* h = MakeHost();
    Ref<Host> ref(h);
    h->StartCoroutine(h->WaitFlag());
    // Leaves both the outer routine and the inner one suspended, far short of the inner one's 1000
    // frames, when the owner goes away.
    Step(2);
    Destroy(h->gameObject());
    Step(3);
    EXPECT_FALSE(ref);  // no resume after the owner is gone (ASan checks the frames)
}

// --- combinators -----------------------------------------------------------------

namespace {

class Waiter : public MonoBehaviour {
public:
    int doneAt = -1;  // frame on which the condition turns true (-1: never)
    int endedAt = -1;
    bool result = false;
    std::vector<float> ramp;
    bool stopRamp = false;

    Routine Until(int frames) {
        // The condition compares absolute frame numbers. The check for doneAt >= 0 matters because
        // a frame count is always at least -1, so "never" would otherwise count as already true.
        // The result is true when the condition ended the wait and false when the frames ran out.
        Routine wait = UntilOrFrames([this] { return doneAt >= 0 && Time::frameCount >= doneAt; }, frames);
        result = co_await std::move(wait);
        endedAt = Time::frameCount;
    }
    Routine RampOver(float frames) {
        // The first callback receives the progress, the second is asked whether to stop; a stopped
        // ramp gives false.
        Routine r = Ramp(
            frames, [this](float p) { ramp.push_back(p); }, [this] { return stopRamp; });
        result = co_await std::move(r);
        endedAt = Time::frameCount;
    }
};

}  // namespace

TEST(RoutineCombinators, UntilOrFramesEndsOnTheConditionOrTheCount) {
    struct Case {
        int doneAt;
        int frames;
        int endedAt;
        bool result;
    };
    const Case cases[] = {
        {0, 10, 0, true},  // already true: no frame
        {3, 10, 3, true},  // true on frame 3: resumes there
        {-1, 4, 4, false},  // never: after four frames
        {4, 4, 4, true},  // true just as the count runs out
        {-1, 0, 0, false},  // no frames allowed
    };
    for (const Case& c : cases) {
        Waiter* w = GameObject::Create("W")->AddComponent<Waiter>();
        const int start = Time::frameCount;
        // Turns the case's relative frame into an absolute one and keeps -1 as it is: with start =
        // 12, a doneAt of 3 becomes 15.
        w->doneAt = c.doneAt < 0 ? -1 : start + c.doneAt;
        w->StartCoroutine(w->Until(c.frames));
        Step(12);
        EXPECT_EQ(w->endedAt - start, c.endedAt) << c.doneAt << "/" << c.frames;
        EXPECT_EQ(w->result, c.result) << c.doneAt << "/" << c.frames;
        Destroy(w->gameObject());
        Step();
    }
}

TEST(RoutineCombinators, RampRisesByTheFramesShareAndEndsTheFrameAfterOne) {
    Step();  // a running game: the last frame took 1/60 s
    Waiter* w = GameObject::Create("W")->AddComponent<Waiter>();
    const int start = Time::frameCount;
    w->StartCoroutine(w->RampOver(4.0f));
    Step(10);
    // Zero is reported at the start, then a quarter per frame up to 1 on frame 4; the awaiter
    // resumes on frame 5. Quarters are exact in a float, so plain equality works.
    EXPECT_EQ(w->ramp, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(w->endedAt - start, 5);
    EXPECT_TRUE(w->result);
}

TEST(RoutineCombinators, RampStopsWhenAskedAndWithNoFramesJumpsToTheEnd) {
    Step();
    Waiter* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->RampOver(4.0f));
    Step(2);
    // Set between frames after 0.5 was reported: the ramp ends there, with no further value and no
    // jump to 1.
    w->stopRamp = true;
    Step(3);
    EXPECT_EQ(w->ramp, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_FALSE(w->result);

    Waiter* quick = GameObject::Create("Q")->AddComponent<Waiter>();
    // With no length, the ramp reports only the final 1 and still counts as completed.
    quick->StartCoroutine(quick->RampOver(0.0f));
    Step(3);
    EXPECT_EQ(quick->ramp, std::vector<float>{1.0f});
    EXPECT_TRUE(quick->result);
}
