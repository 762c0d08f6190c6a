// The result screen against the server: the gate test, the layouts it
// picks with and without an event, the skip and stamina gates of play
// again, the point texts, and the video bonus whose size the server picks.
#include "engine/data/Json.h"
#include "game/events/MiniGameGates.h"
#include "game/events/MiniGamePaths.h"
#include "tests/game/core/screens/ClipVideoSupport.h"
#include "tests/game/minigame/MiniGameTestSupport.h"

namespace {

using namespace minigame_test;
namespace mp = events::minigame_paths;

std::string R(const std::string& path) { return std::string(mp::kResultCanvas) + "/" + path; }
std::string Place(int i) { return std::string(mp::kCanvas) + "/" + mp::kPlaces + "/Place" + std::to_string(i); }

// The optionals keep a value that was not sent apart from a sent 0; the table below has cases for
// both.
struct GateCase {
    std::optional<int> route1, route2, points;
    bool open;
};

TEST(MiniGameGates, RequiredPointsOpenAtOrBelowThePoints) {
    // A route opens when its requirement is above 0 and not above the points, and either route is
    // enough. With 40 and 30 at 35 points, route 1 stays shut but route 2 opens the gate. A
    // requirement of 0 counts as none, so 50 points do not open it, and absent points open
    // nothing.
    const GateCase cases[] = {
        {20, std::nullopt, 20, true},
        {20, std::nullopt, 19, false},
        {0, std::nullopt, 50, false},
        {std::nullopt, std::nullopt, 50, false},
        {0, 30, 30, true},
        {40, 30, 35, true},
        {20, std::nullopt, std::nullopt, false},
    };
    for (const GateCase& c : cases) {
        ServerRecords::NextScenarios next;
        next.route1RequiredMissionPoint = c.route1;
        next.route2RequiredMissionPoint = c.route2;
        // In the failure message -1 stands for an absent value; it is never passed to the gate.
        EXPECT_EQ(events::MiniGateOpen(next, c.points), c.open)
            << c.route1.value_or(-1) << "/" << c.route2.value_or(-1) << " at " << c.points.value_or(-1);
    }
}

// Each test prepares the server's outcomes and, if needed, an event, then plays through to the
// result screen and reads its widgets. Outcomes and JoinEvent have to run before PlayPlace, since
// the game is settled on the way to the result.
class MiniGameResultTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        // The preference names the joined event route. Removing it makes each test start without
        // an event until JoinEvent sets it again.
        engine::PlayerPrefs::DeleteKey("velq_event_route_id");
    }

    // Outcomes the server draws next (win +10, draw +5, lose +2).
    void Outcomes(json list) {
        // Replaces the whole list, so a list with one entry fixes the result of the game.
        server->WithModel([&](velq::testing::Model& m) { m.data["randomGameResults"] = list; });
    }

    // A joined event whose route has mission points and the given next scenarios (null: none listed).
    void JoinEvent(const json& next, int mission = 30) {
        // The same status goes to the server's player and to the client's records, so both sides
        // begin with the same points. The route id must match in the status and in the preference,
        // and the event id in the event list goes with them.
        json route = {{"eventStoryID", "ev1_r1"}, {"currentMissionPoint", mission}};
        // A null argument leaves the key out altogether, while an empty array is written as an
        // empty list. The two are different inputs to the layout choice.
        if (!next.is_null()) route["nextScenarios"] = next;
        const json status = {{"status", "open"}, {"scenarioStatus", json::array({route})}};
        WithPlayer([&](json& p) { p["eventStatus"] = status; });
        // Parsed from the same JSON text that went to the server, so the two copies cannot differ
        // in content.
        VMS::eventStatus =
            std::make_shared<VMS::EventStatus>(*engine::Json::ParseRecord<VMS::EventStatus>(status.dump()));
        VMS::eventGet = std::make_shared<VMS::EventGet>();
        VMS::eventGet->events.push_back({.eventID = "ev1", .status = 1});
        engine::PlayerPrefs::SetString("velq_event_route_id", "ev1_r1");
    }

    // A place game from the start screen, to its result.
    bool PlayPlace(int place = 1) {
        // Stops at the first step that fails and returns false, so callers wrap it in ASSERT_TRUE
        // and never read widgets of a result that did not open. The two extra frames let the
        // result screen fill in its texts and buttons.
        if (!Change(mp::kScene)) return false;
        if (!TapAndSettle(Place(place)) || !Loaded(mp::kResultScene)) return false;
        flow_test::Driver().Step(2);
        return true;
    }
    // The story button exists once per layout. Checking all three proves that no story is offered,
    // whichever layout was picked.
    static bool GoStoryShown() {
        return Shown(R(mp::kGoStory)) || Shown(R(mp::kEventGoStory)) || Shown(R(mp::kEventGoStoryL));
    }
};

