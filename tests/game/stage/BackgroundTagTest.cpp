// The background tag played from script lines: stage names with their time of
// day, pictures by file, colour rectangles, the cross-fade and its shortcuts.
#include "tests/game/stage/StageFixture.h"

namespace {

// Plays short scripts on the story stage and checks which picture the background ends on and how
// it gets there. A tag's name is tried with a time-of-day suffix first and plain second; the old
// picture moves to the twin image bgimage_prev while bgimage fades in over it. The display
// remembers the last name and suffix, and later tags are judged by them, so the order of the
// script lines matters. Frame is one sample of that fade.
struct Frame {
    bool twin;
    float alpha;
};

}  // namespace

class BackgroundTagTest : public StageTest {
protected:
    // Steps frame by frame until the story waits, noting the background each frame.
    std::vector<Frame> Record(int maxFrames = 400) {
        std::vector<Frame> frames;
        // Each sample is taken before its step, so the state on entry is included and the frame in
        // which the story starts waiting is not. The cap ends the loop if the story never waits.
        for (int f = 0; f < maxFrames && !(adv->messagewait && adv->messagewait->activeSelf()); ++f) {
            frames.push_back({L().bgimage_prev->enabled(), L().bgimage->color.a});
            driver.Step(1);
        }
        return frames;
    }
};

TEST_F(BackgroundTagTest, StageNameAndTimeOfDayPickTheFileFromArchiveOrBuiltInStore) {
    struct Case {
        const char* line;
        const char* sprite;  // "" when no source holds either name
        const char* first;
        const char* second;
    } cases[] = {
        {"[灯台 夜]", "lighthouse_c", "lighthouse_c.png", "lighthouse.png"},  // archive "bg_stage"
        {"[灯台の中 夜]", "lighthouse_inside_c", "lighthouse_inside_c.png", "lighthouse_inside.png"},  // not "灯台"
        {"[教室 夕方]", "classroom_b", "classroom_b.png", "classroom.png"},  // "夕方" is found as "夕"
        {"[部屋 深夜（消灯）]", "room_e", "room_e.png", "room.png"},  // built-in "bg/"
        {"[部屋 夕]", "room", "room_b.png", "room.png"},  // plain name second
        {"[港]", "", "harbor昼.png", "harbor.png"},  // before any time word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PlayToText(std::string(c.line) + "\nThe wind.\n");
        EXPECT_EQ(SpriteName(L().bgimage.get()), c.sprite);
        // The name tried first is kept even when the plain file is the one shown: "[部屋 夕]" shows
        // "room" but remembers "room_b.png".
        EXPECT_EQ(display->prevBGFileName, c.first);
        EXPECT_EQ(display->prevBGFileNameWithOutStageTime, c.second);
        EXPECT_FLOAT_EQ(L().bgimage->color.a, 1.0f);
        EXPECT_FALSE(L().bgimage_prev->enabled());
    }
    SaveFrame("background.png");
}

TEST_F(BackgroundTagTest, PictureTakesItsNaturalSizeAndTheOldOneWaitsInTheTwin) {
    Play("[灯台 昼]\n[港 夜]\nThe harbour.\n");
    // Stops at the moment the new picture is set, while the fade still runs; once it has finished
    // the twin is off.
    driver.StepUntil([this] { return SpriteName(L().bgimage.get()) == "harbor_c"; }, 200);
    EXPECT_TRUE(L().bgimage_prev->enabled());
    EXPECT_EQ(SpriteName(L().bgimage_prev.get()), "lighthouse_a");
    EXPECT_FLOAT_EQ(L().bgimage->transform()->sizeDelta.x, 1920);
    EXPECT_FLOAT_EQ(L().bgimage->transform()->sizeDelta.y, 1080);
}

TEST_F(BackgroundTagTest, CrossFadeRisesByThreeHundredthsOver34FramesAfterOneFrameAtZero) {
    Play("[港 夜]\nSecond.\n");
    std::vector<float> shown;  // the new picture's alpha in every frame its twin is on
    for (const Frame& f : Record())
        if (f.twin) shown.push_back(f.alpha);
    ASSERT_EQ(shown.size(), 35u);  // one frame at 0, then 34 steps of 0.03
    // The last sample, k = 34, is 1.02: 33 steps reach only 0.99, so one more is made and the
    // alpha passes 1 for a frame before it is set to exactly 1.
    for (size_t k = 0; k < shown.size(); ++k) EXPECT_NEAR(shown[k], 0.03f * static_cast<float>(k), 1e-4) << k;
    EXPECT_FLOAT_EQ(L().bgimage->color.a, 1.0f);
    EXPECT_FALSE(L().bgimage_prev->enabled());
    // The twin also lets go of the old picture; being switched off is not all.
    EXPECT_EQ(L().bgimage_prev->sprite, nullptr);
}

