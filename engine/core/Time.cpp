/*
 * Steps the frame clocks by one real duration, with timeScale affecting only deltaTime and time,
 * and derives the frame length from the target rate.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(double realSeconds) {
    unscaledDeltaTime = static_cast<float>(realSeconds);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    realtimeSinceStartup += realSeconds;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0.0f;
    realtimeSinceStartup = 0.0;
    timeScale = 1.0f;
    frameCount = 0;
}

double FramePacing::FrameSeconds() {
    // Rates outside 1 to 999 mean unlimited; 60 gives about 0.0167.
    if (targetFrameRate <= 0 || targetFrameRate >= 1000) return 0.0;
    return 1.0 / targetFrameRate;
}

}  // namespace engine
