// "[icon ": showing and hiding, the slide, the fade and what cuts it short.
#include "engine/core/RectTransform.h"
#include "tests/game/stage/StageFixture.h"

// Drives the icon tag through show and hide scripts and reads position, alpha and sprite straight
// from the objects under RenderCanvas/Icon. PlayToIcon stops as soon as an icon exists, so a test
// can step through the motion frame by frame, while PlayToText returns once the text has come up.
// Frame counts rest on 60 steps to a second, so time=500 is 30 steps.
class IconTagTest : public StageTest {
protected:
    engine::RectTransform* IconParent() {
        engine::GameObject* p = engine::GameObject::Find("RenderCanvas/Icon");
        return p ? p->transform() : nullptr;
    }
    // Icons come in child order, so the last entry is the one added last. One whose destruction
    // has been requested no longer counts, even if its parent still lists it. A missing parent
    // gives an empty list.
    std::vector<engine::GameObject*> Icons() {
        std::vector<engine::GameObject*> out;
        if (engine::RectTransform* p = IconParent())
            for (engine::RectTransform* c : p->children())
                if (c->gameObject()->name == "iconObj" && !c->gameObject()->IsDestroyRequested())
                    out.push_back(c->gameObject());
        return out;
    }
    engine::GameObject* Last() {
        auto icons = Icons();
        return icons.empty() ? nullptr : icons.back();
    }
    // Plays until the first icon exists.
    engine::GameObject* PlayToIcon(const std::string& script) {
        Play(script);
        // Running out of the 30 frames is not reported here. The result is then null, which
        // callers must check before using it.
        driver.StepUntil([this] { return Last() != nullptr; }, 30);
        return Last();
    }
    static float Alpha(engine::GameObject* icon) { return icon->GetComponent<engine::Image>()->color.a; }
    static engine::Vector2 Pos(engine::GameObject* icon) { return icon->transform()->anchoredPosition; }
};

TEST_F(IconTagTest, TimeZeroShowsOpaqueAtTheEndInOneStep) {
    engine::GameObject* icon = PlayToIcon("[icon show file=icon_key xpos=100 ypos=-40 time=0]\nThere.\n");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Pos(icon).x, 100);
    EXPECT_EQ(Pos(icon).y, -40);
    EXPECT_EQ(SpriteName(icon->GetComponent<engine::Image>()), "icon_key");
    driver.Step(1);
    EXPECT_EQ(Alpha(icon), 1.0f);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Alpha(Last()), 1.0f);
}

