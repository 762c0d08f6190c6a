#pragma once
// Drives frames without a display for tests and headless runs: a fixed
// frame length, so frame counts and times are exact.
#include <functional>

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}

    void SetFrameSeconds(double s) { frameSeconds_ = s; }
    double frameSeconds() const { return frameSeconds_; }

    void Step(int frames = 1);
    // Steps until cond() holds (checked before each frame); false when it
    // still fails after maxFrames.
    bool StepUntil(const std::function<bool()>& cond, int maxFrames);
    // Steps for the given seconds of frame time.
    void StepSeconds(double seconds);

private:
    double frameSeconds_;
};

}  // namespace engine
