// Characters appearing, moving, shaking, changing dress and leaving, frame by
// frame on the real stage through character tag lines.
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "tests/game/stage/CharaFixture.h"

// Counts frames from the moment a body exists. Going through PlayToComposed keeps the frames that
// the script needs to reach the tag out of the counts.
class CharaMotionTest : public CharaStageTest {
protected:
    // Plays until character i has been composed (its first, transparent frame).
    void PlayToComposed(const std::string& script, int i = 0) {
        Play(script);
        ASSERT_TRUE(driver.StepUntil([i] { return Chara(i) != nullptr; }, 30));
    }
    // Position of the "base" child within the body, which shakes move while the body's own
    // position stays. A missing child gives -999, well outside any shake.
    static engine::Vector2 Base(int i) {
        engine::RectTransform* b = Chara(i) ? Chara(i)->transform()->Find("base") : nullptr;
        return b ? b->anchoredPosition : engine::Vector2{-999, -999};
    }
    static constexpr float kRight = 379;  // 右 at 1920: trunc(960 x 0.39583)
};

TEST_F(CharaMotionTest, PlainAppearFadesInThirtyStepsAndRecordsTheSlotAtTheEnd) {
    PlayToComposed("[ハル 私服 正面 出]\nHello.\n");
    EXPECT_EQ(Alpha(0), 0.0f);
    EXPECT_FALSE(OnStage(0));
    driver.Step(1);
    // The first step adds 1/30, so one step here and the 29 below make the 30 of a plain fade.
    EXPECT_NEAR(Alpha(0), 1.0f / 30, 1e-6);
    EXPECT_EQ(FramesUntilOnStage(0), 29);
    EXPECT_EQ(Alpha(0), 1.0f);
    EXPECT_EQ(X(0), 0);
    EXPECT_EQ(Y(0), 0);
    EXPECT_EQ(Chara(0)->transform()->parent()->gameObject()->name, "_CharaLayer");
}

TEST_F(CharaMotionTest, AppearStepCountsFollowTimeAsFractions) {
    // A time of 190 ms at 60 frames a second is F = 11.4: eleven additions of 1/11.4 give about
    // 0.965 and the twelfth passes 1. Where F is whole, rounding can leave the sum just under 1
    // and cost one more step, as in 13 for F = 12.
    struct Case {
        const char* line;
        int steps;
    } cases[] = {
        // Steps: the additions of 1/F in single precision that reach 1.
        {"[ハル 私服 正面 出 time=1000]", 61},
        {"[ハル 私服 正面 出 time=0]", 1},
        {"[ハル 私服 正面 出 time=x]", 1},
        {"[ハル 私服 正面 出 time=190]", 12},  // F = 11.4
        {"[ハル 私服 正面 出右速]", 13},  // F = 12
        {"[ハル 私服 正面 出左遅]", 49},  // F = 48
        {"[ハル 私服 正面 立ち上がり time=1]", 1 + 31 + 13},  // the rise ignores time=
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PlayToComposed(std::string(c.line) + "\nHello.\n");
        EXPECT_EQ(FramesUntilOnStage(0), c.steps);
    }
}

TEST_F(CharaMotionTest, SideAppearSlidesFifteenPixelsInward) {
    PlayToComposed("[ハル 私服 正面 出右 右]\nFrom the right.\n");
    // Positions are cut to whole pixels. The slide starts at 379 - 15 = 364 and gains half a pixel
    // a step: 364.5 after one step still reads 364, and 371.5 after fifteen reads 371.
    EXPECT_EQ(X(0), kRight - 15);
    driver.Step(1);
    EXPECT_EQ(X(0), std::trunc(kRight - 15 + 0.5f));
    driver.Step(14);
    EXPECT_EQ(X(0), std::trunc(kRight - 15 + 7.5f));
    FramesUntilOnStage(0);
    EXPECT_EQ(X(0), kRight);
    EXPECT_EQ(StoredX("ハル"), kRight);

    PlayToComposed("[ハル 私服 正面 出左]\nFrom the left.\n");
    // Without a position word the target is the centre, so coming from the left starts at +15 and
    // runs down to 0.
    EXPECT_EQ(X(0), 15);
    FramesUntilOnStage(0);
    EXPECT_EQ(X(0), 0);
}

