/*
 * Animates a canvas group's alpha. The pulse advances by a fixed step per Update, so its pace
 * follows the frame rate, while the fade is a coroutine timed by the real clock. CanvasGroupOf
 * supplies the group where none is at hand.
 */
#include "game/investigation/ADVAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

engine::CanvasGroup* CanvasGroupOf(engine::GameObject* obj) {
    auto* group = obj->GetComponent<engine::CanvasGroup>();
    return group ? group : obj->AddComponent<engine::CanvasGroup>();
}

void ADVAnimationBlink::Start() { canvasGroup = CanvasGroupOf(gameObject()); }

void ADVAnimationBlink::Update() {
    radius += blinkSpeed;
    // Maps the sine from -1..1 to 0..1, so radius 0 gives 0.5. At 0.03 per frame a full pulse
    // takes about 209 frames.
    alpha = (std::sin(radius) + 1) * 0.5f;
    if (canvasGroup) canvasGroup->alpha = alpha * MaxAlpha;
}

void ADVAnimationFade::Start() {
    if (isAutoStart) FadeOut(canvasGroup.get(), interval, intervalStart, isAutoDestroy, nullptr);
}

void ADVAnimationFade::FadeOut(engine::CanvasGroup* group, float seconds, float delay, bool autoDestroy,
                               std::function<void()> action) {
    StartCoroutine(FadeOutStart(group, seconds, delay, autoDestroy, std::move(action)));
}

engine::Routine ADVAnimationFade::FadeOutStart(engine::Ref<engine::CanvasGroup> group, float seconds, float delay,
                                               bool autoDestroy, std::function<void()> action) {
    if (!group) group = CanvasGroupOf(gameObject());
    if (delay != 0) co_await engine::WaitForSeconds{delay};
    // Real time, as the fade is meant to last the same whatever the frame rate.
    const double duration = static_cast<double>(seconds) * 1000.0;
    const double start = engine::Time::realtimeSinceStartup;
    while (true) {
        const double elapsed = (engine::Time::realtimeSinceStartup - start) * 1000.0;
        // With 0.5 seconds, 125 ms in gives 0.75. A zero duration skips the division and goes
        // straight to 0.
        if (group) group->alpha = static_cast<float>(duration > 0 ? std::max(1.0 - elapsed / duration, 0.0) : 0.0);
        co_await engine::NextFrame{};
        if ((engine::Time::realtimeSinceStartup - start) * 1000.0 >= duration) break;
    }
    // Runs before the destroy, so the action still finds the object in place.
    if (action) action();
    if (autoDestroy && group) engine::Destroy(group->gameObject());
}
