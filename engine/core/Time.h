#pragma once
// Frame time. The frame loop advances it; the headless driver steps it with a
// fixed delta so that frame counts are exact in tests.
namespace engine {

class Time {
public:
    static inline float deltaTime = 0.0f;  // scaled, seconds of this frame
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;  // scaled seconds since start
    static inline float unscaledTime = 0.0f;
    static inline double realtimeSinceStartup = 0.0;
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 1.0f / 60.0f;
    static inline int frameCount = 0;

    // Advances the clocks by one frame of the given real duration.
    static void Advance(double realSeconds);
    static void Reset();
};

class Application;  // engine/platform owns the rest of the application facts

// Frame pacing, read by the frame loop. Defaults: 60 frames, vertical sync on.
class FramePacing {
public:
    static inline int targetFrameRate = 60;
    static inline int vSyncCount = 1;
    // Seconds one frame should last at the current settings (0: unlimited).
    static double FrameSeconds();
};

}  // namespace engine
