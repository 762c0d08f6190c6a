/*
 * Small components driven by their enabling or by per-frame updates. The sound, sprite and movie
 * ones act once per showing, AutoDisable counts frames until it hides its object, and the two
 * screen followers re-read rectangles as the game runs, so a changed size is picked up without a
 * notification.
 */
#include "game/core/widgets/MotionOnEnable.h"

#include <random>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/ScreenHandOver.h"

// --- switching off after a time -------------------------------------------------------------------

void AutoDisable::Arm() {
    // Unlike the other no-start settings, this one starts the countdown.
    if (!noStartDisable) return;
    framecount = 0;
    countstart = true;
}

// A call during a running countdown is ignored, so repeated calls can't postpone the hiding.
void AutoDisable::StartDisable() {
    if (countstart) return;
    countstart = true;
    framecount = 0;
}

void AutoDisable::Update() {
    // Tested before counting: if the time comes to 30 frames, the 31st update of the countdown
    // hides the object.
    if (static_cast<float>(framecount) >= MillisecondsToFrames(static_cast<float>(time)))
        gameObject()->SetActive(false);
    if (countstart) ++framecount;
}

// --- sound and picture on showing ----------------------------------------------------------------------

void AutoOnEnablePlaySound::OnEnable() {
    // Ends a Play routine left from an earlier showing, so that only one is running.
    StopAllCoroutines();
    StartCoroutine(Play(audioFileName));
}

engine::Routine AutoOnEnablePlaySound::Play(std::string name) {
    engine::Routine play = SoundService::Get().PlaySE(std::move(name), kChannel);
    co_await std::move(play);
}

void AutoOnEnablePlaySound::OnDisable() {
    // The component's own routines cannot start while it goes away.
    engine::RoutineScheduler::Start(SoundService::Get().StopSE(kChannel, 0), nullptr);
}

namespace {
// One generator, seeded on first use and shared by the components that pick here.
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
}  // namespace

void AutoOnEnableChangeSprite::OnEnable() {
    auto* image = GetComponent<engine::Image>();
    if (!image || sprites.empty()) return;
    // Both bounds are inclusive, hence size() - 1; the empty list has to be turned away first, as
    // 0 - 1 would wrap to a huge index.
    const auto pick = std::uniform_int_distribution<size_t>(0, sprites.size() - 1)(Rng());
    image->sprite = sprites[pick];
    image->SetNativeSize();
    // An empty entry in the list hides the picture, and a later pick with a sprite shows it again.
    image->set_enabled(image->sprite != nullptr);
}

void AutoMovieDisable::OnEnable() {
    if (CommonUI* page = commonui.get()) page->AutoMovieDisable();
}

// --- following the screen ---------------------------------------------------------------------------

void AutoDisplaySetRectTransformWH::Follow() {
    engine::GameObject* source = canvas.get();
    if (!source) return;
    const engine::Rect want = source->transform()->rect();
    const engine::Rect have = transform()->rect();
    // Runs every frame, so an unchanged size returns before the transform is marked changed.
    if (want.width == have.width && want.height == have.height) return;
    transform()->sizeDelta = {want.width, want.height};
    transform()->MarkChanged();
}

// A 2400 x 1080 rectangle with a 1920 x 1080 reference gives 2.222 x 0.5625 = 1.25; equal aspects
// give 1. A missing scaler or a zero divisor also gives 1.
float AutoScreenMatch::Scale() const {
    const engine::Rect r = transform()->rect();
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler || h == 0 || scaler->referenceResolution.x == 0) return 1.0f;
    return (static_cast<float>(w) / static_cast<float>(h)) *
           (scaler->referenceResolution.y / scaler->referenceResolution.x);
}

void AutoScreenMatch::Apply() {
    const float s = Scale();
    for (auto& ref : targetObjects)
        if (engine::GameObject* target = ref.get()) {
            TransformExtension::SetLocalScaleX(target->transform(), s);
            TransformExtension::SetLocalScaleY(target->transform(), s);
        }
}
