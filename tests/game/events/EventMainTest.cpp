// The event hub against the local server: the next step, the reward and
// read rows with their times, the event's time at the day boundary, and the
// NEXT button for each state of the route.
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/events/EventMain.h"
#include "game/events/EventMainPaths.h"
#include "tests/game/events/EventTestSupport.h"

namespace {

using event_test::ActiveName;
using nlohmann::json;
namespace mp = events::main_paths;

class EventMainTest : public event_test::EventRoadTest {
protected:
    // The base fixture is set up first, and then the hub gets a stored route. Tests that need
    // another route write over it before opening the hub.
    void SetUp() override {
        EventRoadTest::SetUp();
        engine::PlayerPrefs::SetString("velq_event_route_id", "ev_lantern_chara01");
    }
    bool OpenHub() { return Open(mp::kScene); }
    // Forgets the earlier requests and return scenes right before the press, so that what a test
    // finds afterwards comes from NEXT alone.
    bool PressNext() {
        server->ClearCalls();
        ChangeSceneAsync::returnSceneName.clear();
        return Press(mp::kNextButton);
    }
    // Until a scene other than the hub is up, or the hub has input again.
    bool Settled() {
        // Either end is accepted, so a test expecting to stay in the hub does not sit out the
        // whole limit when the scene changes, and its own check of the name then tells which it
        // was.
        return StepUntil(
            [] { return !ChangeSceneAsync::isProcessing && (ActiveName() != mp::kScene || flow_test::InputActive()); },
            30);
    }
    // Keeps the order of sending, because the tests check which event request goes first.
    std::vector<std::string> EventCalls() const {
        std::vector<std::string> out;
        for (const auto& c : server->Calls())
            if (c.path.rfind("event/", 0) == 0) out.push_back(c.path);
        return out;
    }
};

TEST_F(EventMainTest, TheHubShowsTheNextStepTheRowsAndTheTimes) {
    Joined();
    ASSERT_TRUE(OpenHub());
    flow_test::Driver().Step(2);
    EXPECT_EQ(TextAt(mp::kHeadLine), "NEXT Folding Paper");
    EXPECT_EQ(TextAt(mp::kLimit), "Time left");
    EXPECT_EQ(TextAt(mp::kLimitTime), "1d 0h");  // exactly 86400 s
    // Three rewards, then two of the three read results (one has no picture).
    EXPECT_EQ(RowNames(mp::kContent).size(), 7u);
    EXPECT_EQ(RowCaption(mp::kContent, 1), "Already acquired");
    EXPECT_EQ(RowCaption(mp::kContent, 2), "Expired");  // failed, though it has a time
    EXPECT_EQ(RowCaption(mp::kContent, 3), "Time left 23h 59m");  // 86399 s
    EXPECT_EQ(RowCaption(mp::kContent, 4), "Already acquired");
    EXPECT_EQ(RowCaption(mp::kContent, 5), "Time left 1d 0h");  // the event's rest time
    auto* hub = engine::GameObject::Find("EventMain")->GetComponent<events::EventMain>();
    ASSERT_NE(hub, nullptr);
    // Five cards counted from 0 make 4 the last one. The 7 rows above also include the header and
    // footer.
    EXPECT_EQ(hub->thumnailMyScroll->GetMax(), 4);
    EXPECT_EQ(TextAt(mp::kItemText), "Already acquired");
    EXPECT_TRUE(Shown(std::string(mp::kCharacters) + "/Chara0"));  // Minato, the list's first character
    EXPECT_FALSE(Shown(std::string(mp::kCharacters) + "/Chara1"));
    EXPECT_FALSE(Shown(mp::kMission));  // no next-scenario list yet
    SavePicture("event_main");
}

TEST_F(EventMainTest, TheEventsTimeBelowADayShowsHoursAndMinutes) {
    // One second below a day: 82800 s are 23 hours, and the remaining 3599 s hold 59 full minutes.
    // From 86400 s on, the text changes to days and hours.
    WithWorld([](json& d) { d["eventWorld"]["ev_lantern"]["restTime"] = 86399; });
    // With the first scenario read, the headline moves on to the second one of the route.
    Joined(json::array({"evl_c01_01"}));
    ASSERT_TRUE(OpenHub());
    flow_test::Driver().Step(2);
    EXPECT_EQ(TextAt(mp::kLimitTime), "23h 59m");
    EXPECT_EQ(TextAt(mp::kHeadLine), "NEXT The Wind Turns");
    EXPECT_TRUE(Shown(mp::kMission));  // the next scenario needs mission points
}

// One state of the route and what NEXT must do with it: the scenarios already read and the stored
// route go in; the scene, the started scenario and the id left for a gate come out.
struct NextCase {
    const char* name;
    std::vector<std::string> read;
    const char* route;
    const char* scene;
    const char* started;  // "" when nothing is started
    const char* handedOver;  // nextScenarioID for a gate
};

// The test library finds this by the argument's type and prints the case's name in a failure,
// where it would otherwise print the raw bytes of the struct.
inline void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class EventNextTest : public EventMainTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(EventNextTest, NextLeadsWhereTheRouteStands) {
    const NextCase& c = GetParam();
    // Replaces the route stored by the fixture. Both this and the joined state must be in place
    // before the hub opens.
    engine::PlayerPrefs::SetString("velq_event_route_id", c.route);
    Joined(json(c.read), c.route);
    ASSERT_TRUE(OpenHub());
    // Cleared so that an id left by an earlier test cannot pass for one handed over here, nor
    // spoil the cases that expect none.
    VELQMainSystem::nextScenarioID.clear();
    ASSERT_TRUE(PressNext());
    ASSERT_TRUE(StepUntil([&] { return ActiveName() == c.scene && !ChangeSceneAsync::isProcessing; }, 30))
        << ActiveName();
    const auto calls = EventCalls();
    ASSERT_FALSE(calls.empty());
    // The status is asked for again before anything is decided, so the step follows the server's
    // current state and not what the hub showed when it opened.
    EXPECT_EQ(calls[0], "event/status");
    const auto started = CallsTo("event/scenario/start");
    // The ending choice starts nothing by itself. In the gate cases the scenario is already
    // started before the gate opens, since its record tells which points are needed.
    if (std::string(c.started).empty()) {
        EXPECT_TRUE(started.empty());
    } else {
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started[0].Field("scenarioID"), c.started);
        EXPECT_EQ(started[0].Field("eventID"), "ev_lantern");
    }
    // Only the two gates receive the id. A scenario that plays at once leaves it empty.
    EXPECT_EQ(VELQMainSystem::nextScenarioID, c.handedOver);
    const std::string scene = c.scene;
    if (scene == "Main") {
        EXPECT_TRUE(VELQMainSystem::isEventStoryPlay);
        EXPECT_EQ(ADVManagerStatics::returnScene, "EventMain");
        EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());  // no way back into the hub
    } else if (scene == "EventMission" || scene == "EventAffection") {
        // A gate can be left again, so the hub is noted as the scene to return to, unlike when a
        // story plays.
        EXPECT_EQ(ChangeSceneAsync::returnSceneName, (std::vector<std::string>{"EventMain"}));
    }
}

