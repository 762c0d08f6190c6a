#pragma once
// The frame, in the order the engine promises:
//   BeginFrame hooks (input, web pumps, async operations)
//   FixedUpdate, Start (components not yet started), Update
//   routines waiting on frames, time, conditions and operations
//   LateUpdate, Render hooks, routines waiting for the end of the frame
//   EndOfFrame hooks, then objects destroyed during the frame are removed.
#include <cstddef>
#include <functional>

namespace engine {

enum class FramePhase { BeginFrame, AfterUpdate, LateUpdate, Render, EndOfFrame };

class FrameLoop {
public:
    // Hooks of one phase run by ascending order, then by registration.
    static size_t AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveHook(size_t id);
    // A hook of an engine service (input feed, web pump, ...): it stays
    // through ResetHooks, which the world reset between tests calls.
    static size_t AddServiceHook(FramePhase phase, std::function<void()> fn, int order = 0);
    static void ResetHooks();

    // Runs one frame that lasted realSeconds.
    static void Step(double realSeconds);
    // Runs one frame of the pacing's length (1/60 s by default).
    static void Step();
};

}  // namespace engine