TEST_F(CharaMotionTest, RiseJumpsBelowThenOvershootsAndSettles) {
    PlayToComposed("[ハル 私服 正面 立ち上がり]\nUp.\n");
    // Starts at opposite extremes so that the first sample sets both. Sampling follows each step,
    // so only heights present at the end of a frame are seen.
    float low = 1e9f, high = -1e9f;
    while (!OnStage(0)) {
        driver.Step(1);
        low = std::min(low, Y(0));
        high = std::max(high, Y(0));
    }
    EXPECT_EQ(low, -99);  // at -100 only within the frame in which the rise begins
    EXPECT_EQ(high, 5);
    EXPECT_EQ(Y(0), 0);
    EXPECT_EQ(Alpha(0), 1.0f);
}

TEST_F(CharaMotionTest, SquatComesDownFromAbove) {
    PlayToComposed("[ハル 私服 正面 しゃがみ速]\nDown.\n");
    driver.Step(1);
    // The start lies above the resting height, and the loop below then finds the lowest point at
    // -5, an overshoot past 0 before the body settles.
    EXPECT_GT(Y(0), 90);
    float low = 1e9f;
    while (!OnStage(0)) {
        driver.Step(1);
        low = std::min(low, Y(0));
    }
    EXPECT_EQ(low, -5);
    EXPECT_EQ(Y(0), 0);
}

TEST_F(CharaMotionTest, AFinishRequestEndsEveryMotionAtItsEndState) {
    PlayToComposed("[ハル 私服 正面 出右 右 time=2000]\nSlow.\n");
    // Three steps into a two-second motion, so alpha and position are still far from the end
    // values that the request has to produce.
    driver.Step(3);
    ADVManagerStatics::enterkey = true;
    driver.Step(1);
    ADVManagerStatics::enterkey = false;
    EXPECT_EQ(Alpha(0), 1.0f);
    EXPECT_EQ(X(0), kRight);
    EXPECT_FALSE(OnStage(0));  // the slot follows one frame later
    driver.Step(1);
    EXPECT_TRUE(OnStage(0));

    PlayToComposed("[ハル 私服 正面 しゃがみ遅]\nSlow squat.\n");
    driver.Step(5);
    // Skip is tried on the squat in place of the enter key. Here the slot is already set in the
    // frame that ends the motion, unlike in the slide above.
    ADVManagerStatics::skip = true;
    driver.Step(1);
    ADVManagerStatics::skip = false;
    EXPECT_EQ(Y(0), 0);
    EXPECT_EQ(Alpha(0), 1.0f);
    EXPECT_TRUE(OnStage(0));
}

