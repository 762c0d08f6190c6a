// Effects, the HP bar, image objects and the two animations, stepped frame
// by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "InvestigationFixture.h"
#include "engine/ui/Graphic.h"
#include "game/investigation/ADVAnimation.h"
#include "game/investigation/ADVEffect.h"
#include "game/investigation/ADVHpBar.h"
#include "game/investigation/ADVImageObject.h"
#include "game/investigation/ADVTouchArea.h"

namespace {

using engine::Log;
using investigation_test::InvestigationTest;

class Effects : public InvestigationTest {};

// What one kind of effect must show and play; the rows are run one after another in the same
// scene.
struct EffectCase {
    ADVEffect::Type type;
    const char* object;
    const char* sprite;
    const char* sound;  // "" for none
    bool zoomsDown;
};

TEST_F(Effects, EachTypeShowsZoomsSoundsAndReportsOnce) {
    const EffectCase cases[] = {
        {ADVEffect::Type::ATTACK, "ADVEffect_ATTACK", "gacha_get", "sysse_ok", false},
        {ADVEffect::Type::MISS, "ADVEffect_MISS", "icon_noads", "sysse_cancel", true},
        {ADVEffect::Type::CRAFT_OK, "ADVEffect_CRAFT_OK", "mission_clear", "sysse_ok", false},
        {ADVEffect::Type::CRAFT_NG, "ADVEffect_CRAFT_NG", "mission_start", "sysse_cancel", false},
        {ADVEffect::Type::CUSTOM, "ADVEffect_CUSTOM", "letter", "", false},
    };
    for (const EffectCase& c : cases) {
        // The recorder adds up what was played. Emptied here, it can be compared with exactly one
        // sound, or with none for the custom kind.
        audio->sysSE.clear();
        // The callback writes to this counter by reference, so the pass waits for the effect to be
        // gone before the counter leaves its scope.
        int ended = 0;
        // The custom picture is the file name; the others ignore it.
        engine::Ref<ADVEffect> effect = ADVEffect::Create(ex->parentGuide.get(), c.type, "letter", [&] { ++ended; });
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->gameObject()->name, c.object);
        engine::Image* image = effect->image.get();
        EXPECT_EQ(image->sprite->name, c.sprite);
        // The expected width is taken from the sprite itself, for example 240 for gacha_get, so
        // the picture is neither stretched nor left at a default size.
        EXPECT_EQ(image->transform()->sizeDelta.x, image->sprite->rect.width);  // native size
        EXPECT_EQ(audio->sysSE, (c.sound[0] ? std::vector<std::string>{c.sound} : std::vector<std::string>{}));
        // Four frames land in the middle of the zoom, where the scale lies strictly between 1 and
        // 1.5 and the end has not been reported yet.
        driver.Step(4);
        const float scale = image->transform()->localScale.x;
        if (c.zoomsDown) {
            EXPECT_LT(scale, 1.5f);
            EXPECT_GT(scale, 1.0f);
        } else {
            EXPECT_GT(scale, 1.0f);
            EXPECT_LT(scale, 1.5f);
        }
        EXPECT_EQ(ended, 0);
        // The reference turns false once the effect is destroyed. Counting only after that catches
        // a second report made at any time in its life, which a check at the first report would
        // miss.
        EXPECT_TRUE(driver.StepUntil([&] { return !effect; }, 240)) << c.object;
        EXPECT_EQ(ended, 1) << c.object;
    }
}

// Brackets the start of the fade in time: at 0.15 s the picture is still opaque, and at 0.3 s it
// is partly gone but not finished.
TEST_F(Effects, FadeEndsAfterTheHalfDelayAndTenSteps) {
    int ended = 0;
    engine::Ref<ADVEffect> effect =
        ADVEffect::Create(ex->parentGuide.get(), ADVEffect::Type::ATTACK, "", [&] { ++ended; });
    driver.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(effect->image->color.a, 1);  // still within the half delay
    driver.StepSeconds(0.15);
    EXPECT_LT(effect->image->color.a, 1);
    EXPECT_GT(effect->image->color.a, 0);
    // Stops at the report, and the next line still reads the picture through the effect. The
    // object therefore has to outlive the frame in which it reports.
    EXPECT_TRUE(driver.StepUntil([&] { return ended == 1; }, 120));
    EXPECT_FLOAT_EQ(effect->image->color.a, 0);
}

