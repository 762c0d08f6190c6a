#pragma once
// Scheduler record of one started routine (engine-internal).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

struct RoutineState {
    enum class Wait { None, NextFrame, Seconds, Realtime, EndOfFrame, Until, While, Operation, Child };

    std::coroutine_handle<> handle;
    const MonoBehaviour* owner = nullptr;
    std::weak_ptr<RoutineState> self;

    Wait wait = Wait::None;
    int sinceFrame = 0;
    int endOfFrameTarget = 0;
    double until = 0;
    std::function<bool()> condition;
    AsyncOp op;
    std::shared_ptr<RoutineState> child;  // the routine this one waits for
    bool childOwned = false;  // nested co_await: the child dies with us
    bool childEnded = false;  // the awaited routine was stopped
    std::vector<std::weak_ptr<RoutineState>> waiters;

    bool running = false;
    bool done = false;
    bool killed = false;
    bool result = false;
    std::shared_ptr<void> value;  // what a typed routine yielded
};

}  // namespace engine