TEST_F(BackgroundTagTest, TheSameStageAndTimeAgainDoesNothingAndSkipsTheBgPartOfItsLine) {
    // The repeated stage tag ends the handling of its whole line. If the file part still ran,
    // harbor_a would be shown.
    PlayToText("[灯台 夜]\n[灯台 夜][bg file=harbor_a.png]\nStill here.\n");
    EXPECT_EQ(SpriteName(L().bgimage.get()), "lighthouse_c");
    EXPECT_EQ(display->prevBGFileName, "lighthouse_c.png");
}

TEST_F(BackgroundTagTest, BgFileOfTheShownBackgroundEndsAtOnceLeavingTheTwinEnabled) {
    // The suffix "_c" left by the stage tag turns "lighthouse.png" into "lighthouse_c.png", the
    // name already shown. The routine stops there, after the copy to the twin and before the fade
    // that would switch the twin off.
    PlayToText("[灯台 夜]\n[bg file=lighthouse.png]\nSame.\n");
    EXPECT_EQ(SpriteName(L().bgimage.get()), "lighthouse_c");
    EXPECT_TRUE(L().bgimage_prev->enabled());
    EXPECT_EQ(SpriteName(L().bgimage_prev.get()), "lighthouse_c");
}

TEST_F(BackgroundTagTest, BgFileUsesTheLastStageSuffixNotTheWordOnItsLine) {
    // The first line leaves the suffix "_b", so the file becomes "lighthouse_b.png"; the "夜" on
    // the second line would have meant "_c".
    PlayToText("[港 夕]\n[bg file=lighthouse.png 夜]\nDusk.\n");
    EXPECT_EQ(SpriteName(L().bgimage.get()), "lighthouse_b");
    EXPECT_EQ(display->prevBGFileName, "lighthouse_b.png");
}

TEST_F(BackgroundTagTest, BgFileWithoutSuffixFindsThePlainPicture) {
    PlayToText("[bg file=lighthouse_rain]\nRain.\n");
    EXPECT_EQ(SpriteName(L().bgimage.get()), "lighthouse_rain");
    // No stage tag has set a suffix yet, so "昼" itself is appended to the first name tried. The
    // script gave no extension, and none is added to the remembered name.
    EXPECT_EQ(display->prevBGFileName, "lighthouse_rain昼");
}

