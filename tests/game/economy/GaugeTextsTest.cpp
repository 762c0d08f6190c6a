// The gauge texts: counts, the time to the next refill, and no change while
// a call blocks input.
#include "game/core/ApplicationManager.h"
#include "game/core/widgets/GaugeTexts.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

using VMS = VELQMainSystem;

// Puts gauge text components on bare objects and compares their text with the static gauges and
// refill times of VELQMainSystem. A test sets the gauge and the refill time, creates the
// component, and steps a frame so that it writes its text. Formatting is also checked directly
// through the static functions. Gauges, language and clock are shared state, so the language is
// chosen after the base setup, which sets Japanese, and the gauges are filled again at the end.
class GaugeTextsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        ApplicationManager::isCheckOK = true;
        Config::SetLanguageType(Config::English);
    }
    void TearDown() override {
        VMS::StoryGaugeSet(VMS::storyGaugeMax);
        VMS::MiniGameGaugeSet(VMS::miniGameGaugeMax);
        ApplicationManager::isCheckOK = false;
        EconomyTest::TearDown();
    }

    // A text object with the component on it, enabled.
    template <class C>
    C* Make(engine::Text*& text) {
        // The text goes on before the component that writes to it, and the frame at the end gives
        // that component its first update. The caller gets the text through the reference and the
        // component as the result.
        engine::GameObject* go = engine::GameObject::Create("GaugeText");
        go->AddComponent<engine::RectTransform>();
        text = go->AddComponent<engine::Text>();
        C* c = go->AddComponent<C>();
        Frames();
        return c;
    }
};

TEST_F(GaugeTextsTest, CountOrTimeToRefill) {
    // The last argument is in minutes and matters only when the count is 0: 125 becomes 2h 5m,
    // while a count of 1 shows 1/5 whatever the time.
    EXPECT_EQ(VELQMiniGameGaugeTextUpdate::GetRemainTimeText(1, 5, 125), "1/5");
    EXPECT_EQ(VELQMiniGameGaugeTextUpdate::GetRemainTimeText(3, 5, 0), "3/5");
    EXPECT_EQ(VELQMiniGameGaugeTextUpdate::GetRemainTimeText(0, 5, 125), "2h 5m");
    EXPECT_EQ(VELQMiniGameGaugeTextUpdate::GetRemainTimeText(0, 5, 59), "0h 59m");
    Config::SetLanguageType(Config::Japanese);
    EXPECT_EQ(VELQMiniGameGaugeTextUpdate::GetRemainTimeText(0, 5, 125), "2時間5分");
}

TEST_F(GaugeTextsTest, StoryCountFollowsTheGaugeAndItsRefillClock) {
    VMS::StoryGaugeSet(0);
    // The extra 30 seconds are dropped from the text.
    VMS::StoryGaugeResetNextDateTime = kNoon.AddMinutes(125).AddSeconds(30);
    engine::Text* text = nullptr;
    Make<VELQStoryGaugeTextUpdate>(text);
    EXPECT_EQ(text->text, "2h 5m");
    VMS::StoryGaugeSet(1);
    Frames();
    EXPECT_EQ(text->text, "1/5");
    // Past the refill time the gauge is full again.
    VMS::StoryGaugeSet(0);
    // 126 minutes pass the refill time of 125 minutes 30 seconds, so the update fills the gauge
    // itself, not just the text.
    engine::Clock::Advance(126 * 60);
    Frames();
    EXPECT_EQ(text->text, "5/5");
    EXPECT_EQ(VMS::storyGauge, 5);
}

TEST_F(GaugeTextsTest, MiniGameCountWaitsWhileInputIsBlocked) {
    VMS::MiniGameGaugeSet(2);
    VMS::MiniGameGaugeResetNextDateTime = kNoon.AddHours(5);
    engine::Text* text = nullptr;
    Make<VELQMiniGameGaugeTextUpdate>(text);
    EXPECT_EQ(text->text, "2/5");
    // An inactive event system is how a running call blocks input. The gauge changes to 4
    // meanwhile, and the text catches up on the first frame after it is active again.
    VMS::eventSystemObj->SetActive(false);
    VMS::MiniGameGaugeSet(4);
    Frames(3);
    EXPECT_EQ(text->text, "2/5") << "a running call leaves the text";
    VMS::eventSystemObj->SetActive(true);
    Frames();
    EXPECT_EQ(text->text, "4/5");
}

TEST_F(GaugeTextsTest, TimeToRefillSpans) {
    struct Case {
        long long span;
        const char* text;
    } cases[] = {
        {2 * 3600 + 5 * 60 + 10, "Next 02 h 05 m left"},
        {26 * 3600 + 60, "Next 02 h 01 m left"},  // whole days dropped
        {-30, "Next 00 h 00 m left"},  // minutes component 0, not negative
        {-90, "Next 00h:00m left"},
        {-3600, "Next -01 h 00 m left"},  // whole hours past: the sign before two digits
        {-2 * 86400 - 7200, "Next -02 h 00 m left"},
    };
    // Hours and minutes are separate parts of the span, cut towards zero: 26 hours 1 minute is a
    // day, 2 hours and 1 minute, and shows 02 h 01 m. At -30 seconds the minute part is 0 and the
    // usual form is kept; at -90 it is -1, which selects the form with the colon.
    for (const Case& c : cases)
        EXPECT_EQ(VELQStoryGaugeAfterMinTextUpdate::Format("Next", c.span, "left"), c.text) << c.span;
}

TEST_F(GaugeTextsTest, TimeToRefillIsEmptyWhileTheGaugeIsFull) {
    VMS::StoryGaugeSet(2);
    VMS::StoryGaugeResetNextDateTime = kNoon.AddMinutes(65);
    engine::Text* text = nullptr;
    auto* c = Make<VELQStoryGaugeAfterMinTextUpdate>(text);
    // No word is set for the end, so the text checked below closes with the space that would come
    // before it.
    c->beforeword = "in";
    Frames();
    EXPECT_EQ(text->text, "in 01 h 05 m ");
    VMS::StoryGaugeSet(5);
    Frames();
    EXPECT_EQ(text->text, "");
}

}  // namespace
