/*
 * Registers hooks that append to a local list, steps the frame loop and compares the list, so both
 * order and missing calls show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"

using namespace engine;

TEST(FrameLoop, HooksRunByPhaseThenOrderThenRegistration) {
    std::vector<std::string> ran;
    FrameLoop::AddHook(FramePhase::Render, [&] { ran.push_back("render"); });
    FrameLoop::AddHook(
        FramePhase::BeginFrame, [&] { ran.push_back("begin+5"); }, 5);
    // Registered between the two hooks of order 5, yet its -1 puts it ahead of both; the equal
    // pair keeps its registration order.
    FrameLoop::AddHook(
        FramePhase::BeginFrame, [&] { ran.push_back("begin-1"); }, -1);
    FrameLoop::AddHook(
        FramePhase::BeginFrame, [&] { ran.push_back("begin+5b"); }, 5);
    FrameLoop::AddHook(FramePhase::EndOfFrame, [&] { ran.push_back("end"); });
    FrameLoop::Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"begin-1", "begin+5", "begin+5b", "render", "end"}));
}

TEST(FrameLoop, AHookRemovedDuringItsPhaseDoesNotRun) {
    std::vector<std::string> ran;
    size_t second = 0;
    size_t first = 0;
    // Both ids are captured by reference, since they are assigned only when AddHook returns,
    // before any Step.
    first = FrameLoop::AddHook(FramePhase::BeginFrame, [&] {
        ran.push_back("first");
        FrameLoop::RemoveHook(first);
        FrameLoop::RemoveHook(second);
    });
    second = FrameLoop::AddHook(FramePhase::BeginFrame, [&] { ran.push_back("second"); });
    FrameLoop::Step();
    FrameLoop::Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}