TEST_F(Effects, FadeStartsFromThePicturesOwnAlphaInTenSteps) {
    int ended = 0;
    engine::Ref<ADVEffect> effect =
        ADVEffect::Create(ex->parentGuide.get(), ADVEffect::Type::MISS, "", [&] { ++ended; });
    // Set before the first frame, so the fade has to read the alpha the picture has and cannot
    // assume 1. Ten equal steps from 0.5 take 0.05 each: 0.45, 0.40 and so on down to 0.
    effect->image->color.a = 0.5f;
    std::vector<float> seen;
    while (ended == 0 && seen.size() < 400) {
        driver.Step(1);
        const float a = effect->image->color.a;
        // Notes an alpha only when it has changed, so frames between two steps of the fade are not
        // counted as steps. The exact comparison works because an untouched alpha is the same
        // float.
        if (a < 0.5f && (seen.empty() || a != seen.back())) seen.push_back(a);
    }
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_NEAR(seen.front(), 0.45f, 1e-5);
    EXPECT_FLOAT_EQ(seen.back(), 0);
}

// Covers three ways to have no picture: an empty file name, a name the atlas lacks, and the kind
// NONE. The effect command makes the host wait, so an effect with nothing to show must still
// report its end, or the story would stay stopped.
TEST_F(Effects, EffectsWithoutAPictureStillReport) {
    int ended = 0;
    engine::Ref<ADVEffect> empty =
        ADVEffect::Create(ex->parentGuide.get(), ADVEffect::Type::CUSTOM, "", [&] { ++ended; });
    // Checked before the second effect is made, so the message belongs to the empty name.
    EXPECT_TRUE(Log::Contains("ADVEffect: filename is empty"));
    engine::Ref<ADVEffect> missing =
        ADVEffect::Create(ex->parentGuide.get(), ADVEffect::Type::CUSTOM, "no_such_sprite", [&] { ++ended; });
    engine::Ref<ADVEffect> none = ADVEffect::Create(ex->parentGuide.get(), ADVEffect::Type::NONE, "", [&] { ++ended; });
    EXPECT_TRUE(audio->sysSE.empty());
    EXPECT_TRUE(driver.StepUntil([&] { return !empty && !missing && !none; }, 240));
    EXPECT_EQ(ended, 3);
}

// Makes the bar directly under the popup layer. The manager does not know of it until a test hands
// it over.
class HpBar : public InvestigationTest {
protected:
    ADVHpBar* bar = nullptr;
    void SetUp() override {
        InvestigationTest::SetUp();
        bar = ADVHpBar::Create(ex->parentPopup.get());
        ASSERT_NE(bar, nullptr);
        // One frame passes first, so that what the bar does in its first frame is over before a
        // test reads or changes it.
        driver.Step(1);
    }
};

TEST_F(HpBar, TouchesTheTopEdge) {
    EXPECT_EQ(bar->gameObject()->name, "ADVHpBar");
    // The bar's position lies half its height below 540: a bar 100 high would sit at 490, with its
    // upper edge at 540.
    EXPECT_FLOAT_EQ(bar->transform()->anchoredPosition.y, 540 - bar->transform()->rect().height / 2);
}

