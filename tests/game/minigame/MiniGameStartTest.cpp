// The start screen against the server: what a start costs at and below
// the stamina it needs, the skip run counts, the refill on a shortage and
// the quiz start that spends nothing yet.
#include "engine/core/SceneManager.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/TabManager.h"
#include "game/economy/RefillPanelPaths.h"
#include "game/events/MiniGamePaths.h"
#include "tests/game/minigame/MiniGameTestSupport.h"

namespace {

using namespace minigame_test;
namespace mp = events::minigame_paths;
namespace rp = economy::refill_paths;

std::string P(const std::string& path) { return std::string(mp::kCanvas) + "/" + path; }
// Places, like the run buttons below, are numbered from 1.
std::string Place(int i) { return P(std::string(mp::kPlaces) + "/Place" + std::to_string(i)); }
// Below the skip pop-up's own canvas.
std::string Pop(const std::string& path) { return std::string(mp::kSkipCanvas) + "/" + path; }
std::string Runs(int n) { return Pop(std::string(mp::kSkipRuns) + "/Runs" + std::to_string(n)); }

// Tests set the cost with PlaceCost before opening the screen and the gauge afterwards, then clear
// the server's calls so that only traffic caused by the press is counted.
class MiniGameStartTest : public MiniGameTest {
protected:
    bool OpenStart() { return Change(mp::kScene) && flow_test::ActiveName() == mp::kScene; }
};

TEST_F(MiniGameStartTest, APlaceGameAtTheCostPlaysAndSpendsIt) {
    // Cost and gauge are equal, the lowest stamina at which a start is still allowed; it ends at
    // exactly 0.
    PlaceCost(2);
    ASSERT_TRUE(OpenStart());
    VMS::MiniGameGaugeSet(2);
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Place(3)));
    ASSERT_EQ(server->CallsTo("user/randomgame/play").size(), 1u);
    const auto call = server->CallsTo("user/randomgame/play")[0];
    // A single game carries no skipCount field; the skip test further down expects it.
    EXPECT_EQ(call.FieldNames(), (std::vector<std::string>{"lang", "storyID", "eventStoryID"}));
    EXPECT_EQ(call.Field("storyID"), "st001");
    EXPECT_EQ(Stamina(), 0);
    EXPECT_EQ(MiniGameManager::goPlaceNumber, 3);
    EXPECT_TRUE(Loaded(mp::kResultScene));
    EXPECT_TRUE(Loaded(mp::kAnimationScene));
    EXPECT_TRUE(Loaded(mp::kScene)) << "the result is added over the game";
}

TEST_F(MiniGameStartTest, BelowTheCostNothingIsPostedAndTheRefillOpens) {
    PlaceCost(2);
    ASSERT_TRUE(OpenStart());
    // One short of the cost. The press must be turned down on the client, before any post, and the
    // gauge must keep its 1.
    VMS::MiniGameGaugeSet(1);
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Place(1)));
    EXPECT_TRUE(server->CallsTo("user/randomgame/play").empty()) << "a game the gauge cannot pay is not played";
    EXPECT_EQ(Stamina(), 1);
    EXPECT_FALSE(Loaded(mp::kResultScene));
    ASSERT_TRUE(RefillOpen());
    EXPECT_EQ(economy::ReplenishManager::type, economy::ReplenishManager::MiniGame);
}

TEST_F(MiniGameStartTest, WithoutStaminaOrGemsAPressChangesNothing) {
    ASSERT_TRUE(OpenStart());
    // With coins at 0 a refill could not be paid for, so the shortage opens nothing at all.
    VMS::userStatus->coin = 0;
    VMS::MiniGameGaugeSet(0);
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(P(mp::kQuizButton)));
    ASSERT_TRUE(TapAndSettle(Place(2)));
    // Looks at every address, not just the play one, so the quiz press may not fetch a question
    // either.
    EXPECT_TRUE(server->Calls().empty());
    EXPECT_FALSE(RefillOpen());
    EXPECT_EQ(flow_test::ActiveName(), mp::kScene);
}

