// The verbs' numbers at 60 frames per second: frame counts as fractions,
// drift sides and the rise and squat keyframes.
#include <gtest/gtest.h>

#include "game/stage/CharaVerbs.h"

namespace {

// Checks by table the numbers the planning functions read out of a tag line, with no stage and no
// frame loop. Milliseconds become frames at this rate: time=1000 is 60 frames. The words in the
// line choose the base counts, and the endings 速 and 遅 choose quicker or slower ones. Each check
// prints its line, so a failing row can be told from the others.
constexpr float kFps = 60;

}  // namespace

// 250.5 ms make 250.5 / 1000 * 60 = 15.03 frames, and 10 ms stay at 0.6, below one frame. Zero, a
// negative time and a word that is no number all give 1.
TEST(CharaVerbs, AppearFramesKeepFractions) {
    struct Case {
        const char* line;
        float frames;
    } cases[] = {
        {"[ハル 出]", 30},           {"[ハル 出 time=1000]", 60}, {"[ハル 出 time=250.5]", 15.03f},
        {"[ハル 出 time=0]", 1},     {"[ハル 出 time=abc]", 1},   {"[ハル 出 time=-400]", 1},
        {"[ハル 出 time=10]", 0.6f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(stage::AppearFrames(c.line, kFps), c.frames) << c.line;
}

// The third argument is the count used when no speed word for that side is found: 30 and 60 come
// back unchanged, while 速 puts 12 and 遅 48 in its place.
TEST(CharaVerbs, SideSpeedWordsOverrideAndSlowWins) {
    EXPECT_FLOAT_EQ(stage::SideAppearFrames("[ハル 出右速]", "出右", 30, kFps), 12);
    EXPECT_FLOAT_EQ(stage::SideAppearFrames("[ハル 出右遅]", "出右", 30, kFps), 48);
    EXPECT_FLOAT_EQ(stage::SideAppearFrames("[ハル 出右速 出右遅]", "出右", 30, kFps), 48);
    EXPECT_FLOAT_EQ(stage::SideAppearFrames("[ハル 出右 time=1000]", "出右", 60, kFps), 60);
    EXPECT_FLOAT_EQ(stage::SideAppearFrames("[ハル 出左速]", "出右", 30, kFps), 30);  // the other side's word
}

// The whole drift is 15, spread over the frames: 15 / 30 = 0.5, 15 / 12 = 1.25, 15 / 60 = 0.25. A
// time overrides the speed word, so 消右速 with time=0 takes all 15 in one frame. With both sides
// named, left wins.
TEST(CharaVerbs, VanishKeepsItsSideWithAndWithoutTime) {
    struct Case {
        const char* line;
        float frames, addposx;
    } cases[] = {
        {"[ハル 消]", 30, 0},
        {"[ハル 消右]", 30, -0.5f},  // taken off x: drifts right
        {"[ハル 消右速]", 12, -1.25f},
        {"[ハル 消右遅]", 48, -15.0f / 48},
        {"[ハル 消左]", 30, 0.5f},
        {"[ハル 消右 消左]", 30, 0.5f},
        {"[ハル 消右 time=1000]", 60, -0.25f},
        {"[ハル 消左 time=1000]", 60, 0.25f},
        {"[ハル 消 time=1000]", 60, 0},
        {"[ハル 消右速 time=0]", 1, -15},
    };
    for (const Case& c : cases) {
        const stage::VanishPlan p = stage::PlanVanish(c.line, kFps);
        EXPECT_FLOAT_EQ(p.frames, c.frames) << c.line;
        EXPECT_FLOAT_EQ(p.addposx, c.addposx) << c.line;
    }
}

TEST(CharaVerbs, RiseAndSquatKeyframes) {
    using T = stage::BustUpShowHideMoveType;
    struct Case {
        const char* line;
        T type;
        stage::Keyframes value, time;
    } cases[] = {
        {"[ハル 立ち上がり]", T::Rising, {-60, 45, 40}, {0, 30, 12}},
        {"[ハル 立ち上がり速]", T::Rising, {-60, 45, 40}, {0, 18, 6}},
        {"[ハル 立ち上がり遅]", T::Rising, {-60, 45, 40}, {0, 60, 18}},
        {"[ハル 立ち上がり time=2000]", T::Rising, {-60, 45, 40}, {0, 30, 12}},
        {"[ハル しゃがみ]", T::SquatDown, {140, 35, 40}, {0, 60, 30}},
        {"[ハル しゃがみ速]", T::SquatDown, {140, 35, 40}, {0, 30, 30}},
        {"[ハル しゃがみ遅]", T::SquatDown, {140, 35, 40}, {0, 90, 30}},
        {"[ハル 立ち上がり しゃがみ]", T::SquatDown, {140, 35, 40}, {0, 60, 30}},
    };
    for (const Case& c : cases) {
        // Against the 40 given here, a rise starts 100 less, goes 5 beyond and settles at 40; a
        // squat starts 100 more and dips 5 under. A time in the line does not change these frames.
        const stage::RiseSquat k = stage::RiseSquatKeyframes(c.line, 40, kFps);
        EXPECT_EQ(k.type, c.type) << c.line;
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(k.value[j], c.value[j]) << c.line << " value " << j;
            EXPECT_NEAR(k.time[j], c.time[j], 1e-4) << c.line << " time " << j;
        }
    }
}

// The fade lasts as long as the wait and the moves together: 18 + 18 + 60 = 96, or 9 + 6 + 21 = 36
// for the quick one. The last row shows that a time is not heeded here.
TEST(CharaVerbs, ExitRows) {
    struct Case {
        const char* line;
        stage::Keyframes value, time;
        float wait, fadeFrames;
    } cases[] = {
        {"[ハル 立ち上がり消]", {-5, 50, 0}, {18, 60, 0}, 18, 96},
        {"[ハル 立ち上がり消速]", {-5, 50, 0}, {6, 21, 0}, 9, 36},
        {"[ハル 立ち上がり消遅]", {-5, 50, 0}, {18, 90, 0}, 18, 126},
        {"[ハル しゃがみ消]", {-100, 0, 0}, {60, 0, 0}, 0, 60},
        {"[ハル しゃがみ消速]", {-100, 0, 0}, {18, 0, 0}, 0, 18},
        {"[ハル しゃがみ消遅 time=100]", {-100, 0, 0}, {90, 0, 0}, 0, 90},
    };
    for (const Case& c : cases) {
        auto p = stage::PlanExit(c.line, kFps);
        ASSERT_TRUE(p) << c.line;
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(p->value[j], c.value[j]) << c.line;
            EXPECT_NEAR(p->time[j], c.time[j], 1e-4) << c.line;
        }
        EXPECT_NEAR(p->wait[0], c.wait, 1e-4) << c.line;
        // addalpha is the share taken in one frame, so its inverse is the length of the fade.
        EXPECT_NEAR(1.0f / p->addalpha, c.fadeFrames, 1e-3) << c.line;
    }
    EXPECT_FALSE(stage::PlanExit("[ハル 消]", kFps));
    EXPECT_FALSE(stage::PlanExit("[ハル 立ち上がり]", kFps));
    // A longer word that merely begins with an exit word is no exit.
    EXPECT_FALSE(stage::PlanExit("[ハル 立ち上がり消え]", kFps));
}

// The exits しゃがみ消 and the like form a group of their own: HasAnyVanishWord counts them,
// HasVanishWord and HasRiseOrSquatWord do not.
TEST(CharaVerbs, WordGroups) {
    EXPECT_TRUE(stage::HasVanishWord("[ハル 消左遅]"));
    EXPECT_FALSE(stage::HasVanishWord("[ハル しゃがみ消]"));
    EXPECT_TRUE(stage::HasAnyVanishWord("[ハル しゃがみ消]"));
    EXPECT_TRUE(stage::HasSideWord("[ハル 出右速]", "出右"));
    EXPECT_FALSE(stage::HasSideWord("[ハル 出右速]", "出左"));
    EXPECT_TRUE(stage::HasRiseOrSquatWord("[ハル しゃがみ遅]"));
    EXPECT_FALSE(stage::HasRiseOrSquatWord("[ハル しゃがみ消]"));
}
