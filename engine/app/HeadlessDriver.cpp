#include "engine/app/HeadlessDriver.h"

#include <cmath>

#include "engine/core/FrameLoop.h"

namespace engine {

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) FrameLoop::Step(frameSeconds_);
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        FrameLoop::Step(frameSeconds_);
    }
    return cond();
}

void HeadlessDriver::StepSeconds(double seconds) {
    Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9)));
}

}  // namespace engine
