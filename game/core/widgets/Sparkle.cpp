/*
 * Plays frame-counted sparkle effects through coroutines. The curve functions turn a frame number
 * into a value and keep no state, and Play feeds one of them to an object frame by frame. The two
 * animation classes restart their curves when enabled. The particle class instead runs Spawn once
 * from Start, and each particle it creates gets its own Rise routine.
 */
#include "game/core/widgets/Sparkle.h"

#include "engine/ui/Graphic.h"

namespace sparkle {

// Two half turns at different speeds: 16 frames at 11.25 degrees, then 34 at about 5.29. Frame 16
// gives -168.75, frame 17 is set to exactly -180, and frame 51 ends on -360 without rounding
// drift.
float Kira01Turn(int f) {
    if (f <= 1) return 0;
    if (f <= 16) return -11.25f * static_cast<float>(f - 1);
    if (f == 17) return -180;
    if (f <= 50) return -180 - 5.2941175f * static_cast<float>(f - 17);
    return -360;
}

// Climbs 100 units in 15 frames, then 200 more in 55. Frame 15 gives about -6.67, frame 16 gives 0
// and frame 71 gives 200.
float Kira01Rise(int f) {
    if (f <= 1) return -100;
    if (f <= 15) return -100 + 6.6666665f * static_cast<float>(f - 1);
    if (f == 16) return 0;
    if (f <= 70) return 3.6363637f * static_cast<float>(f - 16);
    return 200;
}

float Kira01Alpha(int f) {
    if (f <= 1) return 0;
    if (f <= 10) return 0.1f * static_cast<float>(f - 1);
    if (f <= 46) return 1;
    if (f <= 50) return 1 - 0.2f * static_cast<float>(f - 46);
    return 0;
}

// The first leg whose last frame is not below f supplies the value, so the legs must stay in
// ascending order. Frame 22 falls in the leg ending at 25 and gives 1 - 3 * 0.0586, about 0.82.
// Frames past 50 match no leg and give 0.
float Kira02Alpha(int f) {
    struct Leg {
        int last;
        float (*value)(int);
    };
    static constexpr Leg legs[] = {
        {1, [](int) { return 0.0f; }},   {10, [](int g) { return 0.1f * static_cast<float>(g - 1); }},
        {19, [](int) { return 1.0f; }},  {25, [](int g) { return 1 - 0.058571428f * static_cast<float>(g - 19); }},
        {26, [](int) { return 0.59f; }}, {32, [](int g) { return 0.59f + 0.058571428f * static_cast<float>(g - 26); }},
        {41, [](int) { return 1.0f; }},  {50, [](int g) { return 1 - 0.1f * static_cast<float>(g - 41); }},
    };
    for (const Leg& leg : legs)
        if (f <= leg.last) return leg.value(f);
    return 0;
}

}  // namespace sparkle

namespace {

using Curve = float (*)(int);

// Replaces the whole colour, so a tint set on the image becomes white.
void SetAlpha(engine::GameObject* go, float a) {
    if (auto* image = go->GetComponent<engine::Image>()) image->color = {1, 1, 1, a};
}

// Runs `apply` with each frame's value of the curve, one frame per step.
engine::Routine Play(engine::Ref<engine::GameObject> go, Curve curve, int frames,
                     void (*apply)(engine::GameObject*, float)) {
    for (int f = 1; f <= frames; ++f) {
        // The object can be destroyed during a wait, so it is tested again on each step.
        if (!go) co_return;
        apply(go.get(), curve(f));
        // No wait follows the last frame; the routine ends there and its final value stays on the
        // object.
        if (f < frames) co_await engine::NextFrame{};
    }
}

}  // namespace

// Routines left from an earlier enable would write the same properties as the new ones, so they
// are stopped first.
void kirakira01Animation::OnEnable() {
    StopAllCoroutines();
    StartCoroutine(Play(gameObject(), sparkle::Kira01Turn, sparkle::kKira01TurnFrames,
                        [](engine::GameObject* go, float v) { go->transform()->localRotationZ = v; }));
    StartCoroutine(Play(gameObject(), sparkle::Kira01Rise, sparkle::kKira01RiseFrames,
                        [](engine::GameObject* go, float v) { go->transform()->anchoredPosition.y = v; }));
    StartCoroutine(Play(gameObject(), sparkle::Kira01Alpha, sparkle::kKira01AlphaFrames, SetAlpha));
}

void kirakira02Animation::OnEnable() {
    StopAllCoroutines();
    StartCoroutine(Play(gameObject(), sparkle::Kira02Alpha, sparkle::kKira02Frames, SetAlpha));
}

namespace {

engine::Routine Rise(engine::Ref<engine::GameObject> particle, float x, float y, float step, float scale) {
    if (!particle) co_return;
    particle->transform()->anchoredPosition = {x, y};
    particle->transform()->localScale = {scale, scale, 1};
    // Switched on after position and scale are set, so it does not appear with the template's
    // values.
    particle->SetActive(true);
    while (particle) {
        particle->transform()->anchoredPosition.y += step;
        co_await engine::NextFrame{};
    }
}

}  // namespace

void kirakira02Particle::Start() { StartCoroutine(Spawn()); }

engine::Routine kirakira02Particle::Spawn() {
    for (int count = 0; count <= 21; ++count) {
        // Counts 0, 6, 12 and 18 pass, which spaces the four particles six frames apart.
        if (count % 6 == 0 && count <= 18 && Obj.size() >= 2) {
            // The draws come before the template is tested, so an empty slot uses up as many of
            // them as a filled one.
            std::mt19937& r = rng;
            const int index = std::uniform_int_distribution<int>(0, 1)(r);
            const float x = std::uniform_real_distribution<float>(-80, 80)(r);
            const float y = std::uniform_real_distribution<float>(-80, 80)(r);
            const float step = std::uniform_real_distribution<float>(0.5f, 1.5f)(r);
            const float scale = std::uniform_real_distribution<float>(0.2f, 0.5f)(r);
            if (const engine::Template* templ = Obj[static_cast<size_t>(index)]) {
                engine::GameObject* p = engine::Instantiate(*templ, targetLayer ? targetLayer->transform() : nullptr);
                p->transform()->localRotationZ = transform()->localRotationZ;
                // Runs until the particle goes with its parent.
                StartCoroutine(Rise(p, x, y, step, scale));
            }
        }
        co_await engine::NextFrame{};
    }
}
