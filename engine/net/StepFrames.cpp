/*
 * Runs frames on the calling thread until a condition holds or the steady clock passes the
 * deadline; the condition is tested first, so one already true succeeds without a frame, even with
 * a zero timeout.
 */
#include "engine/net/StepFrames.h"

#include <chrono>
#include <thread>

#include "engine/core/FrameLoop.h"

namespace engine {

bool StepFramesUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        FrameLoop::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool StepFramesUntilDone(const AsyncOp& op, double timeoutSeconds) {
    return StepFramesUntil([&op] { return !op || op->isDone; }, timeoutSeconds);
}

}  // namespace engine