TEST_F(HpBar, FillsFollowHpAndNextDamage) {
    struct Case {
        float hp;
        int damage;
        float hpFill, maskFill;
    };
    // The HP fill is hp / 100 and the mask is 1 - hp / 100 + damage / 100. For hp 5 and damage 10
    // that is 0.95 + 0.1 = 1.05, so the mask is not cut off at 1. With no damage pending it just
    // covers the lost part: hp 50 gives 0.5.
    const Case cases[] = {{100, 10, 1.0f, 0.1f}, {5, 10, 0.05f, 1.05f}, {0, 10, 0, 1.1f}, {50, 0, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        // The damage goes in first because the fills are read right after SetHp, with no frame in
        // between.
        bar->SetNextDamage(c.damage);
        bar->SetHp(c.hp);
        EXPECT_FLOAT_EQ(bar->imageBarHP->fillAmount, c.hpFill) << c.hp;
        EXPECT_FLOAT_EQ(bar->imageBarDamage->fillAmount, c.hpFill) << c.hp;
        EXPECT_FLOAT_EQ(bar->imageBarMask->fillAmount, c.maskFill) << c.hp;
    }
    // SetDamage waits for the next frame to redraw.
    bar->SetHp(100);
    bar->SetDamage(30);
    // The last row left the damage at 0, so full hp gives a mask of 0, and it keeps that value
    // until a frame has passed. Then 30 damage shows as 0 + 0.3.
    EXPECT_FLOAT_EQ(bar->imageBarMask->fillAmount, 0.0f);
    driver.Step(1);
    EXPECT_FLOAT_EQ(bar->imageBarMask->fillAmount, 0.3f);
}

TEST_F(HpBar, ExtensionShowsItsHp) {
    // The fixture made this bar itself, so the manager needs the pointer before UpdateHpBar can
    // reach it.
    ex->advHpBar = bar;
    ex->hp = 40;
    ex->UpdateHpBar();
    EXPECT_FLOAT_EQ(bar->hp, 40);
    EXPECT_FLOAT_EQ(bar->imageBarHP->fillAmount, 0.4f);
    bar->Hide();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    // Changed while the bar is hidden and not updated again after Show, so the fill of 0.2 has to
    // come from the update made in between.
    ex->hp = 20;
    ex->UpdateHpBar();
    bar->Show(true);
    EXPECT_FLOAT_EQ(bar->imageBarHP->fillAmount, 0.2f);  // values survive hiding
}

TEST_F(HpBar, BlinkPulsesAndRestartsFromPhaseZero) {
    engine::Image* damage = bar->imageBarDamage.get();
    EXPECT_FALSE(damage->enabled());
    bar->SetBlink(true);
    driver.Step(1);
    EXPECT_TRUE(damage->enabled());
    // The alpha is (sin(phase) + 1) / 2, and the first frame draws phase 0, which gives 0.5.
    EXPECT_FLOAT_EQ(damage->color.a, 0.5f);
    driver.Step(10);
    // Ten more frames of 0.05 bring the phase to 0.5, so the alpha is (0.479 + 1) / 2, about 0.74.
    EXPECT_NEAR(damage->color.a, (std::sin(0.05f * 10) + 1) * 0.5f, 1e-4);
    bar->SetBlink(false);
    driver.Step(1);
    EXPECT_FALSE(damage->enabled());
    // Stopping sets the phase back to 0, so the next blink begins at 0.5 again and not at the 0.74
    // where the last one was.
    EXPECT_FLOAT_EQ(bar->blinkAnimationValue, 0);
    bar->SetBlink(true);
    driver.Step(1);
    EXPECT_FLOAT_EQ(damage->color.a, 0.5f);
}

class ImageObjects : public InvestigationTest {};

TEST_F(ImageObjects, LabelledPictureGetsItsTapArea) {
    auto* desk =
        ADVImageObject::Create(ImageLayer(), TouchLayer(), -300, -200, 500, 300, "desk", "desk", "search", Report());
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->gameObject()->name, "ADVImageObject_desk");
    EXPECT_EQ(desk->transform()->sizeDelta, (engine::Vector2{500, 300}));
    BeginWait();
    // The tap area is looked for after a frame and not right after Create, since the picture makes
    // its area while the frames run.
    driver.Step(1);
    engine::GameObject* area = Touch("ADVTouchArea_desk");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->transform()->anchoredPosition, (engine::Vector2{-300, -200}));
    EXPECT_EQ(area->transform()->sizeDelta, (engine::Vector2{500, 300}));
    Tap(desk->gameObject());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ex->LabelJump(), "*search");
    // Three more frames show that the picture does not make another area in each of them.
    driver.Step(3);
    EXPECT_EQ(LiveChildren(TouchLayer()), 1);  // made once

    // The picture itself only logs its taps.
    desk->OnClick();
    EXPECT_TRUE(Log::Contains("OnClick in Disable:search"));
}