TEST_F(MiniGameResultTest, WithoutAnEventAWinThatReachesTheGateOffersTheStory) {
    Outcomes({"win"});
    ASSERT_TRUE(PlayPlace());
    EXPECT_TRUE(Shown(R(mp::kMainOnly)));
    EXPECT_FALSE(Shown(R(mp::kMainAndEvent)));
    EXPECT_FALSE(Shown(R(mp::kPopupLL)));
    ASSERT_TRUE(Shown(R(mp::kGoStory)));
    EXPECT_EQ(TextAt(R(std::string(mp::kGoStory) + "/Text")),
              SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.goStory));
    EXPECT_EQ(TextAt(R(mp::kPoint)), "10 → 20") << "before and after the game";
    EXPECT_EQ(TextAt(R(mp::kTitleS)),
              SystemTextManager::TextReplace(SystemTextManager::GetSystemTextAutoLanguageSelect(
                                                 SystemTextManager::systemTextJson.etc.yourTrustIncreasedBy),
                                             "[num]", {"10"}));
    EXPECT_FALSE(Shown(R(mp::kTextSpace))) << "the place game has no tips";
    // The client's own record has to follow too, not just the text on the screen.
    EXPECT_EQ(*VMS::GetCurrentScenarioStatus()->currentMissionPoint, 20);
    SaveFrame("result");
}

TEST_F(MiniGameResultTest, ALossBelowTheGateOffersNoStory) {
    // A loss gives 10 + 2 = 12 points and offers no story, while the win in the test above reaches
    // 20 and does. The default story gate therefore lies above 12 and at or below 20.
    Outcomes({"lose"});
    ASSERT_TRUE(PlayPlace());
    EXPECT_EQ(TextAt(R(mp::kPoint)), "10 → 12");
    EXPECT_FALSE(GoStoryShown());
}

TEST_F(MiniGameResultTest, AnOpenStoryGateWithAnEmptyEventListUsesTheLargeLayout) {
    Outcomes({"win"});
    // The list is present but empty, so there is no event scenario to go to. The large layout is
    // still used, with its story button shown and its event button hidden.
    JoinEvent(json::array());
    ASSERT_TRUE(PlayPlace());
    EXPECT_TRUE(Shown(R(mp::kPopupLL)));
    EXPECT_TRUE(Shown(R(mp::kMainAndEventL)));
    EXPECT_FALSE(Shown(R(mp::kPopupS)));
    EXPECT_TRUE(Shown(R(mp::kEventGoStoryL)));
    EXPECT_FALSE(Shown(R(mp::kEventGoEventL)));
    EXPECT_EQ(TextAt(R(mp::kEventEventPointL)), "30 → 40");
    // The event's points rise by the same 10 as the story's, from 30 to 40.
    EXPECT_EQ(VMS::GetEventCurrentMissionPoint(), 40);
}

