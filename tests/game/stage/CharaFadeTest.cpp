// "[charaimage": all characters fade out together.
#include "tests/game/stage/CharaFixture.h"

TEST_F(CharaStageTest, AllCharactersFadeOutInSixtyStepsForOneSecond) {
    PlayToText(
        "[ハル 私服 正面 左 time=0]\n[ミナト 作業着 正面 右 time=0]\nTwo.\n\n[charaimage hide time=1000]\nNone.\n");
    ASSERT_TRUE(OnStage(0));
    ASSERT_TRUE(OnStage(1));
    input->Tap();
    // Stops on the first frame in which the fade shows, which is why steps starts at 1. The lower
    // bound matters because Alpha gives -1 for a missing character.
    ASSERT_TRUE(driver.StepUntil([] { return Alpha(0) < 1 && Alpha(0) > 0; }, 30));
    int steps = 1;
    float last = Alpha(0);
    while (Chara(0) && Alpha(0) > 0 && steps < 200) {
        driver.Step(1);
        // The loop normally ends here: after k = 59 the alpha is still 1 - 59/59.88, about 0.015,
        // and the next step removes the characters instead of drawing them at 0.
        if (!Chara(0)) break;
        EXPECT_LT(Alpha(0), last + 1e-6f);
        EXPECT_EQ(Alpha(0), Alpha(1));
        last = Alpha(0);
        ++steps;
    }
    EXPECT_EQ(steps, 59);  // alpha 1 - k/59.88 for k = 1..59 after the first (k = 0) step
    driver.Step(1);
    EXPECT_EQ(Chara(0), nullptr);
    EXPECT_EQ(Chara(1), nullptr);
    EXPECT_TRUE(display->chara.CharaStateDic["ハル"].empty());
}

TEST_F(CharaStageTest, WithoutHideOnlyTheRecordsAreReset) {
    PlayToText("[ハル 私服 正面 time=0]\nHere.\n\n[charaimage]\nStill.\n");
    Advance();
    EXPECT_TRUE(OnStage(0));
    EXPECT_EQ(Alpha(0), 1.0f);
    // The record is emptied although the body stays visible, so an empty record does not mean that
    // the character has left.
    EXPECT_TRUE(display->chara.CharaStateDic["ハル"].empty());
}

TEST_F(CharaStageTest, AFinishRequestRemovesEveryoneAtOnceAndTheWindowFaceGoesToo) {
    PlayToText(
        "[ハル 私服 正面 顔 time=0]\n[ミナト 作業着 正面 出 time=0]\nTwo.\n\n[charaimage delete time=2000]\nNone.\n");
    EXPECT_EQ(display->slots.windowface, "chara0");
    input->Tap();
    // Waits until the two-second fade has begun, so the finish request reaches a running fade. It
    // is held for one step only and has to remove both characters within it.
    ASSERT_TRUE(driver.StepUntil([] { return Alpha(1) < 1; }, 30));
    ADVManagerStatics::enterkey = true;
    driver.Step(1);
    ADVManagerStatics::enterkey = false;
    EXPECT_EQ(Chara(0), nullptr);
    EXPECT_EQ(Chara(1), nullptr);
    EXPECT_EQ(display->slots.windowface, "");
}

TEST_F(CharaStageTest, TimeZeroRemovesWithoutAFade) {
    PlayToText("[ハル 私服 正面 出 time=0]\nOne.\n\n[charaimage hide time=0]\nNone.\n");
    input->Tap();
    // A few frames are allowed for the tap to reach the tag.
    ASSERT_TRUE(driver.StepUntil([] { return Chara(0) == nullptr; }, 10));
}