TEST_F(MiniGameStartTest, TheRefillFillsTheGaugeAndClosesOnTheNextFrame) {
    ASSERT_TRUE(OpenStart());
    VMS::MiniGameGaugeSet(0);
    ASSERT_TRUE(TapAndSettle(Place(1)));
    ASSERT_TRUE(RefillOpen());
    server->ClearCalls();
    ASSERT_TRUE(flow_test::Driver().Tap(rp::kRoot + std::string("/") + rp::kDecide));
    // The panel closes only after the server has answered, so the test waits for it rather than
    // stepping a fixed number of frames.
    ASSERT_TRUE(StepUntil([] { return !RefillOpen(); }));
    ASSERT_EQ(server->CallsTo("user/stamina/add").size(), 1u);
    EXPECT_EQ(server->CallsTo("user/stamina/add")[0].Field("usePoint"), "1");
    // One more frame lets the start screen redraw its stamina text from the refilled gauge.
    flow_test::Driver().Step();
    EXPECT_EQ(Stamina(), VMS::miniGameGaugeMax);
    EXPECT_EQ(TextAt(P(mp::kNowStamina)), std::to_string(VMS::miniGameGaugeMax));
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(MiniGameStartTest, SkipButtonsFollowTheCostAndARunSpendsItAll) {
    PlaceCost(2);
    ASSERT_TRUE(OpenStart());
    VMS::MiniGameGaugeSet(5);
    ASSERT_TRUE(TapAndSettle(P(mp::kSkipButton)));
    ASSERT_TRUE(Shown(Pop(mp::kSkipPOP)));
    // Runs cost 2, 4, 6, 8 and 10 against a gauge of 5, so only the first two can be chosen. The
    // array counts from 0 and the buttons from 1, hence n - 1 below.
    const bool expected[] = {true, true, false, false, false};
    for (int n = 1; n <= mp::kSkipRunCount; ++n) EXPECT_EQ(Interactable(Runs(n)), expected[n - 1]) << n << " runs";
    EXPECT_FALSE(Interactable(Pop(mp::kSkipDecide))) << "no run count chosen yet";
    ASSERT_TRUE(TapAndSettle(Runs(2)));
    EXPECT_TRUE(Interactable(Pop(mp::kSkipDecide)));
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Pop(mp::kSkipDecide)));
    // Two runs go out as one post with a count, not as two posts. They cost 2 * 2 = 4 and leave 1
    // of the 5.
    ASSERT_EQ(server->CallsTo("user/randomgame/play").size(), 1u);
    const auto call = server->CallsTo("user/randomgame/play")[0];
    EXPECT_EQ(call.FieldNames(), (std::vector<std::string>{"skipCount", "lang", "storyID", "eventStoryID"}));
    EXPECT_EQ(call.Field("skipCount"), "2");
    EXPECT_EQ(Stamina(), 1);
    EXPECT_TRUE(MiniGameManager::isSkip);
    // No place was tapped, so the program picks one itself; the test can only hold it to the range
    // 1 to 4.
    EXPECT_GE(MiniGameManager::goPlaceNumber, 1);
    EXPECT_LE(MiniGameManager::goPlaceNumber, 4);
    EXPECT_TRUE(Loaded(mp::kResultScene));
}

