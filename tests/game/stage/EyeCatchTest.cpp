// "[aicatch]": the sound, the input block and the particle schedule.
#include "engine/core/RectTransform.h"
#include "game/stage/StageEyeCatch.h"
#include "tests/game/stage/StageFixture.h"

// Plays an [aicatch] tag and follows the object it makes under the effect canvas, frame by frame.
// The object is looked up by path after each step, so a null means that it has removed itself.
// While it is there adv->inputDisable stays set, and the text after the tag is awaited once the
// input is back.
class EyeCatchTest : public StageTest {
protected:
    static engine::GameObject* Copy() { return engine::GameObject::Find("RenderCanvas/Effect/AiCatch"); }
    static int Particles() {
        engine::GameObject* c = Copy();
        engine::RectTransform* layer = c ? c->transform()->Find("Particles") : nullptr;
        // -1 means there is no copy or no layer, which a layer without particles would not give.
        return layer ? layer->childCount() : -1;
    }
};

TEST_F(EyeCatchTest, PlaysItsSoundBlocksInputAndRemovesItselfInItsHundredAndTwelfthFrame) {
    Play("[aicatch]\nAfter the break.\n");
    driver.StepUntil([] { return Copy() != nullptr; }, 30);
    EXPECT_EQ(audio->calls.empty() ? "" : audio->calls.back(), "PlaySE:SE_No_74:7");
    ASSERT_NE(Copy(), nullptr);
    EXPECT_TRUE(adv->inputDisable);
    int frames = 0;  // the copy's own frames: its first comes after the one that made it
    // The bound ends the loop if the copy stays; the count of 112 then fails.
    while (Copy() && frames < 400) {
        driver.Step(1);
        ++frames;
        // The step may have removed the copy, so it is looked up again; -1 matches none of the
        // counts below.
        const int framecount = Copy() ? Copy()->GetComponent<stage::AiCatch>()->framecount : -1;
        if (framecount == 7) {
            EXPECT_EQ(Particles(), 2);
        } else if (framecount == 12) {
            EXPECT_EQ(Particles(), 4);
        } else if (framecount == 31) {
            EXPECT_EQ(Particles(), 6);
        }
        // This also holds for the step in which the copy went: the input returns one frame later.
        EXPECT_TRUE(adv->inputDisable);
    }
    EXPECT_EQ(frames, 112);
    driver.Step(1);
    EXPECT_FALSE(adv->inputDisable);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "After the break.");
}

TEST_F(EyeCatchTest, HalfParticlesAreHalfSize) {
    Play("[aicatch]\nHalf.\n");
    driver.StepUntil([] { return Copy() != nullptr; }, 30);
    driver.Step(7);  // its frames 0 to 6
    engine::RectTransform* layer = Copy()->transform()->Find("Particles");
    // The first pair has one light of full size and one of half size, in that order.
    ASSERT_EQ(layer->childCount(), 2);
    EXPECT_EQ(layer->GetChild(0)->localScale.x, 1.0f);
    EXPECT_EQ(layer->GetChild(0)->anchoredPosition.x, 114);
    EXPECT_EQ(layer->GetChild(1)->localScale.x, 0.5f);
    EXPECT_EQ(layer->GetChild(1)->anchoredPosition.y, -199);
    // Each falling light is the built-in store's picture, not a bare square.
    for (int i = 0; i < 2; ++i) {
        auto* image = layer->GetChild(i)->gameObject()->GetComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->name, "aicatch_particle");
    }
}

TEST_F(EyeCatchTest, TheInputComesBackWhenTheCopyNeverGoes) {
    Play("[aicatch]\nStill here.\n");
    driver.StepUntil([] { return Copy() != nullptr; }, 30);
    engine::GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    copy->SetActive(false);  // its animation no longer runs
    // With its own count stopped, the frame limit has to give the input back; ten frames are
    // allowed on top.
    ASSERT_TRUE(driver.StepUntil([this] { return !adv->inputDisable; }, stage::kAiCatchFrameLimit + 10));
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "Still here.");
}
