/*
 * Turns and scales objects by a constant step per frame. Begin stores the start value, resets the
 * count and derives the step; Update adds it and finally sets the exact end value. Awake captures
 * the start from the transform, and OnEnable replays the motion from that stored start, so Awake
 * has to come first. The explicit start methods work even where the automatic start is switched
 * off.
 */
#include "game/core/widgets/MotionTurnScale.h"

#include <cmath>

#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/ScreenHandOver.h"

namespace {

// Angles read as the editor shows them, in 0 ... 360.
float Normalised(float degrees) {
    // fmod keeps the sign of its input, so -390 gives -30, which the next line turns into 330.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Splits the way from start to end into equal steps; with no frames to spread it over, the whole
// difference becomes one step.
engine::Vector3 PerFrame(engine::Vector3 from, engine::Vector3 to, float frames, bool turn) {
    auto step = [&](float s, float e) {
        const float d = turn ? AutoAngle::ShortestTurn(s, e) : e - s;
        return frames > 0 ? d / frames : d;
    };
    return {step(from.x, to.x), step(from.y, to.y), step(from.z, to.z)};
}

}  // namespace

// --- turning ---------------------------------------------------------------------------------------

float AutoAngle::ShortestTurn(float s, float e) {
    // From 350 to 10 the difference of -340 becomes +20, and from 10 to 350 it becomes -20. Only
    // one full turn is corrected, so angles further apart than 540 degrees still give more than
    // half a turn.
    float d = e - s;
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The transform holds only the z turn, so x and y are kept in xy_ to let the three angles be read
// back together.
engine::Vector3 AutoAngle::Angles() const { return {xy_.x, xy_.y, transform()->localRotationZ}; }

void AutoAngle::SetAngles(engine::Vector3 v) {
    xy_ = {v.x, v.y, 0};
    TransformExtension::SetLocalEulerAnglesZ(transform(), v.z);
}

void AutoAngle::Begin(engine::Vector3 from) {
    changeangleend = false;
    initangle = from;
    framecount = 0;
    const float frames = MillisecondsToFrames(static_cast<float>(time), calculationFrameRate);
    addangle = PerFrame(initangle, {endanglex, endangley, endanglez}, frames, true);
}

void AutoAngle::Awake() {
    if (noStartAngle) return;
    const engine::Vector3 now = Angles();
    Begin({Normalised(now.x), Normalised(now.y), Normalised(now.z)});
}

void AutoAngle::OnEnable() {
    if (noStartAngle) return;
    SetAngles(initangle);
    Begin(initangle);
}

void AutoAngle::StartAutoAngle(engine::Vector3 vec) {
    SetAngles(vec);
    Begin(vec);
}

void AutoAngle::Update() {
    if (changeangleend) return;
    const float frames = MillisecondsToFrames(static_cast<float>(time), calculationFrameRate);
    // The first update leaves the start angle showing; steps are added from the second on.
    if (framecount > 0) {
        xy_.x += addangle.x;
        xy_.y += addangle.y;
        TransformExtension::AddEulerAngles(transform(), addangle.x, addangle.y, addangle.z);
    }
    // With 30 frames, counts 1 to 30 add the full turn. Count 31 adds one step more, which the
    // exact end angles replace within the same update.
    if (static_cast<float>(framecount) > frames) {
        xy_ = {endanglex, endangley, 0};
        TransformExtension::SetEulerAngles(transform(), endanglex, endangley, endanglez);
        changeangleend = true;
    }
    ++framecount;
}

// --- scaling ---------------------------------------------------------------------------------------

void AutoScale::Begin(engine::Vector3 from) {
    changescaleend = false;
    initscale = from;
    framecount = 0;
    const float frames = MillisecondsToFrames(static_cast<float>(time), calculationFrameRate);
    addscale = PerFrame(initscale, {endscalex, endscaley, endscalez}, frames, false);
    addscale.z = 0;  // z is left as it is
}

void AutoScale::Awake() {
    if (!noStartScale) Begin(transform()->localScale);
}

// Each showing restarts from the stored scale, not from wherever the last run stopped.
void AutoScale::OnEnable() {
    if (noStartScale) return;
    TransformExtension::SetLocalScaleX(transform(), initscale.x);
    TransformExtension::SetLocalScaleY(transform(), initscale.y);
    Begin(initscale);
}

void AutoScale::StartAutoScale(engine::Vector3 vec) {
    TransformExtension::SetLocalScaleX(transform(), vec.x);
    TransformExtension::SetLocalScaleY(transform(), vec.y);
    Begin(vec);
}

void AutoScale::Update() {
    if (changescaleend) return;
    const float frames = MillisecondsToFrames(static_cast<float>(time), calculationFrameRate);
    if (framecount > 0) TransformExtension::AddLocalScale(transform(), addscale.x, addscale.y, 0);
    // Same count as for turning: from 1 to 2 over 20 frames adds 0.05 at a time, and count 21 sets
    // exactly 2, dropping the extra step and any rounding.
    if (static_cast<float>(framecount) > frames) {
        TransformExtension::SetLocalScaleX(transform(), endscalex);
        TransformExtension::SetLocalScaleY(transform(), endscaley);
        changescaleend = true;
    }
    ++framecount;
}
