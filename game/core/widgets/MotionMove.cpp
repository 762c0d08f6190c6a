/*
 * Computes the position from framecount on each Update until moveposend is set, then lets
 * CountFrame advance the count or hold it during a pause. EndLeg decides whether a finished leg
 * repeats, turns round or ends the slide. Awake records the start position that later enablings
 * return to, so it has to run before them. SlideAndDisable is a separate coroutine that moves by
 * relative steps and doesn't use framecount.
 */
#include "game/core/widgets/MotionMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/core/widgets/Easing.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/ScreenHandOver.h"

namespace {

engine::Vector3 LocalPosition(const engine::RectTransform* t) {
    return {t->anchoredPosition.x, t->anchoredPosition.y, t->localPosition.z};
}

float Linear(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Eases in and out with zero speed at both ends: from 0 to 100, a quarter of the way through gives
// 15.625 rather than 25.
float Smooth(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * (3 * t * t - 2 * t * t * t);
}

}  // namespace

float AutoMove::LegFrames() const { return MillisecondsToFrames(static_cast<float>(time), calculationFrameRate); }

void AutoMove::Awake() {
    _reverse = reverse;
    if (!noStartMove) {
        moveposend = false;
        initpos = LocalPosition(transform());
        framecount = 0;
    }
    // Runs after initpos is recorded, so the twin's current position never becomes this object's
    // start.
    Inherit();
}

void AutoMove::OnEnable() {
    _reverse = reverse;
    if (!noStartMove) {
        framecount = 0;
        moveposend = false;
        if (!noInitPos) TransformExtension::SetLocalPosition(transform(), initpos.x, initpos.y, initpos.z);
    }
    Inherit();
    if (firstPosIsEndPos) {
        firstPosIsEndPos = false;
        // One past the leg's length, so a running slide finishes its leg on the next step: 30
        // frames give 31. The flag is cleared first, which limits this to one enabling.
        framecount = static_cast<int>(LegFrames()) + 1;
        TransformExtension::SetLocalPosition(transform(), static_cast<float>(endposx), static_cast<float>(endposy),
                                             transform()->localPosition.z);
    }
}

// Takes over the place and frame count of another object's AutoMove, so the motion carries on
// without a jump. The twin is then pointed back at this object, and its next enabling takes over
// in the other direction. Without a twin nothing changes.
void AutoMove::Inherit() {
    engine::GameObject* twinObject = InheritanceObject.get();
    auto* twin = twinObject ? twinObject->GetComponent<AutoMove>() : nullptr;
    if (!twin) return;
    const engine::Vector3 p = LocalPosition(twinObject->transform());
    TransformExtension::SetLocalPosition(transform(), p.x, p.y, p.z);
    twin->InheritanceObject = gameObject();
    framecount = twin->framecount;
}

// Hiding the object halfway through SlideAndDisable abandons that routine, so _disableOnObject is
// not shown.
void AutoMove::OnDisable() { StopAllCoroutines(); }

void AutoMove::Update() {
    if (!moveposend)
        SlideStep();
    else if (endDisable)
        set_enabled(false);
    CountFrame();
}

void AutoMove::CountFrame() {
    // The short pause holds framecount while SlideStep still runs. With delayFrame 3, three calls
    // count and a fourth clears the flag, so the leg's count resumes on the fifth.
    if (isDelaying) {
        if (delayCount < delayFrame) {
            ++delayCount;
        } else {
            delayCount = 0;
            isDelaying = false;
        }
        return;
    }
    // A timing of 0 means no long pause (else every frame would pause).
    if (loopDelayTiming >= 1 && loopDelayCount >= loopDelayTiming) isLoopDelaying = true;
    if (!isLoopDelaying) {
        ++framecount;
        return;
    }
    if (loopDelayFrameCount < loopDelayFrame) {
        ++loopDelayFrameCount;
    } else {
        loopDelayFrameCount = 0;
        loopDelayCount = 0;
        isLoopDelaying = false;
    }
}

void AutoMove::SlideStep() {
    engine::RectTransform* t = transform();
    const float n = LegFrames();
    const float progress = n > 0 ? static_cast<float>(framecount) / n : 1.0f;
    const engine::Vector2 end{static_cast<float>(endposx), static_cast<float>(endposy)};
    const engine::Vector2 from = _reverse ? end : engine::Vector2{initpos.x, initpos.y};
    const engine::Vector2 to = _reverse ? engine::Vector2{initpos.x, initpos.y} : end;
    float x, y;
    if (smoothStep) {
        x = Smooth(from.x, to.x, progress);
        y = Smooth(from.y, to.y, progress);
    } else if (smoothDamp) {
        // A quarter of the leg, in seconds: 1000 ms or 60 frames both give 0.25.
        const float smoothTime = static_cast<float>(time) * 0.25f / (calculationFrameRate ? 60.0f : 1000.0f);
        const float dt = engine::Time::deltaTime;
        x = SmoothDamp(t->anchoredPosition.x, to.x, xVelocity, smoothTime, dt);
        y = SmoothDamp(t->anchoredPosition.y, to.y, yVelocity, smoothTime, dt);
    } else {
        x = Linear(from.x, to.x, progress);
        y = Linear(from.y, to.y, progress);
    }
    TransformExtension::SetLocalPosition(t, x, y, t->localPosition.z);
    // The end is tested after moving, so a 30-frame leg takes steps 0 to 30. EndLeg then sets the
    // exact target, which a damped slide may not have reached.
    if (static_cast<float>(framecount) >= n) EndLeg();
}

void AutoMove::EndLeg() {
    engine::RectTransform* t = transform();
    const engine::Vector2 to = _reverse ? engine::Vector2{initpos.x, initpos.y}
                                        : engine::Vector2{static_cast<float>(endposx), static_cast<float>(endposy)};
    TransformExtension::SetLocalPosition(t, to.x, to.y, t->localPosition.z);
    if (reverseloop && loop) return;  // stays at the leg's end; the slide never ends
    if (reverseloop || loop) {
        if (loop || _reverse) isDelaying = true;  // the back-and-forth pauses after backward legs only
        if (reverseloop) _reverse = !_reverse;
        ++loopDelayCount;
        framecount = smoothStep ? 1 : 0;
        return;
    }
    moveposend = true;
}

void AutoMove::StartAutoMove(engine::Vector3 vec) {
    TransformExtension::SetLocalPosition(transform(), vec.x, vec.y, vec.z);
    initpos = vec;
    framecount = 0;
    moveposend = false;
}

void AutoMove::AutoMoveDisable(int _endposx, int _endposy, int _time) {
    StartCoroutine(SlideAndDisable(_endposx, _endposy, _time));
}

engine::Routine AutoMove::SlideAndDisable(int x, int y, int ms) {
    const float n = MillisecondsToFrames(static_cast<float>(ms), calculationFrameRate);
    engine::RectTransform* t = transform();
    // The step is fixed once from the current position: 0 to 90 over 30 frames adds 3 each time. A
    // length of 0 skips the loop and jumps straight to the target.
    const float stepX = n > 0 ? (static_cast<float>(x) - t->anchoredPosition.x) / n : 0.0f;
    const float stepY = n > 0 ? (static_cast<float>(y) - t->anchoredPosition.y) / n : 0.0f;
    for (int i = 0; static_cast<float>(i) < n; ++i) {
        TransformExtension::AddLocalPosition(transform(), stepX, stepY, 0);
        co_await engine::NextFrame{};
    }
    // Setting the target outright removes the rounding error the added steps have gathered.
    TransformExtension::SetLocalPosition(transform(), static_cast<float>(x), static_cast<float>(y),
                                         transform()->localPosition.z);
    // Switching the own object off ends this routine: it is the last step.
    if (engine::GameObject* next = _disableOnObject.get()) next->SetActive(true);
    gameObject()->SetActive(false);
}
