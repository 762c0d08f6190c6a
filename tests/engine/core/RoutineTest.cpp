/*
 * Checks on which frame each kind of wait resumes, how a routine's yielded bool reaches its
 * awaiter, and what ends a routine early. The routines on Runner write labelled frame numbers, and
 * the tests start them, step frames through the test driver and look the labels up. Starting a
 * routine runs its body at once up to the first real wait, so some marks exist before any step.
 * Expected frames are absolute, so the tests rely on the frame count being 0 when they start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "testing/driver/TestDriver.h"

using namespace engine;

namespace {

// Records the frame on which each step of a routine ran.
class Runner : public MonoBehaviour {
public:
    std::vector<std::pair<std::string, int>> marks;
    void Mark(const std::string& what) { marks.push_back({what, Time::frameCount}); }

    // Leaves n + 1 marks: "start" in the call that starts it, then one "frame" after each wait.
    // The yielded true becomes the routine's result.
    Routine Frames(int n) {
        Mark("start");
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            Mark("frame");
        }
        co_yield true;
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds{s};
        Mark("seconds");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        Mark("realtime");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Mark("end");
    }
    // Reads the caller's variable through the pointer at each check, so that variable must outlive
    // the wait.
    Routine Until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        Mark("until");
    }
    Routine Operation(AsyncOp op) {
        co_await op;
        Mark("op");
    }
    Routine Child(bool value, int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        Mark("child-end");
        co_yield value;
    }
    Routine Parent(bool value, int frames) {
        // The child's yielded value becomes the value of the await, and the parent yields it again
        // for its own handle.
        bool got = co_await Child(value, frames);
        Mark(got ? "parent-true" : "parent-false");
        co_yield got;
    }
    // Only the innermost level waits for a frame; the levels above just pass its result up.
    Routine Deep(int depth) {
        if (depth == 0) {
            co_await NextFrame{};
            co_yield true;
            // Without this the base case would carry on into Deep(-1) and recurse without end.
            co_return;
        }
        bool r = co_await Deep(depth - 1);
        co_yield r;
    }
    Routine ManySync(int n, int* count) {
        for (int i = 0; i < n; ++i) {
            bool r = co_await Immediate();
            if (r) ++*count;
        }
        co_yield true;
    }
    Routine Immediate() {
        co_yield true;
        co_return;
    }
    Routine Throws() {
        // Puts the throw inside a later frame step instead of inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // Has no exit of its own, so it ends only when something outside stops it.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            Mark("tick");
        }
    }
    // Awaits a routine that was started separately. The value is false if that routine is stopped
    // before it finishes.
    Routine AwaitHandle(Coroutine c) {
        bool r = co_await c;
        Mark(r ? "handle-true" : "handle-false");
    }
};

Runner* MakeRunner() { return GameObject::Create("R")->AddComponent<Runner>(); }

// Returns the first match, so a repeated mark such as "frame" gives its earliest frame; -1 means
// the step was never reached.
int FrameOf(const Runner* r, const std::string& what) {
    for (auto& m : r->marks)
        if (m.first == what) return m.second;
    return -1;
}

}  // namespace

TEST(Routine, StartRunsToFirstSuspension) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Frames(2));
    ASSERT_EQ(r->marks.size(), 1u);
    EXPECT_EQ(r->marks[0].second, 0);
}

TEST(Routine, ResumeFramesForEachWait) {
    struct Case {
        std::string mark;
        int expectedFrame;
    };
    auto* r = MakeRunner();
    bool flag = false;
    auto op = std::make_shared<AsyncOperation>();
    r->StartCoroutine(r->Frames(1));
    // Six frames of 1/60 s add up to 0.1 s.
    r->StartCoroutine(r->Seconds(0.1f));  // 6 frames at 1/60 s
    r->StartCoroutine(r->Realtime(0.05f));  // 3 frames
    r->StartCoroutine(r->EndOfFrame());  // the end of the first frame
    r->StartCoroutine(r->Until(&flag));
    r->StartCoroutine(r->Operation(op));
    for (int f = 1; f <= 10; ++f) {
        // f is the frame about to run, so a change made here is seen by that same frame: "until"
        // lands on 4 and "op" on 5.
        if (f == 4) flag = true;
        if (f == 5) op->SetDone();
        velq::testing::TestDriver().Step();
    }
    for (const Case& c :
         std::vector<Case>{{"frame", 1}, {"seconds", 6}, {"realtime", 4}, {"end", 1}, {"until", 4}, {"op", 5}})
        EXPECT_EQ(FrameOf(r, c.mark), c.expectedFrame) << c.mark;
}

TEST(Routine, ConditionAlreadyTrueDoesNotSuspend) {
    auto* r = MakeRunner();
    bool flag = true;
    r->StartCoroutine(r->Until(&flag));
    // The condition is tested before suspending, so the mark is made within StartCoroutine, on
    // frame 0.
    EXPECT_EQ(FrameOf(r, "until"), 0);
}

TEST(Routine, NestedRoutineResultAndResumeFrame) {
    auto* r = MakeRunner();
    Coroutine c = r->StartCoroutine(r->Parent(true, 2));
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(c.IsRunning());
    velq::testing::TestDriver().Step();
    EXPECT_EQ(FrameOf(r, "child-end"), 2);
    EXPECT_EQ(FrameOf(r, "parent-true"), 2);  // in the frame the child ends
    EXPECT_TRUE(c.IsDone());
    EXPECT_TRUE(c.Result());
}

TEST(Routine, FalseResultIsReadable) {
    auto* r = MakeRunner();
    Coroutine c = r->StartCoroutine(r->Parent(false, 0));
    // With zero frames both levels finish inside StartCoroutine. Checking IsDone first shows that
    // the false below is a yielded result and not a routine still running.
    EXPECT_TRUE(c.IsDone());
    EXPECT_FALSE(c.Result());
    EXPECT_EQ(FrameOf(r, "parent-false"), 0);
}

TEST(Routine, DeepNestingResolvesInOneFrame) {
    auto* r = MakeRunner();
    Coroutine c = r->StartCoroutine(r->Deep(200));
    // One frame wakes the bottom level, and all 200 levels above it finish in that same frame.
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(c.Result());
}

TEST(Routine, ThousandsOfSynchronousStepsInOneCall) {
    auto* r = MakeRunner();
    int count = 0;
    Coroutine c = r->StartCoroutine(r->ManySync(200000, &count));
    // All 200000 awaits complete before any frame is stepped, so an await that finishes at once
    // must not cost a frame.
    EXPECT_EQ(count, 200000);
    EXPECT_TRUE(c.Result());
}

TEST(Routine, AwaitingAStartedRoutineHandle) {
    auto* r = MakeRunner();
    Coroutine child = r->StartCoroutine(r->Child(true, 3));
    // The child is already running and has its own schedule; the awaiter resumes on frame 3, when
    // the child ends.
    r->StartCoroutine(r->AwaitHandle(child));
    velq::testing::TestDriver().Step(3);
    EXPECT_EQ(FrameOf(r, "handle-true"), 3);
}

TEST(Routine, StoppedWhenObjectDeactivatedNotWhenDisabled) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    velq::testing::TestDriver().Step();
    r->set_enabled(false);
    velq::testing::TestDriver().Step();
    // One tick from before the switch and one from after it.
    EXPECT_EQ(r->marks.size(), 2u);  // switching the behaviour off keeps its routines
    r->gameObject()->SetActive(false);
    // Deactivating the object drops the routine immediately, with no frame needed, so the tick
    // count stays at 2.
    EXPECT_EQ(r->RunningCoroutineCount(), 0u);
    velq::testing::TestDriver().Step();
    EXPECT_EQ(r->marks.size(), 2u);
}

TEST(Routine, StoppedWhenDestroyed) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    Destroy(r->gameObject());
    velq::testing::TestDriver().Step();
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    velq::testing::TestDriver().Step();  // nothing runs on freed memory (ASan checks this)
}

TEST(Routine, StopAllEndsNestedChildrenToo) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Parent(true, 5));
    // The awaited child counts as a running routine of its own, so both must disappear when the
    // owner stops everything.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 2u);
    r->StopAllCoroutines();
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    velq::testing::TestDriver().Step(6);
    EXPECT_EQ(FrameOf(r, "child-end"), -1);
}

TEST(Routine, StoppingAnAwaitedHandleResumesTheAwaiterWithFalse) {
    auto* r = MakeRunner();
    Coroutine child = r->StartCoroutine(r->Child(true, 10));
    r->StartCoroutine(r->AwaitHandle(child));
    velq::testing::TestDriver().Step();
    // The stop falls between frames 1 and 2, and the awaiter gets its false on frame 2 instead of
    // waiting for the child's tenth frame.
    r->StopCoroutine(child);
    velq::testing::TestDriver().Step();
    EXPECT_EQ(FrameOf(r, "handle-false"), 2);
}

TEST(Routine, AnExceptionStopsOnlyThatRoutine) {
    Log::SetQuiet(true);
    auto* r = MakeRunner();
    Coroutine bad = r->StartCoroutine(r->Throws());
    Coroutine good = r->StartCoroutine(r->Frames(3));
    velq::testing::TestDriver().Step(3);
    // The exception ends the routine on its first resumed frame with a false result and its text
    // goes to the log, while the other routine runs through all three frames.
    EXPECT_TRUE(bad.IsDone());
    EXPECT_FALSE(bad.Result());
    EXPECT_TRUE(good.Result());
    EXPECT_TRUE(Log::Contains("boom"));
}