TEST_F(CharaMotionTest, VanishToTheRightKeepsItsSideWithTime) {
    // furthest is the last position before full transparency. At half a pixel a step, 29 of 30
    // steps give 14.5, cut to 14; with time=1000 the quarter-pixel steps reach 15 on frame 60, one
    // frame before the end.
    struct Case {
        const char* word;
        int side;  // +1 right, -1 left, 0 still
        int frames;
        float furthest;
    } cases[] = {{"消右", 1, 30, 14},   {"消右 time=1000", 1, 61, 15},
                 {"消左", -1, 30, -14}, {"消左 time=500", -1, 30, -14},
                 {"消", 0, 30, 0},      {"消 time=1000", 0, 61, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PlayToText(std::string("[ハル 私服 正面 出 time=0]\nHere.\n\n[ハル ") + c.word + "]\nGone.\n");
        ASSERT_TRUE(OnStage(0));
        input->Tap();
        ASSERT_TRUE(driver.StepUntil([] { return Alpha(0) < 1; }, 30));
        float furthest = 0;
        int frames = 1;
        while (Chara(0) && Alpha(0) > 0 && frames < 200) {
            // Read before the step, so the position in the frame that reaches alpha 0 is not
            // included.
            furthest = c.side >= 0 ? std::max(furthest, X(0)) : std::min(furthest, X(0));
            driver.Step(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(furthest, c.furthest);
        driver.Step(2);
        EXPECT_EQ(Chara(0), nullptr);
        EXPECT_FALSE(OnStage(0));
    }
}

TEST_F(CharaMotionTest, AnAppearanceRemovesWhoeverStandsThereButNotTheWindowFace) {
    // Both are sent to the same place, so the second appearance has to clear the first. A
    // character shown as window face stands on a layer of its own and is left alone.
    PlayToText("[ハル 私服 正面 右 time=0]\nHaru.\n\n[ミナト 作業着 正面 右 time=0]\nMinato.\n");
    ASSERT_TRUE(OnStage(0));
    Advance();
    EXPECT_EQ(Chara(0), nullptr);
    EXPECT_TRUE(OnStage(1));

    PlayToText("[ハル 私服 正面 顔 time=0]\nWindow.\n\n[ミナト 作業着 正面 中 time=0]\nCentre.\n");
    EXPECT_EQ(display->slots.windowface, "chara0");
    EXPECT_EQ(Chara(0)->transform()->parent()->gameObject()->name, "_windowCharaLayer");
    Advance();
    EXPECT_TRUE(OnStage(0));
    EXPECT_TRUE(OnStage(1));

    // A character that left keeps its stored x; an appearance there removes nobody.
    display->slots.samePositionCharaDeleteMode = false;
    PlayToText("[ハル 私服 正面 中 time=0]\n[ミナト 作業着 正面 中 time=0]\nOverlap.\n");
    EXPECT_TRUE(OnStage(0));
    EXPECT_TRUE(OnStage(1));
    // Put back so that the setting does not outlast the part of the test that needs it.
    display->slots.samePositionCharaDeleteMode = true;
}

TEST_F(CharaMotionTest, MovesAreLinearOrEasedAndJumpWithoutTime) {
    PlayToText("[ハル 私服 正面 出 time=0]\nHere.\n\n[ハル 右 time=500]\nThere.\n\n[ハル 左]\nBack.\n");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return X(0) != 0; }, 30));
    // 500 ms are 30 steps of 379/30, about 12.6 pixels: the first reads 12 and the fifteenth 189.
    // Twenty more go past step 30, where the position has to stop at the target.
    EXPECT_EQ(X(0), std::trunc(kRight / 30));
    driver.Step(14);
    EXPECT_EQ(X(0), std::trunc(kRight / 30 * 15));
    driver.Step(20);
    EXPECT_EQ(X(0), kRight);
    ASSERT_TRUE(StepUntilWaiting());
    Advance();
    EXPECT_EQ(X(0), -kRight);

    PlayToText("[ハル 私服 正面 出 time=0]\nHere.\n\n[ハル xpos=300 time=1000 accel=-1]\nEased.\n");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return X(0) != 0; }, 30));
    // A linear move would cover 300/60 = 5 pixels in its first step. The seventy steps after it
    // outlast the 60 of the move.
    EXPECT_LT(X(0), 300.0f / 60);  // eases in
    driver.Step(70);
    EXPECT_EQ(X(0), 300);
    EXPECT_EQ(StoredX("ハル"), 300);
}