TEST_F(MiniGameResultTest, WithoutAStoryGateTheSmallLayoutCarriesTheEventGate) {
    Outcomes({"lose"});
    // The loss brings the event from 30 to 32, which meets this requirement exactly, while the
    // story stops at 12 and remains shut. Only the event button may appear.
    JoinEvent(json::array({{{"eventScenarioID", "ev1_s2"}, {"route1RequiredMissionPoint", 32}}}));
    ASSERT_TRUE(PlayPlace());
    EXPECT_TRUE(Shown(R(mp::kPopupS)));
    EXPECT_TRUE(Shown(R(mp::kMainAndEvent)));
    EXPECT_FALSE(Shown(R(mp::kMainOnly)));
    EXPECT_FALSE(Shown(R(mp::kPopupLL)));
    EXPECT_TRUE(Shown(R(mp::kEventGoEvent)));
    EXPECT_FALSE(GoStoryShown());
    EXPECT_EQ(TextAt(R(mp::kEventEventPoint)), "30 → 32");
}

TEST_F(MiniGameResultTest, AnOpenStoryGateButAClosedEventGateStaysSmall) {
    Outcomes({"win"});
    // After the win the event stands at 40, short of 100, while the story at 20 is open. The small
    // layout then carries the story button instead of the event one.
    JoinEvent(json::array({{{"eventScenarioID", "ev1_s2"}, {"route1RequiredMissionPoint", 100}}}));
    ASSERT_TRUE(PlayPlace());
    EXPECT_TRUE(Shown(R(mp::kPopupS)));
    EXPECT_TRUE(Shown(R(mp::kEventGoStory)));
    EXPECT_FALSE(Shown(R(mp::kEventGoEvent)));
}

TEST_F(MiniGameResultTest, AfterASkipRunPlayAgainIsHiddenAndIgnored) {
    ASSERT_TRUE(Change(mp::kScene));
    // The skip route to the result: open the pop-up, choose one run, then confirm.
    ASSERT_TRUE(TapAndSettle(std::string(mp::kCanvas) + "/" + mp::kSkipButton));
    ASSERT_TRUE(TapAndSettle(std::string(mp::kSkipCanvas) + "/" + mp::kSkipRuns + "/Runs1"));
    ASSERT_TRUE(TapAndSettle(std::string(mp::kSkipCanvas) + "/" + mp::kSkipDecide));
    ASSERT_TRUE(Loaded(mp::kResultScene));
    flow_test::Driver().Step(2);
    EXPECT_FALSE(Shown(R(mp::kPlayMore)));
    server->ClearCalls();
    // The button is hidden and cannot be tapped, so the handler is called directly to show that it
    // refuses by itself after a skip run.
    engine::GameObject::Find("MiniGameResult")->GetComponent<MiniGameResult>()->PlayMore();
    // A post would reach the server within this real time.
    EXPECT_FALSE(flow_test::Driver().StepUntilWithin([this] { return !server->CallsTo("minigame/get").empty(); }, 1.5));
    EXPECT_EQ(flow_test::ActiveName(), mp::kResultScene);
}

TEST_F(MiniGameResultTest, WithoutStaminaPlayAgainIsShownButNotInteractable) {
    Outcomes({"draw"});
    // Enough for this one game at the default cost of 1, which leaves 0 for another. Unlike after
    // a skip run, the button stays visible and is only disabled.
    VMS::MiniGameGaugeSet(1);
    ASSERT_TRUE(PlayPlace());
    EXPECT_EQ(Stamina(), 0);
    EXPECT_TRUE(Shown(R(mp::kPlayMore)));
    EXPECT_FALSE(Interactable(R(mp::kPlayMore)));
    EXPECT_EQ(TextAt(R(mp::kStamina)), "0");
}

