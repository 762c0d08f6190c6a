// A quick load on the real stage puts its block up within a few frames of
// the answer: the restart clears the stage without the fade to black of the
// script's own clear tag, and the block after it is typed as in play.
#include "engine/gfx/PictureCache.h"
#include "tests/game/stage/QuickLoadFixture.h"

class QuickLoadFramesTest : public QuickLoadStageTest {
protected:
    // Plays the script on to its third block; `two` is the place of "Two.".
    void PlayPastTwo(const std::string& script, Saved& two) {
        Play(script);
        Settle();
        Advance();
        Settle();
        ASSERT_EQ(Shown(), "Two.");
        two = Here();
        Advance();
        Settle();
    }
    // Starts a quick save or load and answers its question YES.
    void AnswerYes(engine::Routine routine) {
        dialog = FileManager::myDialog;  // the file store may have made its own
        adv->StartCoroutine(std::move(routine));
        ASSERT_TRUE(driver.StepUntil([this] { return dialog->GetShowDialog(); }, 60));
        driver.Step(1);
        dialog->DecideYESNO(true);
    }
};

TEST_F(QuickLoadFramesTest, TheBlockIsUpWithinAFewFramesOfTheAnswer) {
    Saved two{};
    ASSERT_NO_FATAL_FAILURE(PlayPastTwo("[港 夜]\n[ハル 私服 正面 出 右]\nOne.\n\n[灯台 昼]\nTwo.\n\nThree.\n", two));
    ADVManager::quickloadscenario = ADVManager::scenario;
    ADVManager::quickloadline = two.line;
    ADVManager::quick_loadblock = two.block;
    ASSERT_NO_FATAL_FAILURE(AnswerYes(adv->QuickLoad()));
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

// The restart's frames are the ones its steps wait: the window's hide and
// the audio stop (1 each), the stage clear (3) and its frame after (1), one
// more (1), the template cache clear (2) and its frame after (1), the script
// loader's own cache clear (2), then the silent pass and the rebuild (1).
// The block's text is up in the rebuild's next frame and typed as in play.
TEST_F(QuickLoadFramesTest, ARestoreShowsItsBlockThirteenFramesAfterTheRestart) {
    Saved two{};
    ASSERT_NO_FATAL_FAILURE(PlayPastTwo(
        "[港 夜]\n[ハル 私服 正面 出 右]\nOne.\n\n[灯台 昼]\n[ev file=cg_letter time=0]\nTwo.\n\nThree.\n", two));
    ASSERT_EQ(Shown(), "Three.");
    ADVManager::_loadline = two.line;
    ADVManager::_loadblock = two.block;
    adv->inputDisable = true;
    adv->sceneback = true;
    adv->StartRestart();
    int frame = 0, textAt = 0, waitingAt = 0;
    while (frame < 200 && !waitingAt) {
        driver.Step(1);
        ++frame;
        if (!textAt && adv->maintext->text == "Two.") textAt = frame;
        if (adv->messagewait->activeSelf() && !adv->inputDisable) waitingAt = frame;
    }
    EXPECT_EQ(adv->maintext->text, "Two.");
    EXPECT_LE(textAt, 13) << "frames from the restart to the block's text";
    // "Two." is typed at 0.04 s a character, three frames each at 60 a second,
    // and the wait mark comes a frame after the last.
    EXPECT_LE(waitingAt, textAt + 4 * 3 + 1);
    EXPECT_EQ(SpriteName(display->layers().bgimage.get()), "lighthouse_a");
    EXPECT_EQ(SpriteName(display->layers().cgimage.get()), "cg_letter");
}

// A quick load asks for the pictures of the stage its save found at the
// answer, before the restart's frames and the replay: with none of them
// decoded, their decodes are under way before the replay has run.
TEST_F(QuickLoadFramesTest, TheSavedStagesPicturesDecodeFromTheAnswerOn) {
    Play("[港 夜]\nOne.\n\n[灯台 昼]\n[ev file=cg_letter time=0]\nTwo.\n\n[港 夜]\nThree.\n");
    Settle();
    Advance();
    Settle();
    ASSERT_EQ(Shown(), "Two.");
    ASSERT_NO_FATAL_FAILURE(AnswerYes(adv->QuickSave()));
    driver.Step(5);
    Advance();
    Settle();
    ASSERT_EQ(Shown(), "Three.");
    ASSERT_EQ(SpriteName(display->layers().bgimage.get()), "harbor_c");
    engine::PictureCache::Clear();
    const long started = engine::PictureCache::Stats().aheadStarted;
    ASSERT_NO_FATAL_FAILURE(AnswerYes(adv->QuickLoad()));
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 60));
    EXPECT_EQ(adv->lastReplay.lines, 0) << "the replay has not run yet";
    EXPECT_GE(engine::PictureCache::Stats().aheadStarted, started + 2) << "the background and the CG";
    Settle();
    EXPECT_EQ(Shown(), "Two.");
    EXPECT_EQ(SpriteName(display->layers().bgimage.get()), "lighthouse_a");
    EXPECT_EQ(SpriteName(display->layers().cgimage.get()), "cg_letter");
}