TEST_F(MiniGameStartTest, ASkipTheGaugeNoLongerPaysIsNotSent) {
    PlaceCost(2);
    ASSERT_TRUE(OpenStart());
    VMS::MiniGameGaugeSet(5);
    ASSERT_TRUE(TapAndSettle(P(mp::kSkipButton)));
    ASSERT_TRUE(TapAndSettle(Runs(2)));
    // The two chosen runs cost 4, which 3 no longer covers, so the price has to be checked again
    // on confirming. The choice is not cut down to the one run that could still be paid: the
    // pop-up closes and the refill opens.
    VMS::MiniGameGaugeSet(3);  // spent elsewhere while the pop-up stood open
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Pop(mp::kSkipDecide)));
    EXPECT_TRUE(server->CallsTo("user/randomgame/play").empty());
    EXPECT_EQ(Stamina(), 3);
    EXPECT_FALSE(Shown(Pop(mp::kSkipPOP)));
    EXPECT_TRUE(RefillOpen());
}

// A bar kept over every screen, as the footer is, with one button.
struct KeptBar {
    // Three clearly different channels, none of them 0, so that darkening can be measured on each.
    static constexpr engine::Color kColour{0.9f, 0.6f, 0.2f, 1};
    int taps = 0;
    engine::GameObject* button = nullptr;

    // Builds the bar in the active scene on a canvas with its own sorting order. The listener
    // keeps this pointer, so the object must stay where it is, uncopied, for as long as its button
    // can be tapped.
    KeptBar() {
        namespace ui = engine::ui;
        engine::GameObject* root = ui::Build(
            {.name = "KeptBar",
             .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = 50}},
             .children = {{.name = "Button",
                           .place = {ui::Anchor::Bottom, {0, 100}, {400, 120}},
                           .image = ui::ImageSpec{.color = kColour},
                           .parts = {ui::ButtonPart{}}}}},
            *engine::SceneManager::GetActiveScene());
        button = root->transform()->Find("Button")->gameObject();
        button->GetComponent<engine::Button>()->onClick.AddListener([this] { ++taps; });
    }
    // Renders a fresh frame before reading the pixel at the button's centre, so the colour
    // includes whatever is drawn over the bar at that moment.
    engine::Color Drawn() const {
        const engine::Vector2 at = engine::HeadlessDriver::CentreOf(button);
        flow_test::Driver().RenderFrame();
        return flow_test::Driver().renderer().PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    }
};

TEST_F(MiniGameStartTest, TheSkipPopUpShadesTheKeptBarsAndHoldsTheirTaps) {
    ASSERT_TRUE(OpenStart());
    KeptBar bar;
    flow_test::Driver().Step(1);
    // Proves that the bar can be tapped at all; without this, an unchanged count later would say
    // nothing about the pop-up.
    flow_test::Driver().Tap(bar.button);
    ASSERT_EQ(bar.taps, 1) << "the bar takes taps while no pop-up is up";
    ASSERT_TRUE(TapAndSettle(P(mp::kSkipButton)));
    ASSERT_TRUE(Shown(Pop(mp::kSkipPOP)));
    // Still drawn beneath the pop-up, darkened by its shade.
    const engine::Color drawn = bar.Drawn();
    // A black shade of opacity a leaves 1 - a of the colour beneath it. At an opacity of 0.5, for
    // example, the red of 0.9 would come out as 0.45. A bar drawn above the pop-up would keep its
    // full colour and fail.
    const float keep = 1 - screens::palette::kShade.a;
    EXPECT_NEAR(drawn.r, KeptBar::kColour.r * keep, 0.03f);
    EXPECT_NEAR(drawn.g, KeptBar::kColour.g * keep, 0.03f);
    EXPECT_NEAR(drawn.b, KeptBar::kColour.b * keep, 0.03f);
    flow_test::Driver().Tap(bar.button);
    EXPECT_EQ(bar.taps, 1) << "a tap on the bar reaches nothing beneath the pop-up";
    EXPECT_TRUE(Shown(Pop(mp::kSkipPOP)));
}