TEST_F(MiniGameResultTest, PlayAgainOpensTheQuiz) {
    Outcomes({"draw"});
    ASSERT_TRUE(PlayPlace());
    ASSERT_TRUE(TapAndSettle(R(mp::kPlayMore)));
    // Play again leads to the quiz even though the game just finished was a place game.
    EXPECT_EQ(flow_test::ActiveName(), mp::kQuizScene);
    EXPECT_FALSE(MiniGameManager::isAdReward);
}

// The result lies over the bars: its back (a tap, or the cancel key) leads to the game and its footer's home.
class MiniGameResultBackTest : public MiniGameResultTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MiniGameResultBackTest, LeavesTheResultForTheGame) {
    Outcomes({"lose"});
    ASSERT_TRUE(PlayPlace());
    // The suite runs with both values of the parameter: true leaves with the cancel key, false
    // with a tap on the back control.
    if (GetParam())
        engine::InputDriver::TapKey(engine::KeyCode::Escape);
    else
        ASSERT_TRUE(flow_test::Driver().Tap(R(mp::kResultBack)));
    // Both conditions are needed, because the game scene stays loaded beneath the result: the
    // result must be gone and the game must be the active scene.
    EXPECT_TRUE(StepUntil([] { return !Loaded(mp::kResultScene) && flow_test::ActiveName() == mp::kScene; }, 10))
        << "the result stays up";
}

INSTANTIATE_TEST_SUITE_P(ByTapAndByKey, MiniGameResultBackTest, ::testing::Bool());