// Along the chara01 route each case has read one scenario more: none read plays evl_c01_01, one
// read leads to evl_c01_02 behind the mission gate, two to evl_c01_03 behind the affection gate,
// and three to the ending choice. The last argument names each test after its case, so the names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Routes, EventNextTest,
                         ::testing::Values(
                             // Not begun: the common stage's first scenario, free, plays at once.
                             NextCase{"FirstScenarioPlays", {}, "ev_lantern_chara01", "Main", "evl_c01_01", ""},
                             NextCase{"MissionPointsOpenTheMissionGate",
                                      {"evl_c01_01"},
                                      "ev_lantern_chara01",
                                      "EventMission",
                                      "evl_c01_02",
                                      "evl_c01_02"},
                             NextCase{"StoryPointsOpenTheAffectionGate",
                                      {"evl_c01_01", "evl_c01_02"},
                                      "ev_lantern_chara01",
                                      "EventAffection",
                                      "evl_c01_03",
                                      "evl_c01_03"},
                             // No mission requirement in the record at all counts as one.
                             NextCase{"AnAbsentMissionPointOpensTheMissionGate",
                                      {},
                                      "ev_lantern_chara02",
                                      "EventMission",
                                      "evl_c02_01",
                                      "evl_c02_01"},
                             NextCase{"TwoEndingsOpenTheEndingChoice",
                                      {"evl_c01_01", "evl_c01_02", "evl_c01_03"},
                                      "ev_lantern_chara01",
                                      "EventEndRoute",
                                      "",
                                      ""},
                             // A cleared route's empty list counts as none: the route begins again.
                             NextCase{"AnEmptyListBeginsTheRouteAgain",
                                      {"evl_c01_01", "evl_c01_02", "evl_c01_03", "evl_c01_normal"},
                                      "ev_lantern_chara01",
                                      "Main",
                                      "evl_c01_01",
                                      ""}),
                         [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

TEST_F(EventMainTest, AfterTheEndingWasShownNextGoesToTheRouteChoiceWithoutStarting) {
    Joined(json::array({"evl_c01_01"}));
    ASSERT_TRUE(OpenHub());
    // Set while a scenario is still left to read, so the flag has to win over the next scenario
    // for the test to pass.
    engine::PlayerPrefs::SetInt("velq_event_end_after_flag", 1);
    ASSERT_TRUE(PressNext());
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "EventRoute" && !ChangeSceneAsync::isProcessing; }, 30));
    EXPECT_TRUE(CallsTo("event/scenario/start").empty());
}

