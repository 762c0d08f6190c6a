// What one character tag changes at once and what it leaves to its verbs.
#include "engine/core/RectTransform.h"
#include "tests/game/stage/CharaFixture.h"

// Plays short scenarios through the fixture and checks one character slot at a time: its object,
// position, alpha and stored state. Each test first plays to a block's text. It then either
// advances to the next text, or taps and steps until the change begins, so that the frames in
// between can be looked at. Old bodies are held in engine::Ref, which turns false once the object
// is destroyed; that is how a test sees the old look go.
class CharaTagTest : public CharaStageTest {
protected:
    static constexpr float kRight = 379;
};

TEST_F(CharaTagTest, ANameAloneChangesNothingForACharacterOnStage) {
    PlayToText("[ハル 私服 正面 出 右 time=0]\nHere.\n\n[ハル]\nStill.\n");
    engine::Ref<engine::GameObject> body = Chara(0);
    Advance();
    driver.Step(5);
    // The same pointer as before shows that the body was kept, not rebuilt with equal values.
    EXPECT_EQ(Chara(0), body.get());
    EXPECT_EQ(X(0), kRight);
    EXPECT_EQ(Alpha(0), 1.0f);
}

TEST_F(CharaTagTest, XposMovesACharacterOnStageWhileTheVerbsGoOn) {
    PlayToText("[ハル 私服 正面 出 time=0]\nHere.\n\n[ハル xpos=100 time=500 ガクガク]\nMoving.\n");
    input->Tap();
    // She stands at 0, so the first x other than 0 marks the first frame of the move.
    ASSERT_TRUE(driver.StepUntil([] { return X(0) != 0; }, 30));
    // The stored x is the target from the start of the move, while the object is still on its way.
    EXPECT_EQ(StoredX("ハル"), 100);
    EXPECT_LT(X(0), 100);
    // 500 ms are 30 frames at 60 frames per second, so 40 steps go past the end of the move.
    driver.Step(40);
    EXPECT_EQ(X(0), 100);
}

TEST_F(CharaTagTest, APositionWordWinsOverXpos) {
    PlayToText("[ハル 私服 正面 出 xpos=100 右 time=0]\nRight.\n");
    EXPECT_EQ(StoredX("ハル"), kRight);
    EXPECT_EQ(X(0), kRight);
}

TEST_F(CharaTagTest, TimeZeroDressChangeSwapsInTwoFrames) {
    PlayToText("[ハル 私服 正面 出 time=0]\nCasual.\n\n[ハル 制服 time=0]\nUniform.\n");
    engine::Ref<engine::GameObject> old = Chara(0);
    input->Tap();
    // A step may destroy the old body, so the Ref is tested before its group is read.
    ASSERT_TRUE(driver.StepUntil([&old] { return old && old->GetComponent<engine::CanvasGroup>()->alpha == 0; }, 30));
    driver.Step(1);
    EXPECT_FALSE(old);
    EXPECT_TRUE(OnStage(0));
    EXPECT_EQ(Alpha(0), 1.0f);
}

TEST_F(CharaTagTest, AFinishRequestDuringTheCrossFadeShowsTheNewLookAtOnce) {
    PlayToText("[ハル 私服 正面 出 time=0]\nCasual.\n\n[ハル 制服 time=2000]\nUniform.\n");
    engine::Ref<engine::GameObject> old = Chara(0);
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([&old] { return old && old->GetComponent<engine::CanvasGroup>()->alpha < 1; }, 30));
    driver.Step(3);
    // The key is held for one step and then let go, so that just one finish request is made.
    ADVManagerStatics::enterkey = true;
    driver.Step(1);
    ADVManagerStatics::enterkey = false;
    // The old body is still there in this frame, already clear; it goes within the next two.
    EXPECT_EQ(old->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    driver.Step(2);
    EXPECT_FALSE(old);
    EXPECT_EQ(Alpha(0), 1.0f);
}

TEST_F(CharaTagTest, TheWindowFaceChangesDressUnderTheWindowLayer) {
    PlayToText("[ハル 私服 正面 顔 time=0]\nBeside the window.\n\n[ハル 制服 time=0]\nUniform.\n");
    Advance();
    driver.Step(3);
    ASSERT_TRUE(OnStage(0));
    EXPECT_EQ(Chara(0)->transform()->parent()->gameObject()->name, "_windowCharaLayer");
    EXPECT_EQ(display->slots.windowface, "chara0");
}

TEST_F(CharaTagTest, FaceWordsReachTheFaceOfACharacterOnStage) {
    PlayToText("[ハル 私服 正面 出 time=0]\nHere.\n\n[ハル 驚き]\nOh.\n");
    Advance();
    engine::GameObject* face = display->slots.CharaFaceObjects[0].get();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetComponent<stage::ChangeFace>()->face_range, 3);
    // A tag with a face word alone leaves the dress stored by the first tag in place.
    EXPECT_EQ((display->chara.CharaStateDic["ハル"])[0], "私服");
}

TEST_F(CharaTagTest, BackAndFrontPlaceAnAppearingCharacter) {
    PlayToText("[ハル 私服 正面 出 左 time=0]\nOne.\n\n[ミナト 作業着 正面 出 右 back time=0]\nBehind.\n");
    Advance();
    ASSERT_TRUE(OnStage(1));
    EXPECT_LT(Chara(1)->transform()->GetSiblingIndex(), Chara(0)->transform()->GetSiblingIndex());
    PlayToText("[ミナト 作業着 正面 出 右 time=0]\n[ハル 私服 正面 出 左 absolute=0 time=0]\nFirst.\n");
    // absolute=0 puts ハル at the lowest index although ミナト was placed before her.
    EXPECT_EQ(Chara(0)->transform()->GetSiblingIndex(), 0);
}

TEST_F(CharaTagTest, AReturningCharacterStoresWhereItComesOnStage) {
    // ハル left from the right; she comes back at the centre (every tag starts
    // there), so ミナト on the right leaves her be and ミナト at the centre removes her.
    PlayToText(
        "[ハル 私服 正面 出 右 time=0]\nRight.\n\n[ハル 消 time=0]\nGone.\n\n[ハル 私服 正面 出 time=0]\nBack.\n\n"
        "[ミナト 作業着 正面 出 右 time=0]\nBeside.\n\n[ミナト 消 time=0]\nAway.\n\n[ミナト 作業着 正面 出 中 "
        "time=0]\nThere.\n");
    // The first advance reaches "Gone.", the second "Back.".
    Advance();
    Advance();
    ASSERT_TRUE(OnStage(0));
    EXPECT_EQ(X(0), 0);
    EXPECT_EQ(StoredX("ハル"), 0);
    Advance();
    EXPECT_TRUE(OnStage(0));
    EXPECT_TRUE(OnStage(1));
    Advance();
    Advance();
    EXPECT_TRUE(OnStage(1));
    EXPECT_EQ(Chara(0), nullptr);
}
