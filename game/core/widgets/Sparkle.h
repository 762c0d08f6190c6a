#pragma once
// Sparkle decorations stepped per frame (their length follows the frame rate):
// one that turns, rises and fades; one that fades in, dips and fades out; a
// burst of four rising particles.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

// The values at frame 1, 2, ... of each curve (frame 1 is the routine's first).
namespace sparkle {
float Kira01Turn(int frame);  // frames 1..51
float Kira01Rise(int frame);  // frames 1..71
float Kira01Alpha(int frame);  // frames 1..51
float Kira02Alpha(int frame);  // frames 1..51
inline constexpr int kKira01TurnFrames = 51, kKira01RiseFrames = 71, kKira01AlphaFrames = 51, kKira02Frames = 51;
}  // namespace sparkle

class kirakira01Animation : public engine::MonoBehaviour {
protected:
    void OnEnable() override;
};

class kirakira02Animation : public engine::MonoBehaviour {
protected:
    void OnEnable() override;
};

class kirakira02Particle : public engine::MonoBehaviour {
public:
    std::vector<const engine::Template*> Obj;  // the first two are used
    engine::Ref<engine::GameObject> targetLayer;
    // The draws, in order: template, x, y, rise step, scale, from one
    // generator for the process; a test seeds it to repeat a burst.
    static void Seed(std::uint32_t seed) { rng.seed(seed); }

protected:
    void Start() override;

private:
    engine::Routine Spawn();
    static inline std::mt19937 rng{std::random_device{}()};
};