TEST_F(MiniGameResultTest, TheBonusIsWhatTheServerGrantsAndTheScreenThanks) {
    Outcomes({"lose"});
    server->WithModel([](velq::testing::Model& m) { m.data["randomGameBonusPoints"] = 7; });
    ASSERT_TRUE(PlayPlace());
    // Taken after the game has been paid for, so the comparison at the end covers the bonus alone.
    const int stamina = Stamina();
    // The clip has to be ready before the tap, and FinishShow then plays the part of the viewer
    // reaching the reward.
    ads->MakeReady(engine::AdKind::Rewarded);
    // The game itself posts to the same address as the bonus. Clearing the calls here makes the
    // single call found below the bonus.
    server->ClearCalls();
    ASSERT_TRUE(flow_test::Driver().Tap(R(mp::kAdReward)));
    ads->FinishShow(engine::AdKind::Rewarded, true);
    ASSERT_TRUE(StepUntil([] { return MiniGameManager::isAdReward && Shown(R(mp::kAdRewardImage)); }));
    flow_test::Driver().Step(2);
    ASSERT_EQ(server->CallsTo("user/randomgame/play").size(), 1u);
    const auto call = server->CallsTo("user/randomgame/play")[0];
    EXPECT_EQ(call.FieldNames(), (std::vector<std::string>{"skipCount", "lang", "storyID", "eventStoryID"}));
    // A plain place game sends no skipCount and a skip run sends its number of runs; the bonus is
    // told apart by this value in the same field.
    EXPECT_EQ(call.Field("skipCount"), "999");
    EXPECT_EQ(*VMS::GetCurrentScenarioStatus()->currentMissionPoint, 19) << "12 after the game, 7 granted";
    EXPECT_EQ(TextAt(R(mp::kAdRewardText)),
              SystemTextManager::TextReplace(SystemTextManager::GetSystemTextAutoLanguageSelect(
                                                 SystemTextManager::systemTextJson.etc.yourScoreIncreased),
                                             "[num]", {"7"}));
    EXPECT_EQ(TextAt(R(mp::kTitleS)), SystemTextManager::GetSystemTextAutoLanguageSelect(
                                          SystemTextManager::systemTextJson.etc.thankYouForWatching));
    // The place result hides the video button and the points once the bonus is in; the quiz result
    // below keeps its button visible.
    EXPECT_FALSE(Shown(R(mp::kAdReward)));
    EXPECT_FALSE(Shown(R(mp::kMainOnly)));
    EXPECT_EQ(Stamina(), stamina) << "the bonus costs no stamina";
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(MiniGameResultTest, TheQuizBonusKeepsItsButtonsButMakesThemInert) {
    ASSERT_TRUE(Change(mp::kScene));
    ASSERT_TRUE(TapAndSettle(std::string(mp::kCanvas) + "/" + mp::kQuizButton));
    ASSERT_TRUE(TapAndSettle(std::string(mp::kQuizCanvas) + "/" + mp::kAnswers + "/Answer2"));
    ASSERT_TRUE(Loaded(mp::kResultScene));
    flow_test::Driver().Step(2);
    ads->MakeReady(engine::AdKind::Rewarded);
    ASSERT_TRUE(flow_test::Driver().Tap(R(mp::kAdReward)));
    ads->FinishShow(engine::AdKind::Rewarded, true);
    ASSERT_TRUE(StepUntil([] { return MiniGameManager::isAdReward && Loaded(mp::kResultScene); }));
    flow_test::Driver().Step(3);
    // Only the last call is examined, since the calls were not cleared and earlier posts to this
    // address may precede the bonus.
    EXPECT_EQ(server->CallsTo("user/minigame/play").back().Field("skipCount"), "999");
    EXPECT_TRUE(Shown(R(mp::kAdReward)));
    EXPECT_FALSE(Interactable(R(mp::kAdReward)));
    EXPECT_EQ(TextAt(R(mp::kPoint)), "20 → 25") << "the quiz bonus the server grants by default";
}

// The program's stand-in client: the bonus follows only a clip watched to its
// end, and a resent bonus keeps its request id.
TEST_F(MiniGameResultTest, TheClipBonusIsPaidOnceAndOnlyWhenWatched) {
    // Switches to the clip player before the screen is used, so the taps below open a real clip
    // rather than the scripted ads of the other tests.
    clip_videos::Use();
    Outcomes({"lose"});
    server->WithModel([](velq::testing::Model& m) { m.data["randomGameBonusPoints"] = 7; });
    ASSERT_TRUE(PlayPlace());
    server->ClearCalls();
    ASSERT_TRUE(flow_test::Driver().Tap(R(mp::kAdReward)));
    ASSERT_TRUE(clip_videos::Playing(flow_test::Driver()));
    // Leaves the clip before its end. Nothing may be posted and the reward flag must stay false.
    flow_test::Driver().PressButton("Cross");
    ASSERT_TRUE(clip_videos::Gone(flow_test::Driver()));
    // Gives a wrongly sent bonus ample frames to show up before its absence is checked.
    flow_test::Driver().Step(200);
    EXPECT_TRUE(server->CallsTo("user/randomgame/play").empty());
    EXPECT_FALSE(MiniGameManager::isAdReward);
    EXPECT_TRUE(flow_test::InputActive());

    // Only the next post to this address fails, so the resend goes through.
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/randomgame/play");
    ASSERT_TRUE(flow_test::Driver().Tap(R(mp::kAdReward)));
    ASSERT_TRUE(clip_videos::Playing(flow_test::Driver()));
    // No button is pressed this time: the clip closes by running to its end, which is what earns
    // the bonus.
    ASSERT_TRUE(clip_videos::Gone(flow_test::Driver()));
    ASSERT_TRUE(StepUntil([] { return MiniGameManager::isAdReward && Shown(R(mp::kAdRewardImage)); }));
    const auto plays = server->CallsTo("user/randomgame/play");
    ASSERT_EQ(plays.size(), 2u) << "refused once, then sent again";
    EXPECT_FALSE(plays[0].requestId.empty());
    // The shared id marks both posts as one request. The total of 12 + 7 = 19, not 26, shows that
    // it was granted once.
    EXPECT_EQ(plays[1].requestId, plays[0].requestId);
    EXPECT_EQ(*VMS::GetCurrentScenarioStatus()->currentMissionPoint, 19) << "12 after the game, 7 granted once";
}

}  // namespace
