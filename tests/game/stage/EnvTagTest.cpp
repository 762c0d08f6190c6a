// "[env ": the shakes and the camera pan.
#include "engine/core/RectTransform.h"
#include "tests/game/stage/StageFixture.h"

class EnvTagTest : public StageTest {
protected:
    engine::Vector2 Shake() { return L().uiTransition->transform()->anchoredPosition; }
    engine::Vector2 Camera() { return L().cameraLayer->transform()->anchoredPosition; }
};

TEST_F(EnvTagTest, ShakeOffsetsStayWithinTheAmplitudeAndEndAtTheNextAdvance) {
    struct Case {
        const char* word;
        int a;
    } cases[] = {{"ガクガク", 3}, {"ガクガク大", 5}, {"カメラガクガク", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PlayToText(std::string("[灯台 夜]\n[env ") + c.word + "]\nShaking.\n");
        float lo = 0, hi = 0;
        bool moved = false;
        for (int f = 0; f < 200; ++f) {
            driver.Step(1);
            engine::Vector2 p = Shake();
            lo = std::min({lo, p.x, p.y});
            hi = std::max({hi, p.x, p.y});
            moved = moved || p.x != 0 || p.y != 0;
        }
        EXPECT_TRUE(moved);
        EXPECT_GE(lo, static_cast<float>(-c.a));
        EXPECT_LE(hi, static_cast<float>(c.a - 1));  // never +A
        EXPECT_EQ(lo, static_cast<float>(-c.a));
        if (c.a == 3) SaveFrame("shake.png");
        input->Tap();  // the advance is a finish request
        driver.Step(2);
        EXPECT_EQ(Shake().x, 0);
        EXPECT_EQ(Shake().y, 0);
    }
}

TEST_F(EnvTagTest, TimeZeroShakeReturnsToTheOriginAtOnce) {
    PlayToText("[env ガクガク time=0]\nStill.\n");
    EXPECT_EQ(Shake().x, 0);
    EXPECT_EQ(Shake().y, 0);
}

TEST_F(EnvTagTest, LinearPanReachesTheEndAfterTimeFramesAndOneMore) {
    Play("[env カメラ移動 xpos=100 time=1000]\nPanning.\n");
    // Step k shows trunc(-100 / 60 * k): the first frame shows S, the next -1.
    ASSERT_TRUE(driver.StepUntil([this] { return Camera().x != 0; }, 20));
    EXPECT_EQ(Camera().x, -1);
    driver.Step(29);
    EXPECT_EQ(Camera().x, -50);
    driver.Step(29);
    EXPECT_EQ(Camera().x, -98);  // the last loop frame is one step short
    driver.Step(1);
    EXPECT_EQ(Camera().x, -100);
    EXPECT_EQ(Camera().y, 0);  // no ypos: stays
}

TEST_F(EnvTagTest, EasedPanAndFinishRequestJumpToTheEnd) {
    Play("[env カメラ移動 ypos=-40 time=2000 accel=-1]\nEasing.\n");
    ASSERT_TRUE(driver.StepUntil([this] { return Camera().y != 0; }, 20));
    driver.Step(60);
    EXPECT_GT(Camera().y, 0);
    EXPECT_LT(Camera().y, 40);
    ADVManagerStatics::enterkey = true;
    driver.Step(1);
    EXPECT_EQ(Camera().y, 40);
    ADVManagerStatics::enterkey = false;
}

TEST_F(EnvTagTest, OneLineStartsAShakeAndAPan) {
    Play("[env ガクガク カメラ移動 xpos=10 time=500]\nBoth.\n");
    bool shook = false;
    for (int f = 0; f < 20; ++f) {
        driver.Step(1);
        shook = shook || Shake().x != 0 || Shake().y != 0;
    }
    EXPECT_TRUE(shook);
    EXPECT_LT(Camera().x, 0);
    driver.Step(40);
    EXPECT_EQ(Camera().x, -10);
    EXPECT_EQ(Shake().x, 0);
}

TEST_F(EnvTagTest, TimeZeroPanJumpsToTheEnd) {
    PlayToText("[env カメラ移動 xpos=30 ypos=20 time=0]\nThere.\n");
    EXPECT_EQ(Camera().x, -30);
    EXPECT_EQ(Camera().y, -20);
}

// The lighthouse is the stage the scenarios pan over: its pictures, at their
// natural size, still cover the whole screen once the camera has moved the
// tour's 60 pixels (and while the strongest shake moves the stage).
TEST_F(EnvTagTest, TheLighthouseCoversTheScreenAfterTheToursPanAndDuringAShake) {
    for (const char* time : {"昼", "夕", "夜"}) {
        SCOPED_TRACE(time);
        PlayToText(std::string("[灯台 ") + time + "]\n[env カメラ移動 xpos=60 time=0]\nPanned.\n");
        driver.Step(40);
        ASSERT_NE(L().bgimage->sprite, nullptr);
        engine::Vector2 c[4];
        L().bgimage->transform()->GetWorldCorners(c);
        const float shake = 10;
        EXPECT_LE(c[0].x, -shake);
        EXPECT_LE(c[0].y, -shake);
        EXPECT_GE(c[2].x, static_cast<float>(engine::Screen::width) + shake);
        EXPECT_GE(c[2].y, static_cast<float>(engine::Screen::height) + shake);
    }
}
