// "[allimage": the blackout and the clear of the whole stage.
#include "engine/ui/Text.h"
#include "tests/game/stage/CharaFixture.h"

// Plays short scripts up to an allimage tag and checks what is left of the stage, the stored
// character data and the static flags afterwards. PlayToText stops at the line before the tag.
// From there Advance runs on to the next text, while a bare Tap lets a test catch the blackout
// part way. The hide and delete forms empty the stage, and the plain form drops only the character
// records.
class FullClearTest : public CharaStageTest {
protected:
    engine::CanvasGroup* Blackout() { return display->objects().antenImageCanvasGroup.get(); }
};

TEST_F(FullClearTest, HideFadesToBlackInThirtyFourFramesThenClearsEverything) {
    PlayToText(
        "[灯台 夜]\n[ev file=cg_lantern time=0]\n[cutin file=cutin_gull layer=0 time=0]\n"
        "[icon show file=icon_key time=0]\n[ハル 私服 正面 出 time=0]\nAll here.\n\n[allimage hide]\nCleared.\n");
    ASSERT_TRUE(OnStage(0));
    ASSERT_NE(L().bgimage->sprite, nullptr);
    input->Tap();
    // Counting starts in the frame where the blackout object becomes active, so frames spent
    // between the tap and the tag don't enter the total.
    ASSERT_TRUE(driver.StepUntil([this] { return Blackout()->gameObject()->activeSelf(); }, 30));
    EXPECT_TRUE(ADVManagerStatics::isAllImageDelete);
    int frames = 0;
    while (Blackout()->gameObject()->activeSelf() && frames < 100) {
        // Alpha is read before each step. 33 steps of 0.03 give only 0.99, so it takes a 34th to
        // pass 1, which is why the limit lies a little above 1.
        EXPECT_LE(Blackout()->alpha, 1.03f);  // 34 steps of 0.03 end at 1.02
        driver.Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 34);
    EXPECT_EQ(L().bgimage->sprite, nullptr);
    EXPECT_EQ(L().cgimage->sprite, nullptr);
    EXPECT_FALSE(L().cutinlayer[0]->activeSelf());
    EXPECT_EQ(L().cutinimage[0]->sprite, nullptr);
    EXPECT_FALSE(L().bgimage_prev->enabled());
    EXPECT_EQ(Chara(0), nullptr);
    EXPECT_FALSE(OnStage(0));
    EXPECT_EQ(engine::GameObject::Find("RenderCanvas/Icon/iconObj"), nullptr);
    EXPECT_TRUE(display->prevBGFileName.empty());
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_FALSE(ADVManagerStatics::isAllImageDelete);
    EXPECT_EQ(display->objects().imageMaterial->color().a, 1.0f);
    EXPECT_EQ(adv->extratext->color.a, 1.0f);
    EXPECT_EQ(Shown(), "Cleared.");
}

TEST_F(FullClearTest, APlainLineResetsTheRecordsButLeavesTheStage) {
    PlayToText("[灯台 夜]\n[ハル 私服 正面 右 time=0]\nHere.\n\n[allimage]\nStill here.\n");
    ASSERT_TRUE(OnStage(0));
    // Shows the record is filled beforehand, so that finding it empty after Advance proves the tag
    // emptied it.
    EXPECT_FALSE(display->chara.CharaStateDic["ハル"].empty());
    Advance();
    EXPECT_TRUE(display->chara.CharaStateDic["ハル"].empty());
    EXPECT_TRUE(OnStage(0));
    EXPECT_NE(L().bgimage->sprite, nullptr);
    EXPECT_FALSE(Blackout()->gameObject()->activeSelf());
}

TEST_F(FullClearTest, APlainLineKeepsTheStoredPositionOfACharacterStillStanding) {
    // ハル stands on the right; after the plain clear ミナト comes on at the
    // centre, which must not remove her (her stored x was not zeroed).
    PlayToText("[ハル 私服 正面 右 time=0]\nRight.\n\n[allimage]\n[ミナト 作業着 正面 中 time=0]\nBoth.\n");
    ASSERT_TRUE(OnStage(0));
    const float right = StoredX("ハル");
    EXPECT_GT(right, 0);
    Advance();
    driver.Step(5);
    EXPECT_TRUE(OnStage(0));
    EXPECT_TRUE(OnStage(1));
    EXPECT_EQ(StoredX("ハル"), right);
    EXPECT_EQ(X(0), right);
}

TEST_F(FullClearTest, AFullClearZeroesTheStoredPositions) {
    PlayToText("[ハル 私服 正面 右 time=0]\nRight.\n\n[allimage delete]\nGone.\n");
    Advance();
    // The same placement stores an x above zero in the plain clear test, so zero here comes from
    // the delete.
    EXPECT_EQ(StoredX("ハル"), 0);
}

TEST_F(FullClearTest, UnderARuleTransitionItClearsInTheFrameAfterItsStart) {
    PlayToText("[灯台 夜]\nBefore.\n\n[allimage delete]\nAfter.\n");
    // Set only once the first text is up and before the tap, so the tag starts with the flag
    // already on.
    ADVManagerStatics::universal = true;
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return ADVManagerStatics::isAllImageDelete; }, 30));
    driver.Step(1);
    EXPECT_EQ(L().bgimage->sprite, nullptr);
    EXPECT_FALSE(Blackout()->gameObject()->activeSelf());
    ADVManagerStatics::universal = false;
}

TEST_F(FullClearTest, AFinishRequestBlacksOutAtOnce) {
    PlayToText("[灯台 夜]\nBefore.\n\n[allimage hide]\nAfter.\n");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([this] { return Blackout()->gameObject()->activeSelf(); }, 30));
    // Three steps are far short of the 34 a full fade takes, so a background gone one frame later
    // can only be due to enterkey.
    driver.Step(3);
    ADVManagerStatics::enterkey = true;
    driver.Step(1);
    ADVManagerStatics::enterkey = false;
    EXPECT_EQ(L().bgimage->sprite, nullptr);
}
