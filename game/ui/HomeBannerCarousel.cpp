/*
 * Shows one picture of a list and steps through it in a ring, either at once or with a slide that
 * swaps the picture while it is fully transparent. Buttons and the timer go through StartChange,
 * swipes through OnDrag, and both paths lead to SpriteChange, which moves the index, caption and
 * effect. The flags changed and animated keep these three from starting a second change while one
 * is running. Pictures, captions and jump strings are parallel lists read with the same index.
 */
#include "game/ui/HomeBannerCarousel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/HomeBannerManager.h"

namespace {

// One step of the slide: the picture's local x and its alpha (its colour stays).
void Place(engine::Image* image, float x, float alpha) {
    TransformExtension::SetLocalPositionX(image->gameObject()->transform(), x);
    image->color.a = alpha;
}

}  // namespace

// The list comes by value, so Start can pass the member itself and the move still reads from a
// separate copy.
void ScrollSpriteChange::SetSprites(std::vector<engine::SpritePtr> _sprites) {
    sprites = std::move(_sprites);
    ShowCurrent(true);
}

void ScrollSpriteChange::SetChangeSceneList(std::vector<std::string> strArray) { changeScenes = std::move(strArray); }

void ScrollSpriteChange::SetTexts(std::vector<std::string> _textStrings) {
    textStrings = std::move(_textStrings);
    if (targetText && spritesNo >= 0 && spritesNo < static_cast<int>(textStrings.size()))
        targetText->text = textStrings[static_cast<size_t>(spritesNo)];
}

void ScrollSpriteChange::ShowCurrent(bool nativeSize) {
    if (sprites.empty() || !targetImage) return;
    // A picture list shorter than the index it had starts again at the first.
    if (spritesNo < 0 || spritesNo >= static_cast<int>(sprites.size())) spritesNo = 0;
    // A null picture still takes its slot, which keeps the index in step with the jump strings;
    // only the sizing is left out.
    targetImage->sprite = sprites[static_cast<size_t>(spritesNo)];
    if (nativeSize && targetImage->sprite) targetImage->SetNativeSize();
}

void ScrollSpriteChange::SpriteChange(int add) {
    const int count = static_cast<int>(sprites.size());
    if (count == 0) return;
    // Adding count keeps a step back from going negative: with 3 pictures, index 0 and add -1 give
    // -1, then 2.
    spritesNo = ((spritesNo + add) % count + count) % count;
    ShowCurrent(setNativeSize);
    if (targetText && spritesNo < static_cast<int>(textStrings.size()))
        targetText->text = textStrings[static_cast<size_t>(spritesNo)];
    if (showEffect && EffectPrefab && TargetEffectView) {
        engine::GameObject* effect = engine::Instantiate(*EffectPrefab, TargetEffectView->transform());
        if (!effect) return;
        effect->name = "Effect";
        effect->transform()->anchoredPosition = {0, 0};
        effect->transform()->localRotationZ = gameObject()->transform()->localRotationZ;
        StartCoroutine(RemoveLater(effect));
    }
}

engine::Routine ScrollSpriteChange::RemoveLater(engine::Ref<engine::GameObject> effect) {
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (effect) engine::Destroy(effect.get());
}

void ScrollSpriteChange::StartChange(int add) {
    // Marks a change with no drag behind it, so AnimatedChange itself must clear changed at its
    // end; after a swipe OnEndDrag does that.
    autoChangeStart = true;
    changed = true;
    if (slideAnimation) {
        animated = true;
        StartCoroutine(AnimatedChange(this, add));
        return;
    }
    SpriteChange(add);
    autoChangeStart = false;
    changed = false;
}

void ScrollSpriteChange::SpriteChangeButton(int add) {
    if (changed || animated) return;
    StartChange(add);
}

void ScrollSpriteChange::OnDrag(engine::PointerEventData& e) {
    if (sprites.size() < 2 || changed || animated) return;
    const float dx = e.pressPosition.x - e.position.x;
    // With changeDiff 10, a press at 500 dragged to 489 gives 11 and the next picture; at 490 it
    // gives 10, which is not enough.
    const int add = dx > static_cast<float>(changeDiff) ? 1 : dx < -static_cast<float>(changeDiff) ? -1 : 0;
    if (add == 0) return;
    // Normally held until OnEndDrag, so one swipe moves one picture however far it goes, and
    // OnPointerClick does nothing meanwhile.
    changed = true;
    if (slideAnimation) {
        animated = true;
        StartCoroutine(AnimatedChange(this, add));
    } else {
        SpriteChange(add);
    }
}

void ScrollSpriteChange::Update() {
    if (!autoChange || sprites.size() < 2) return;
    if (frame < autoChangeFrame) {
        ++frame;
        if (changed || animated) frame = 0;
        return;
    }
    if (!changed && !animated) StartChange(1);
    frame = 0;
}

engine::Routine ScrollSpriteChange::AnimatedChange(engine::Ref<ScrollSpriteChange> self, int add) {
    // Without an image to move, the flags are released here, or later changes would stay blocked.
    if (!self || !self->targetImage) {
        if (self) self->animated = self->autoChangeStart = self->changed = false;
        co_return;
    }
    engine::Ref<engine::Image> image = self->targetImage;
    engine::RectTransform* rect = image->gameObject()->transform();
    const int w = static_cast<int>(rect->rect().width * rect->localScale.x);
    const float x0 = rect->anchoredPosition.x;
    const int n = std::max(1, self->animationframe / 2);
    const int half = w / 2;
    // With a width of 620 and 30 frames, n is 15, half is 310 and s is 20; the dropped remainder
    // of 10 is made up by the final Place.
    const int s = half / n;
    const int d = add > 0 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
        Place(image.get(), x0 - static_cast<float>(i * d * s), 1.0f - static_cast<float>(i) / static_cast<float>(n));
        co_await engine::NextFrame{};
        // Either object can be destroyed while the routine waits, so the references are tested
        // before they are used again.
        if (!self || !image) co_return;
    }
    Place(image.get(), x0 - static_cast<float>(half * d), 0.0f);
    // At alpha 0 the swap is unseen; the new picture then enters from the opposite side.
    self->SpriteChange(add);
    co_await engine::NextFrame{};
    for (int i = 0; i <= n; ++i) {
        if (!self || !image) co_return;
        Place(image.get(), x0 + static_cast<float>(d * half - d * i * s),
              static_cast<float>(i) / static_cast<float>(n));
        co_await engine::NextFrame{};
    }
    if (!self || !image) co_return;
    Place(image.get(), x0, 1.0f);
    co_await engine::NextFrame{};
    if (!self) co_return;
    self->animated = false;
    if (self->autoChangeStart) {
        self->autoChangeStart = false;
        self->changed = false;
    }
}

void ScrollSpriteChange::OnPointerClick(engine::PointerEventData&) {
    if (isBanner && !changed) BannerClick();
}

void ScrollSpriteChange::BannerClick() {
    SoundService::Get().PlaySysSEStart("sysse_ok");
    if (spritesNo < 0 || spritesNo >= static_cast<int>(changeScenes.size())) return;
    home::FollowJump(changeScenes[static_cast<size_t>(spritesNo)], changeSceneAsync.get());
}
