// "[ev", "[ef " and "[cutin " played from script lines.
#include "tests/game/stage/StageFixture.h"

using stage::StageDisplay;

// Each test plays a short script through the stage and checks the sprite, colour and alpha of a
// picture layer after a counted number of frames. Tests that look inside a fade call Play, step
// the driver until the sprite or the alpha changes, and count frames from there. Tests that only
// need the outcome use PlayToText or wait for the script's text. The seen marks and the skip and
// universal flags are statics shared between tests, so a test that sets a flag puts it back, and
// one that needs an empty mark set clears it first.
class PictureTagsTest : public StageTest {
protected:
    // Frames until cond holds, counting the one the story starts in.
    int FramesUntil(const std::function<bool()>& cond, int max = 300) {
        // The condition is tested before the first step, so one that already holds gives 0.
        // Running out of frames gives max, which callers notice because they compare with a
        // smaller exact count.
        int n = 0;
        while (!cond() && n < max) {
            driver.Step(1);
            ++n;
        }
        return n;
    }
};

TEST_F(PictureTagsTest, CGFadesInOverTimeFramesAfterOneFrameAndIsMarkedSeen) {
    Play("[灯台 夜]\n[ev file=cg_lantern time=500]\nA lantern.\n");
    ASSERT_TRUE(driver.StepUntil([this] { return SpriteName(L().cgimage.get()) == "cg_lantern"; }, 200));
    // The mark is there as soon as the picture is, while its alpha is still 0, so a fade cut short
    // still counts as seen.
    EXPECT_EQ(StageDisplay::AlreadyRead_CG.count("cg_lantern"), 1u);
    EXPECT_FLOAT_EQ(L().cgimage->color.a, 0);
    EXPECT_TRUE(L().cgimage_prev->enabled());
    // The tag's frame shows it at 0; 500 ms at 60 fps are 30 steps of 1/30 from the next frame on.
    driver.Step(1);
    EXPECT_NEAR(L().cgimage->color.a, 1 / 30.0f, 1e-4);
    // With the step above this makes 15 of 30, hence an alpha of 0.5.
    driver.Step(14);
    EXPECT_NEAR(L().cgimage->color.a, 0.5f, 1e-4);
    SaveFrame("background_cg_crossfade.png");
    int rest = FramesUntil([this] { return !L().cgimage_prev->enabled(); });
    EXPECT_EQ(rest, 16);  // 15 steps, then the end state
    EXPECT_FLOAT_EQ(L().cgimage->color.a, 1);
    EXPECT_FLOAT_EQ(L().cgimage->transform()->sizeDelta.x, 1920);
}

TEST_F(PictureTagsTest, BareEvHideMarksEvAsSeenAndFadesOutOver30Frames) {
    Play("[ev file=cg_letter time=0]\n[ev hide]\nGone.\n");
    ASSERT_TRUE(driver.StepUntil([this] { return SpriteName(L().cgimage.get()) == "cg_letter"; }, 200));
    // The alpha has to reach 1 first: a new CG starts at 0, so waiting straight away for less than
    // 1 would catch the fade-in instead of the hide.
    ASSERT_TRUE(driver.StepUntil([this] { return L().cgimage->color.a == 1; }, 50));
    ASSERT_TRUE(driver.StepUntil([this] { return L().cgimage->color.a < 1; }, 50));
    EXPECT_NEAR(L().cgimage->color.a, 29 / 30.0f, 1e-4);
    int frames = FramesUntil([this] { return L().cgimage->sprite == nullptr; });
    EXPECT_EQ(frames, 30);  // 29 more steps, then the end state
    // The hide tag names no file, and the mark it leaves is the word "ev" itself, next to the one
    // of the letter.
    EXPECT_EQ(StageDisplay::AlreadyRead_CG.count("ev"), 1u);
    EXPECT_EQ(StageDisplay::AlreadyRead_CG.count("cg_letter"), 1u);
    EXPECT_FLOAT_EQ(L().cgimage->color.a, 0);
    EXPECT_FALSE(L().cgimage_prev->enabled());
}