TEST_F(MiniGameStartTest, WithoutTheRecordEachRunCostsOne) {
    ASSERT_TRUE(OpenStart());
    // Dropped after the screen has opened, so the pop-up has to fall back to a cost of 1 when it
    // opens. A gauge of 3 then pays for up to three runs.
    VMS::randomGameGet.reset();
    VMS::MiniGameGaugeSet(3);
    ASSERT_TRUE(TapAndSettle(P(mp::kSkipButton)));
    const bool expected[] = {true, true, true, false, false};
    for (int n = 1; n <= mp::kSkipRunCount; ++n) EXPECT_EQ(Interactable(Runs(n)), expected[n - 1]) << n << " runs";
}

TEST_F(MiniGameStartTest, ASkipBelowOneGameOpensTheRefillInstead) {
    PlaceCost(3);
    ASSERT_TRUE(OpenStart());
    // Not even one run at a cost of 3 can be paid, so the run counts are never shown.
    VMS::MiniGameGaugeSet(2);
    ASSERT_TRUE(TapAndSettle(P(mp::kSkipButton)));
    EXPECT_FALSE(Shown(Pop(mp::kSkipPOP)));
    EXPECT_TRUE(RefillOpen());
}

TEST_F(MiniGameStartTest, TheQuizStartFetchesAQuestionAndSpendsNothing) {
    ASSERT_TRUE(OpenStart());
    VMS::MiniGameGaugeSet(1);
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(P(mp::kQuizButton)));
    EXPECT_EQ(server->CallsTo("minigame/get").size(), 1u);
    EXPECT_EQ(flow_test::ActiveName(), mp::kQuizScene);
    // The gauge would cover a game, so the unchanged 1 shows that fetching the question is free.
    EXPECT_EQ(Stamina(), 1);
    EXPECT_FALSE(MiniGameManager::isSkip);
}

TEST_F(MiniGameStartTest, TheScreenShowsStaminaTrustAndTheCost) {
    ASSERT_TRUE(OpenStart());
    VMS::MiniGameGaugeSet(4);
    // The gauge changed after the screen was opened, so a frame has to pass before the text can
    // show the new value.
    flow_test::Driver().Step();
    EXPECT_EQ(TextAt(P(mp::kNowStamina)), "4");
    EXPECT_EQ(TextAt(P(mp::kNeedStamina)), "1");
    EXPECT_EQ(TextAt(P(mp::kTrust)), "10");
    SaveFrame("start");
}

TEST_F(MiniGameStartTest, TheHintIsShownOnTheFirstVisitOnly) {
    // A value of 0 marks the hint as not yet seen; showing it stores 1, which silences the second
    // visit.
    engine::PlayerPrefs::SetInt("velq_tutorial_pop_minigame", 0);
    ASSERT_TRUE(Change(mp::kScene));
    // Waits until the hint has been both shown and closed, so that it cannot be mistaken for a new
    // one on the second visit.
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty() && !MyDialog::Instance()->GetShowDialog(); }));
    EXPECT_EQ(seenDialogs[0], SystemTextManager::GetSystemTextAutoLanguageSelect(
                                  SystemTextManager::systemTextJson.etc.TutorialMinigame));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_tutorial_pop_minigame", 0), 1);
    seenDialogs.clear();
    ASSERT_TRUE(Change(mp::kScene));
    flow_test::Driver().Step(10);
    EXPECT_TRUE(seenDialogs.empty());
}

TEST_F(MiniGameStartTest, AFailedPostIsRefusedWithoutCost) {
    ASSERT_TRUE(OpenStart());
    VMS::MiniGameGaugeSet(3);
    // Only one post fails, so a retry would succeed and spend stamina. Declining it is what makes
    // the start end in a refusal.
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/randomgame/play");
    answers = {false};  // decline the retry
    ASSERT_TRUE(TapAndSettle(Place(4)));
    EXPECT_EQ(Stamina(), 3);
    EXPECT_FALSE(Loaded(mp::kResultScene));
    // Input is blocked for the length of a request and has to come back on the failure path as
    // well.
    EXPECT_TRUE(flow_test::InputActive());
}

}  // namespace