TEST_F(EventMainTest, ARouteWithNothingToStartGivesInputBack) {
    Joined();
    ASSERT_TRUE(OpenHub());
    // Changed only after the hub has opened normally, so the press is what meets the empty stages.
    WithWorld([](json& d) {
        for (auto& s : d["eventEndGet"]["eventStories"]) s["stages"] = json::array();
    });
    ASSERT_TRUE(PressNext());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ActiveName(), mp::kScene);
    EXPECT_TRUE(flow_test::InputActive());
    EXPECT_TRUE(CallsTo("event/scenario/start").empty());
    // The reason goes to the log. The player sees only that the hub takes input again.
    EXPECT_TRUE(engine::Log::Contains("no scenario to start"));
}

TEST_F(EventMainTest, AStartGivenUpLeavesTheHubAsItWas) {
    Joined(json::array({"evl_c01_01"}));
    ASSERT_TRUE(OpenHub());
    // One failure and the answer not to send again make the start end without a record.
    server->FailNext(velq::testing::Fault::Http500(), 1, "event/scenario/start");
    answers = {false};
    ASSERT_TRUE(PressNext());
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty() && flow_test::InputActive(); }));
    flow_test::Driver().Step(10);
    EXPECT_EQ(ActiveName(), mp::kScene);
    // The id is handed over only after a successful start, so a later gate cannot pick up a
    // scenario that never began.
    EXPECT_TRUE(VELQMainSystem::nextScenarioID.empty());
    EXPECT_EQ(TextAt(mp::kHeadLine), "NEXT The Wind Turns");
}

TEST_F(EventMainTest, TheHelpAndDataButtonsReturnToTheHub) {
    Joined();
    ASSERT_TRUE(OpenHub());
    // Emptied first, so the single entry expected below is the one this button adds.
    ChangeSceneAsync::returnSceneName.clear();
    ASSERT_TRUE(Press(mp::kData));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "EventData" && !ChangeSceneAsync::isProcessing; }, 30));
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, (std::vector<std::string>{"EventMain"}));
}

}  // namespace

namespace {

TEST_F(EventMainTest, AStartRecordOfAnotherScenarioOpensNoGate) {
    Joined(json::array({"evl_c01_01"}));
    ASSERT_TRUE(OpenHub());
    server->Route("event/scenario/start", [](const velq::testing::Call&, velq::testing::Model&) {
        // The record asks for no mission points, while the scenario requested, evl_c01_02, is one
        // that opens the mission gate. Its id has to be compared before its points are used to
        // choose a scene.
        return velq::testing::Reply::Json({{"eventScenarioID", "evl_c01_03"}, {"route1RequiredMissionPoint", 0}});
    });
    ASSERT_TRUE(PressNext());
    ASSERT_TRUE(Settled());
    flow_test::Driver().Step(10);
    EXPECT_EQ(ActiveName(), mp::kScene);
    // Nothing is handed over either, neither the requested id nor the one in the reply.
    EXPECT_TRUE(VELQMainSystem::nextScenarioID.empty());
    EXPECT_TRUE(engine::Log::Contains("no start record for evl_c01_02"));
}

}  // namespace