// Hiding the CG also lifts a tint left on the shared picture material.
TEST_F(PictureTagsTest, HidingTheCGMakesThePictureMaterialOpaqueWhite) {
    Play("[ev file=cg_letter time=0]\n[ev hide time=0]\nGone.\n");
    // The tint goes on before the script is stepped to its text, so the white read back below
    // comes from the hide. None of the four values is 1, so a channel left alone fails its own
    // check.
    display->objects().imageMaterial->setColor(engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(L().cgimage->sprite, nullptr);
    const engine::Color c = display->objects().imageMaterial->color();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(PictureTagsTest, EvWithTimeZeroIsOpaqueAfterOneFrame) {
    Play("[ev file=cg_letter time=0]\nShown.\n");
    ASSERT_TRUE(driver.StepUntil([this] { return SpriteName(L().cgimage.get()) == "cg_letter"; }, 200));
    // Even with no fade time the picture's first frame is not yet the opaque one; the end state
    // comes a frame later.
    driver.Step(1);
    EXPECT_FLOAT_EQ(L().cgimage->color.a, 1);
    EXPECT_FALSE(L().cgimage_prev->enabled());
}

TEST_F(PictureTagsTest, MissingCGOnlySetsTheSeenMark) {
    PlayToText("[ev file=cg_letter time=0]\n[ev file=cg_nowhere]\nStill the letter.\n");
    EXPECT_EQ(StageDisplay::AlreadyRead_CG.count("cg_nowhere"), 1u);
    EXPECT_EQ(SpriteName(L().cgimage.get()), "cg_letter");
    EXPECT_FLOAT_EQ(L().cgimage->color.a, 1);
}

TEST_F(PictureTagsTest, EvalAndEvfLinesNeverReachTheCGLayer) {
    // Both words begin with "ev" but go on with another letter, so matching the tag by its first
    // letters alone would take them for a CG.
    for (const char* line : {"[evf file=cg_letter]", "[eval exp=1]"}) {
        SCOPED_TRACE(line);
        // The set is static and may hold marks from earlier scripts; cleared here, it can only be
        // filled by this line.
        StageDisplay::AlreadyRead_CG.clear();
        PlayToText(std::string(line) + "\nNothing.\n");
        EXPECT_TRUE(StageDisplay::AlreadyRead_CG.empty());
        EXPECT_EQ(L().cgimage->sprite, nullptr);
    }
}

TEST_F(PictureTagsTest, ColourLayerFadesInItsColourAndOut) {
    Play("[ef file=color,0xff0000,width,1920,height,1080 time=100]\nRed.\n");
    // 100 ms: 6 frames, without a first wait; the script goes on meanwhile.
    ASSERT_TRUE(driver.StepUntil([this] { return L().efimage_prev->enabled(); }, 20));
    EXPECT_EQ(driver.StepUntil([this] { return !L().efimage_prev->enabled(); }, 20), true);
    EXPECT_FLOAT_EQ(L().efimage->color.r, 1);
    EXPECT_FLOAT_EQ(L().efimage->color.g, 0);
    EXPECT_FALSE(L().efimage_prev->enabled());
    // Blue is put up at once and then faded out. The checks below show that the hide lowers only
    // the alpha: b is still 1 when a is 0.
    Play("[ef file=color,0x0000ff,width,1920,height,1080 time=0]\n[ef hide time=100]\nClear.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_FLOAT_EQ(L().efimage->color.a, 0);
    EXPECT_FLOAT_EQ(L().efimage->color.b, 1);
    EXPECT_FALSE(L().efimage_prev->enabled());
}

TEST_F(PictureTagsTest, CutInsShowOnTheirLayers) {
    PlayToText(
        "[灯台 昼]\n[cutin file=cutin_gull layer=1 time=0]\n"
        "[cutin file=color,0x00ff00,width,300,height,200 layer=2 time=0]\nGull.\n");
    driver.Step(2);
    EXPECT_TRUE(L().cutinlayer[1]->activeSelf());
    EXPECT_EQ(SpriteName(L().cutinimage[1].get()), "cutin_gull");  // built-in "cutin/", not "cg/"
    EXPECT_FLOAT_EQ(L().cutinimage[1]->transform()->sizeDelta.x, 640);
    EXPECT_FLOAT_EQ(L().cutinimage[1]->color.a, 1);
    EXPECT_TRUE(L().cutinlayer[2]->activeSelf());
    EXPECT_FLOAT_EQ(L().cutinimage[2]->color.g, 1);
    // A colour takes its size from the tag, here 300 wide, while the gull on layer 1 is 640 wide
    // with no size given.
    EXPECT_FLOAT_EQ(L().cutinimage[2]->transform()->sizeDelta.x, 300);
    EXPECT_FALSE(L().cutinlayer[0]->activeSelf());  // the colour went to layer 2, not 0
    SaveFrame("cutin.png");
}

TEST_F(PictureTagsTest, CutInHideFadesOutAndSwitchesTheLayerOff) {
    // The first tag gives no layer and the hide names layer 0; the hide finds the cut-in because 0
    // is the default.
    PlayToText("[cutin file=cutin_compass time=0]\n[cutin layer=0 hide time=100]\nAway.\n");
    driver.Step(2);
    EXPECT_FALSE(L().cutinlayer[0]->activeSelf());
    EXPECT_EQ(L().cutinimage[0]->sprite, nullptr);
    EXPECT_FLOAT_EQ(L().cutinimage[0]->color.a, 0);
}

// The hide drops the sprite but keeps colour and size. The missing file then switches the layer on
// again with no sprite, so the green of 300 by 200 shows once more.
TEST_F(PictureTagsTest, MissingCutInOnAHiddenLayerShowsAPlainRectangleInItsLastColourAndSize) {
    PlayToText(
        "[cutin file=color,0x00ff00,width,300,height,200 time=0]\n[cutin hide time=0]\n"
        "[cutin file=cutin_nowhere time=0]\nRectangle.\n");
    driver.Step(2);
    EXPECT_TRUE(L().cutinlayer[0]->activeSelf());
    EXPECT_EQ(L().cutinimage[0]->sprite, nullptr);
    EXPECT_FLOAT_EQ(L().cutinimage[0]->color.g, 1);
    EXPECT_FLOAT_EQ(L().cutinimage[0]->color.a, 1);
    EXPECT_FLOAT_EQ(L().cutinimage[0]->transform()->sizeDelta.x, 300);
}

TEST_F(PictureTagsTest, CutInLayerOutOfRangeIsRefusedWithALogLine) {
    // The layers are 0 to 2: "3" is one past the end, "-1" one before the start, and "99999" far
    // outside.
    for (const char* layer : {"3", "-1", "99999"}) {
        SCOPED_TRACE(layer);
        engine::Log::ClearRecent();
        PlayToText(std::string("[cutin file=cutin_gull layer=") + layer + "]\nNothing.\n");
        EXPECT_TRUE(engine::Log::Contains("cut-in layer " + std::string(layer) + " does not exist"));
        // Every layer is checked, so a bad number moved to the nearest valid layer would fail too.
        for (auto& l : L().cutinlayer) EXPECT_FALSE(l->activeSelf());
    }
}

TEST_F(PictureTagsTest, FinishRequestJumpsEveryFadeToItsEndInTheSameFrame) {
    Play("[ev file=cg_lantern time=5000]\nLong.\n");
    ASSERT_TRUE(driver.StepUntil([this] { return SpriteName(L().cgimage.get()) == "cg_lantern"; }, 200));
    // 5000 ms are 300 frames, so three steps give an alpha near 0.01. The jump to 1 below cannot
    // come from the fade's own pace.
    driver.Step(3);
    ASSERT_LT(L().cgimage->color.a, 0.2f);
    ADVManagerStatics::skip = true;
    driver.Step(1);
    EXPECT_FLOAT_EQ(L().cgimage->color.a, 1);
    ADVManagerStatics::skip = false;
}

TEST_F(PictureTagsTest, UniversalSkipsTheFadesOfCGColourAndCutIn) {
    // The opening wait holds the picture tags back for about 6 frames, so the flag can be set
    // after Play and still be on when they run.
    Play(
        "[wait time=100]\n[ev file=cg_letter time=5000]\n[ef file=color,0x000000,width,10,height,10 time=5000]\n"
        "[cutin file=cutin_gull time=5000]\nRevealed.\n");
    ADVManagerStatics::universal = true;  // as a rule transition sets it
    ASSERT_TRUE(driver.StepUntil([this] { return SpriteName(L().cgimage.get()) == "cg_letter"; }, 200));
    // Two frames against fades of 300 each: full alpha on all three layers means the fades were
    // skipped.
    driver.Step(2);
    EXPECT_FLOAT_EQ(L().cgimage->color.a, 1);
    EXPECT_FLOAT_EQ(L().efimage->color.a, 1);
    EXPECT_FLOAT_EQ(L().cutinimage[0]->color.a, 1);
    EXPECT_FALSE(L().cutinimage_prev[0]->enabled());
    ADVManagerStatics::universal = false;
}