TEST_F(IconTagTest, WithoutAStartTheIconFadesInWhereItEnds) {
    engine::GameObject* icon = PlayToIcon("[icon show file=icon_shell xpos=100 time=500]\nHere.\n");
    ASSERT_NE(icon, nullptr);
    // Starts below any alpha, so the first comparison passes even for a fully clear icon.
    float last = -1;
    int frames = 0;
    while (Alpha(icon) < 1 && frames < 100) {
        EXPECT_EQ(Pos(icon).x, 100) << "frame " << frames;
        EXPECT_GE(Alpha(icon), last);
        last = Alpha(icon);
        driver.Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // alpha k/30 for k = 0..29, then opaque
    EXPECT_EQ(Pos(icon).x, 100);
}

TEST_F(IconTagTest, TheSlideEasesFromTheStartToTheEnd) {
    engine::GameObject* icon = PlayToIcon("[icon show file=icon_key startxpos=-300 xpos=300 time=1000]\nSliding.\n");
    ASSERT_NE(icon, nullptr);
    // At constant speed the first of 60 steps would already reach -290, so staying at or below
    // -299 shows the slow start of the easing.
    EXPECT_LE(Pos(icon).x, -299);  // first step: barely moved
    driver.Step(28);  // t = 29/60: just before half way
    EXPECT_LT(Pos(icon).x, 0);
    EXPECT_GT(Pos(icon).x, -40);
    // Now t = 31/60, just past half way, so x must have crossed zero, the middle between -300 and
    // 300.
    driver.Step(2);
    EXPECT_GT(Pos(icon).x, 0);
    driver.Step(40);
    EXPECT_EQ(Pos(icon).x, 300);
    EXPECT_EQ(Alpha(icon), 1.0f);
}

TEST_F(IconTagTest, ASecondIconStaysBesideTheFirstAndHideTakesOnlyTheSecond) {
    PlayToText(
        "[icon show file=icon_key xpos=-200 time=0]\n[icon show file=icon_shell xpos=200 time=0]\nTwo.\n\n"
        "[icon hide time=0]\nOne.\n");
    // Both must be present first, or a single icon left after the hide would prove nothing.
    ASSERT_EQ(Icons().size(), 2u);
    Advance();
    driver.Step(2);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(Pos(icons[0]).x, -200);
    EXPECT_EQ(SpriteName(icons[0]->GetComponent<engine::Image>()), "icon_key");
}

TEST_F(IconTagTest, HideFadesOutInPlaceAndRemovesTheIcon) {
    PlayToText("[icon show file=icon_key xpos=120 ypos=80 time=0]\nShown.\n\n[icon hide time=500]\nGone.\n");
    // Advance runs through the whole 500 ms fade, so only its outcome can be seen here. The next
    // test uses a bare tap to look inside it.
    Advance();
    EXPECT_TRUE(Icons().empty());
    ASSERT_EQ(Shown(), "Gone.");
}

TEST_F(IconTagTest, HideStaysWhereTheIconIsWhileFading) {
    PlayToText("[icon show file=icon_key xpos=120 ypos=80 time=0]\nShown.\n\n[icon hide time=500]\nGone.\n");
    input->Tap();
    // Stops at the first frame with alpha below 1. Last() is checked first because it is null once
    // the icon has been removed.
    driver.StepUntil([this] { return Last() && Alpha(Last()) < 1; }, 60);
    engine::GameObject* icon = Last();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Pos(icon).x, 120);
    EXPECT_EQ(Pos(icon).y, 80);
}

TEST_F(IconTagTest, AnAdvanceDoesNotShortenTheMotionButSkipDoes) {
    engine::GameObject* icon = PlayToIcon("[icon show file=icon_key time=1000]\nSlow.\n");
    ASSERT_NE(icon, nullptr);
    driver.Step(5);
    ADVManagerStatics::enterkey = true;
    driver.Step(1);
    ADVManagerStatics::enterkey = false;
    // About six of 60 steps have run, an alpha near 0.1. Had enterkey finished the motion, it
    // would be 1.
    EXPECT_LT(Alpha(icon), 0.2f);
    ADVManagerStatics::skip = true;
    driver.Step(1);
    ADVManagerStatics::skip = false;
    EXPECT_EQ(Alpha(icon), 1.0f);
}

TEST_F(IconTagTest, AMissingPictureStillMovesAndFades) {
    PlayToText("[icon show file=no_such_icon xpos=50 time=0]\nEmpty.\n");
    engine::GameObject* icon = Last();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, nullptr);
    EXPECT_EQ(Pos(icon).x, 50);
    EXPECT_EQ(Alpha(icon), 1.0f);
}

TEST_F(IconTagTest, HidingWhenNoIconWasShownGoesOn) {
    PlayToText("[icon hide]\nNothing to hide.\n");
    EXPECT_TRUE(Icons().empty());
    EXPECT_EQ(Shown(), "Nothing to hide.");
}

TEST_F(IconTagTest, ARunawayTimeIsCutToAMinute) {
    // Empties the recent log so that the message found below must come from this script.
    engine::Log::ClearRecent();
    engine::GameObject* icon = PlayToIcon("[icon show file=icon_key time=2000000000]\nEventually.\n");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(engine::Log::Contains("is cut to 60000 ms"));
    // 60000 ms is 3600 frames, and the limit of 3700 leaves 100 to spare for reaching the text.
    ASSERT_TRUE(StepUntilWaiting(3700));
    EXPECT_EQ(Alpha(Last()), 1.0f);
}