TEST_F(BackgroundTagTest, ColourRectangleThenAMissingPictureTurnsWhiteAtTheSameSize) {
    PlayToText("[bg file=color,0x336699,width,800,height,600]\nBlue.\n");
    engine::Image* bg = L().bgimage.get();
    EXPECT_EQ(bg->sprite, nullptr);
    EXPECT_NEAR(bg->color.r, 0x33 / 255.0f, 1e-3);
    EXPECT_NEAR(bg->color.g, 0x66 / 255.0f, 1e-3);
    EXPECT_NEAR(bg->color.b, 0x99 / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(bg->color.a, 1);
    EXPECT_FLOAT_EQ(bg->transform()->sizeDelta.x, 800);
    EXPECT_FLOAT_EQ(bg->transform()->sizeDelta.y, 600);
    // A rectangle's remembered name is its colour, width and height run together: "#336699",
    // "800", "600".
    EXPECT_EQ(display->prevBGFileName, "#336699800600");

    Play("[bg file=color,0x336699,width,800,height,600]\n[bg file=nowhere.png]\nWhite.\n");
    ASSERT_TRUE(StepUntilWaiting());
    bg = L().bgimage.get();
    EXPECT_EQ(bg->sprite, nullptr);
    // The rectangle has no picture to keep, so the missing file leaves an empty image: its colour
    // turns white and its size stays 800 wide.
    EXPECT_FLOAT_EQ(bg->color.r, 1);
    EXPECT_FLOAT_EQ(bg->color.b, 1);
    EXPECT_FLOAT_EQ(bg->transform()->sizeDelta.x, 800);
    EXPECT_EQ(display->prevBGFileName, "nowhere昼.png");
}

TEST_F(BackgroundTagTest, MissingPictureKeepsTheOldOneOverItsOwnCopy) {
    PlayToText("[灯台 昼]\n[bg file=nowhere.png]\nUnchanged.\n");
    // Here a real picture was shown before, so the missing file leaves it in place; only an image
    // without a sprite turns white.
    EXPECT_EQ(SpriteName(L().bgimage.get()), "lighthouse_a");
    EXPECT_FLOAT_EQ(L().bgimage->color.a, 1);
}

TEST_F(BackgroundTagTest, UnreadableColourIsBlackAndTheRepeatFadesAgain) {
    Play("[bg file=color,0xzz,width,10,height,10]\n[bg file=color,0xzz,width,10,height,10]\nBlack.\n");
    int twinFrames = 0;
    for (const Frame& f : Record()) twinFrames += f.twin;
    // One fade keeps the twin on for 35 frames, one at zero and 34 steps, so two fades make 70.
    EXPECT_EQ(twinFrames, 70);  // no same-name test for colour rectangles: two whole fades
    EXPECT_FLOAT_EQ(L().bgimage->color.r, 0);
    EXPECT_FLOAT_EQ(L().bgimage->color.a, 1);
    // The log has the colour after its "0x" was replaced by "#".
    EXPECT_TRUE(engine::Log::Contains("#zz"));
}

TEST_F(BackgroundTagTest, FinishRequestsAndUniversalMakeTheFadeOpaqueAfterItsFirstFrame) {
    struct Case {
        const char* what;
        // Points at the static flag itself, so one loop body can raise and lower each of them. A
        // flag left raised would cut short the fade of the next case.
        bool* flag;
    } cases[] = {{"tap", &ADVManagerStatics::enterkey},
                 {"skip", &ADVManagerStatics::skip},
                 {"settings", &ADVManagerStatics::_config},
                 {"universal", &ADVManagerStatics::universal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every pass plays the same tag and still gets a fade, so the shortcut for a repeated
        // background does not reach over from the story before.
        Play("[港 昼]\nNow.\n");
        // The frame the routine copied the old picture in; it waits one frame.
        ASSERT_TRUE(driver.StepUntil([this] { return L().bgimage_prev->enabled(); }, 20));
        EXPECT_FLOAT_EQ(L().bgimage->color.a, 0);
        *c.flag = true;
        // One step takes the alpha from 0 straight to 1 and switches the twin off; no 0.03 steps
        // come between.
        driver.Step(1);
        EXPECT_FLOAT_EQ(L().bgimage->color.a, 1);
        EXPECT_FALSE(L().bgimage_prev->enabled());
        *c.flag = false;
    }
}

TEST_F(BackgroundTagTest, ATapDuringTheFadeEndsIt) {
    Play("[港 昼]\nNow.\n");
    ASSERT_TRUE(driver.StepUntil([this] { return L().bgimage_prev->enabled(); }, 20));
    // Five steps bring the alpha to about 0.15, so the check below confirms that the tap lands in
    // the middle of the fade.
    driver.Step(5);
    ASSERT_LT(L().bgimage->color.a, 0.5f);
    input->Tap();
    driver.Step(1);
    EXPECT_FLOAT_EQ(L().bgimage->color.a, 1);
}

TEST_F(BackgroundTagTest, TwoStageNamesOnOneLineRunInTableOrderThenTheBgPart) {
    engine::Log::ClearRecent();
    // "灯台" comes second on the line but runs first, and it gets "_c" although "夜" stands in the
    // other tag: the time word is searched in the whole line.
    PlayToText("[港 夜][灯台][bg file=harbor_a.png]\nAll three.\n");
    std::vector<std::string> names;
    // Only the last background is visible at the end, so the order is read from the log. Lines
    // with "filename" are passed over so that other mentions of a file do not count as a second
    // run.
    for (const std::string& line : engine::Log::Recent())
        for (const char* n : {"lighthouse_c.png", "harbor_c.png"})
            if (line.find(n) != std::string::npos && line.find("filename") == std::string::npos) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"lighthouse_c.png", "harbor_c.png"}));
    // The file form runs last, with the suffix the stage tags left.
    EXPECT_EQ(display->prevBGFileName, "harbor_a_c.png");
    // "harbor_a_c" is not in the store, so the plain name is shown while the suffixed one is
    // remembered.
    EXPECT_EQ(SpriteName(L().bgimage.get()), "harbor_a");
}