// With -1 as the height the given width of 400 is dropped too: the letter keeps its own 300 by
// 380.
TEST_F(ImageObjects, SizeMinusOneKeepsTheSpriteSize) {
    auto* letter = ADVImageObject::Create(ImageLayer(), TouchLayer(), 0, 0, 400, -1, "letter", "l", "", Report());
    EXPECT_EQ(letter->transform()->sizeDelta, (engine::Vector2{300, 380}));
    driver.Step(2);
    EXPECT_EQ(LiveChildren(TouchLayer()), 0);  // no label, no tap area
}

// Two pictures bring their own areas and a third area stands free, so three are live. Deleting one
// picture by name takes its own area and leaves the other two.
TEST_F(ImageObjects, DeletingPicturesTakesTheirAreas) {
    ADVImageObject::Create(ImageLayer(), TouchLayer(), 0, 0, 100, 100, "desk", "a", "la", Report());
    ADVImageObject::Create(ImageLayer(), TouchLayer(), 200, 0, 100, 100, "desk", "b", "lb", Report());
    ADVTouchArea::Create(TouchLayer(), 0, 300, 100, 100, "free", "f", Report());
    driver.Step(1);
    ASSERT_EQ(LiveChildren(TouchLayer()), 3);
    ADVImageObject::Delete(ImageLayer(), TouchLayer(), std::string("a"));
    // The look-up by path does not skip objects that are about to go, so a frame has to pass
    // before the area can be expected to be missing.
    driver.Step(1);
    EXPECT_EQ(Touch("ADVTouchArea_a"), nullptr);
    EXPECT_NE(Touch("ADVTouchArea_b"), nullptr);
    EXPECT_NE(Touch("ADVTouchArea_free"), nullptr);
    EXPECT_EQ(LiveChildren(ImageLayer()), 1);
    ex->DeleteAllImage();
    driver.Step(1);
    EXPECT_EQ(LiveChildren(ImageLayer()), 0);
    // Deleting all pictures empties the touch layer completely, the free area included, although
    // no picture owned it.
    EXPECT_EQ(LiveChildren(TouchLayer()), 0);
}

TEST_F(ImageObjects, AnimationsPulseAndFade) {
    auto* pulse = engine::GameObject::Create("Pulse", canvas->transform());
    auto* blink = pulse->AddComponent<ADVAnimationBlink>();
    driver.Step(1);
    auto* group = pulse->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // This pulse moves its phase before it draws, unlike the blink of the HP bar: the first frame
    // shows sin(0.03), about 0.515 and not 0.5.
    EXPECT_NEAR(group->alpha, (std::sin(0.03f) + 1) * 0.5f, 1e-5);
    driver.Step(209);
    // 210 frames of 0.03 make 6.3, just past a full turn of 6.283, so the check also shows that
    // the phase is not wrapped back to 0.
    EXPECT_NEAR(blink->radius, 0.03f * 210, 1e-3);

    engine::Ref<engine::GameObject> fading = engine::GameObject::Create("Fade", canvas->transform());
    auto* fade = fading->AddComponent<ADVAnimationFade>();
    int done = 0;
    // The fade lasts 0.5 s after a delay of 0.25 s. At 0.2 s nothing has changed; at 0.5 s half
    // the fade is done, so the alpha is near 0.5. The flag has the object destroyed at the end,
    // which is why the test holds it by a reference that can turn false.
    fade->FadeOut(nullptr, 0.5f, 0.25f, true, [&] { ++done; });
    auto* fadeGroup = fading->GetComponent<engine::CanvasGroup>();
    driver.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(fadeGroup->alpha, 1);
    driver.StepSeconds(0.3);
    EXPECT_GT(fadeGroup->alpha, 0.3f);
    EXPECT_LT(fadeGroup->alpha, 0.8f);
    EXPECT_TRUE(driver.StepUntil([&] { return !fading; }, 120));
    EXPECT_EQ(done, 1);
}

}  // namespace
