// A quick load on the real stage puts its block up within a few frames of
// the answer: the restart clears the stage without the fade to black of the
// script's own clear tag, and the block after it is typed as in play.
#include "tests/game/stage/QuickLoadFixture.h"

class QuickLoadFramesTest : public QuickLoadStageTest {};

TEST_F(QuickLoadFramesTest, TheBlockIsUpWithinAFewFramesOfTheAnswer) {
    Play("[港 夜]\n[ハル 私服 正面 出 右]\nOne.\n\n[灯台 昼]\nTwo.\n\nThree.\n");
    Settle();
    Advance();
    Settle();
    ASSERT_EQ(Shown(), "Two.");
    const Saved two = Here();
    Advance();
    Settle();
    ADVManager::quickloadscenario = ADVManager::scenario;
    ADVManager::quickloadline = two.line;
    ADVManager::quick_loadblock = two.block;
    dialog = FileManager::myDialog;
    adv->StartCoroutine(adv->QuickLoad());
    ASSERT_TRUE(driver.StepUntil([this] { return dialog->GetShowDialog(); }, 60));
    driver.Step(1);
    dialog->DecideYESNO(true);
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 60));
    // From the restart to the block put up, its input back.
    int frames = 0;
    while (adv->inputDisable && frames < 200) {
        driver.Step(1);
        ++frames;
    }
    EXPECT_LE(frames, 16);
    EXPECT_FALSE(ADVManager::enterkey) << "the clear's advance does not reach the block";
    ASSERT_TRUE(StepUntilWaiting(120));
    EXPECT_EQ(Shown(), "Two.");
    EXPECT_EQ(SpriteName(display->layers().bgimage.get()), "lighthouse_a");
}
