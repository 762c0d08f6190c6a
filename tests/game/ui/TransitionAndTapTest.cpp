// The mask cut-out transition's steps and the pooled tap effect.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/platform/SpriteAnimation.h"
#include "engine/ui/Graphic.h"
#include "game/ui/TapEffect.h"
#include "game/ui/UITransition.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using engine::Input;

// Records the effects played instead of showing them, so the tests can count them. The animator is
// global, and TearDown puts a logging one in its place.
class TransitionAndTapTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::SpriteAnimator::SetCurrent(animator);
    }
    void TearDown() override {
        engine::SpriteAnimator::SetCurrent(std::make_shared<engine::LoggingSpriteAnimator>());
        FrameworkTest::TearDown();
    }
    // The button stays down after this call until Release, so moves in between count as drags.
    static void Press(engine::Vector2 at) {
        Input::InjectMousePosition(at);
        Input::InjectMouseButton(0, true);
        Step();
    }
    static void MoveTo(engine::Vector2 at) {
        Input::InjectMousePosition(at);
        Step();
    }
    static void Release() {
        Input::InjectMouseButton(0, false);
        Step();
    }
    size_t Plays() const { return animator->plays.size(); }
    std::shared_ptr<engine::RecordingSpriteAnimator> animator = std::make_shared<engine::RecordingSpriteAnimator>();
};

TEST_F(TransitionAndTapTest, TheTransitionRendersThirtyFourThresholdsAfterThreeSeconds) {
    engine::GameObject* go = Make("Transition");
    go->AddComponent<engine::Mask>();
    auto* raw = go->AddComponent<engine::RawImage>();
    raw->set_enabled(false);
    auto* t = go->AddComponent<UITransition>();
    t->_material = std::make_shared<engine::Material>();
    t->_tex = std::make_shared<engine::Texture>(4, 4, engine::Color::white());
    t->_rendertex = engine::RenderTexture::Create(4, 4);
    t->StartCoroutine(t->test());
    // 170 frames are about 2.8 seconds, so nothing may have been rendered and the image is still
    // off.
    Step(170);  // under three seconds at 60 frames a second
    EXPECT_EQ(t->renderCount, 0);
    EXPECT_FALSE(raw->enabled());
    // After 230 frames in all, the wait of 180 is over and the 50 left are enough for 34 renders.
    Step(60);
    EXPECT_TRUE(raw->enabled());
    EXPECT_EQ(t->renderCount, 34);
    // The numbers fit steps of 0.03 from 0: the 34th threshold is 33 * 0.03 = 0.99, and the next
    // one, 1.02, is past 1 and ends the run unrendered.
    EXPECT_NEAR(t->_material->GetFloat("_AlphaRange"), 0.99f, 1e-4f);
    EXPECT_GT(t->alpharange, 1.0f);
    EXPECT_EQ(t->_material->GetTexture("_MaskTex"), t->_tex);
}

TEST_F(TransitionAndTapTest, ATapPlacesOneEffectAndHoldingStillNoMore) {
    TapEffect* tap = TapEffect::Instance();
    Step();
    Press({100, 100});
    EXPECT_EQ(Plays(), 1u);
    EXPECT_EQ(tap->NowCount, 1);
    Step(5);
    EXPECT_EQ(Plays(), 1u);
    MoveTo({110, 100});  // ten pixels in one frame: one effect, scaled down
    EXPECT_EQ(Plays(), 2u);
    EXPECT_FLOAT_EQ(tap->EffectObj[1]->transform()->localScale.x, TapEffect::kDragScale);
    MoveTo({111, 100});  // under two pixels
    EXPECT_EQ(Plays(), 2u);
    Release();
    // -1 marks that no drag position is held, so the move after it places nothing although it is
    // far.
    EXPECT_EQ(tap->SaveX, -1);
    MoveTo({200, 200});
    EXPECT_EQ(Plays(), 2u);
}

TEST_F(TransitionAndTapTest, ThePoolOfTenIsReusedInTurn) {
    TapEffect* tap = TapEffect::Instance();
    Step();
    // The singleton may carry a count from earlier taps; starting at 0 makes the first tap use
    // slot 0.
    tap->NowCount = 0;
    std::set<engine::GameObject*> before;
    for (auto& e : tap->EffectObj) before.insert(e.get());
    // Twelve taps at x = 0, 10, ... 110 go once round the ten slots and two further, so the count
    // ends at 2 and slot 0 holds the eleventh tap at x = 100.
    for (int i = 0; i < 12; ++i) {
        Press({10.0f * i, 50});
        Release();
    }
    EXPECT_EQ(tap->NowCount, 2);
    EXPECT_FLOAT_EQ(tap->EffectObj[0]->transform()->anchoredPosition.x, 100);  // the eleventh tap
    // Equal sets of pointers prove that the objects were moved, not destroyed and created again.
    std::set<engine::GameObject*> after;
    for (auto& e : tap->EffectObj) after.insert(e.get());
    EXPECT_EQ(before, after);
    EXPECT_EQ(tap->transform()->childCount(), TapEffect::max);
}

}  // namespace