TEST_F(CharaMotionTest, ShakesStayWithinTheirRangeAndReturnTheBase) {
    struct Case {
        const char* word;
        float lo, hi;
    } cases[] = {{"ガクガク", -3, 2}, {"ガクガク大", -5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PlayToText(std::string("[ハル 私服 正面 出 time=0]\nHere.\n\n[ハル ") + c.word + " time=2000]\nShaking.\n");
        input->Tap();
        // Both extremes start at 0 and take in x and y together. The checks want the limits
        // reached exactly, so a shake that is too small fails as well as one that is too large.
        float lo = 0, hi = 0;
        for (int f = 0; f < 100; ++f) {
            driver.Step(1);
            lo = std::min({lo, Base(0).x, Base(0).y});
            hi = std::max({hi, Base(0).x, Base(0).y});
        }
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        EXPECT_EQ(X(0), 0);  // the body itself stays
        // The shake lasts 120 frames and only 100 have passed, so this request ends it midway and
        // shows that the base returns to 0 from wherever it was.
        ADVManagerStatics::enterkey = true;
        driver.Step(1);
        ADVManagerStatics::enterkey = false;
        EXPECT_EQ(Base(0).x, 0);
        EXPECT_EQ(Base(0).y, 0);
    }
}

TEST_F(CharaMotionTest, ADressChangeCrossFadesInTenStepsToANewBody) {
    PlayToText("[ハル 私服 正面 出 左 time=0]\nCasual.\n\n[ハル 制服]\nUniform.\n");
    // Follows the old body and turns false once that body is destroyed, which a plain pointer
    // would not show.
    engine::Ref<engine::GameObject> old = Chara(0);
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([&old] { return old && old->GetComponent<engine::CanvasGroup>()->alpha < 1; }, 30));
    int steps = 1;
    // The slot keeps the old body throughout the fade, so the change of pointer marks the swap.
    while (display->slots.CharaObjects[0] == old.get() && steps < 100) {
        driver.Step(1);
        ++steps;
    }
    EXPECT_EQ(steps, 11);  // 10 fading steps, then the swap a frame later
    driver.Step(1);
    EXPECT_FALSE(old);
    ASSERT_TRUE(OnStage(0));
    EXPECT_EQ(X(0), -kRight);
    EXPECT_EQ(Alpha(0), 1.0f);
    EXPECT_EQ((display->chara.CharaStateDic["ハル"]), (std::vector<std::string>{"制服", "正面", ""}));
}

TEST_F(CharaMotionTest, ADressWordWithAVanishWordHasNoCrossFade) {
    PlayToText("[ハル 私服 正面 出 time=0]\nCasual.\n\n[ハル 制服 消 time=0]\nGone.\n");
    engine::Ref<engine::GameObject> old = Chara(0);
    Advance();
    EXPECT_FALSE(old);
    EXPECT_EQ(Chara(0), nullptr);
}

// A number that does not read ends the tag's run where it is read, logged:
// what came before it stays, no verb runs.
TEST_F(CharaMotionTest, ANonNumberAttributeEndsTheTagsRunWithALogLine) {
    struct Case {
        const char* tag;
        const char* log;
        float storedX;
    };
    // Attributes are read in order. With a bad ypos the xpos=120 before it is already stored,
    // while in the other two the run ends before 右 and the stored x stays 0.
    for (const Case& c : {Case{"[ハル 私服 正面 absolute=front 右 time=0]", "absolute is not an integer", 0},
                          Case{"[ハル 私服 正面 xpos=abc 右 time=0]", "xpos is not an integer", 0},
                          Case{"[ハル 私服 正面 xpos=120 ypos=abc time=0]", "ypos is not an integer", 120}}) {
        SCOPED_TRACE(c.tag);
        engine::Log::ClearRecent();
        // Drops the 120 or any other position stored earlier, so the 0 expected for a tag that
        // stores nothing is real.
        display->chara.CharaPosXDic.clear();
        PlayToText(std::string(c.tag) + "\nNobody comes.\n");
        driver.Step(3);
        EXPECT_FALSE(OnStage(0));
        EXPECT_EQ(Chara(0), nullptr);
        EXPECT_TRUE(engine::Log::Contains(c.log));
        EXPECT_EQ(StoredX("ハル"), c.storedX);
    }
}

TEST_F(CharaMotionTest, SquatExitSinksFadesAndLeavesTheRecordHoldingTheLook) {
    PlayToText("[ハル 私服 正面 出 ypos=40 time=0]\nStanding.\n\n[ハル 私服 正面 しゃがみ消]\nDown and out.\n");
    // Starts at 40 instead of 0, so the first sinking frame is recognised by a height below 40.
    ASSERT_EQ(Y(0), 40);
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return Y(0) < 40; }, 30));
    int frames = 1;
    while (Chara(0) && frames < 200) {
        driver.Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 63);  // 61 passes of the sink, one of the next phase, then the removal
    EXPECT_FALSE(OnStage(0));
    driver.Step(2);
    // The exit line names the dress and direction again, and the record keeps them although the
    // character has left.
    EXPECT_EQ((display->chara.CharaStateDic["ハル"]), (std::vector<std::string>{"私服", "正面", ""}));
}
