// The mission and affection gates: which ways on they show for the points
// the server gives, the refill panel they open (and when they open none),
// and the scenes they leave for.
#include "game/events/EventGatePaths.h"
#include "tests/game/events/end/EventEndTestSupport.h"

namespace {

namespace paths = events::gate_paths;
using economy::ReplenishManager;

// Both gates share one canvas path, so the same helpers and button paths serve the mission and the
// affection scene. A test picks the gate by the scene name it loads.
class EventGateTest : public EventEndTest {
protected:
    void SetUp() override {
        EventEndTest::SetUp();
        canvas = paths::kCanvas;
    }

    // The gate of route ev02_st1 for its next scenario ev02_s1_004 (30 mission, 40 story points).
    void OpenGate(const char* scene, const std::string& scenarioID = "ev02_s1_004") {
        Enter("ev02_st1");
        // Set before the load, because the gate looks up its requirement by this scenario id. An
        // id without an entry leaves the gate without a requirement.
        VMS::nextScenarioID = scenarioID;
        Load(scene);
    }
};

struct GateCase {
    const char* scene;
    int current;  // the route's point that the gate compares
    std::optional<int> required;  // nullopt: the entry asks for none
    bool met;
};

TEST_F(EventGateTest, GatesShowTheWayOnOnlyForEnoughPoints) {
    // The points sit one below, on and one above the limit: 29 of 30 fails, while 30 and 31 pass,
    // so reaching the requirement is enough. An entry that asks for no points counts as not met,
    // even at 999.
    const GateCase cases[] = {
        {paths::kMissionScene, 29, 30, false},
        {paths::kMissionScene, 30, 30, true},
        {paths::kMissionScene, 31, 30, true},
        {paths::kMissionScene, 999, std::nullopt, false},
        {paths::kAffectionScene, 39, 40, false},
        {paths::kAffectionScene, 40, 40, true},
        {paths::kAffectionScene, 500, std::nullopt, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " current " + std::to_string(c.current));
        // The records are fetched again for each case, so points written into the route by the
        // case before do not carry over.
        Enter("ev02_st1");
        // Compared as a std::string, since two const char* would compare addresses and not text.
        const bool mission = std::string(c.scene) == paths::kMissionScene;
        auto& route = Route("ev02_st1");
        // The first entry is edited, so it has to be the one for the scenario id set below.
        auto& entry = route.nextScenarios->front();
        (mission ? route.currentMissionPoint : route.currentStoryPoint) = c.current;
        (mission ? entry.route1RequiredMissionPoint : entry.route1RequiredStoryPoint) = c.required;
        VMS::nextScenarioID = "ev02_s1_004";
        Load(c.scene);
        EXPECT_EQ(Shown(paths::kClear), c.met);
        EXPECT_EQ(Shown(paths::kReplenish), !c.met);
        // The way to the mini games is checked on the mission gate alone.
        if (mission) {
            EXPECT_EQ(Shown(paths::kCheck), !c.met);
        }
        EXPECT_EQ(TextAt(paths::kCurrent), std::to_string(c.current));
        if (c.required) {
            EXPECT_EQ(TextAt(paths::kRequired), std::to_string(*c.required));
        }
    }
}

// One gem buys one point, so 29 + 1 = 30 just meets the requirement. The gate must then swap its
// buttons while the same scene stays active.
TEST_F(EventGateTest, MissionRefillSwitchesTheGateWithoutLeaving) {
    OpenGate(paths::kMissionScene);  // 29 of 30
    EXPECT_EQ(TextAt(paths::kRequired), "30");
    EXPECT_EQ(TextAt(paths::kCurrent), "29");
    KeepFrame("event_mission_short");
    TapOn(paths::kReplenish);
    Frames();
    EXPECT_EQ(ReplenishManager::type, ReplenishManager::EventMission);
    RefillOneGem("event/missionpoint/add");
    const auto calls = server->CallsTo("event/missionpoint/add");
    ASSERT_EQ(calls.size(), 1u);
    // The call has to name both the event and the chosen route, since the points belong to a
    // route.
    EXPECT_EQ(calls[0].Field("eventID"), "ev02");
    EXPECT_EQ(calls[0].Field("eventStoryID"), "ev02_st1");
    EXPECT_EQ(calls[0].Field("usePoint"), "1");
    Frames();
    EXPECT_EQ(ActiveName(), paths::kMissionScene);
    EXPECT_EQ(TextAt(paths::kCurrent), "30");
    EXPECT_TRUE(Shown(paths::kClear));
    EXPECT_FALSE(Shown(paths::kReplenish));
    EXPECT_FALSE(Shown(paths::kCheck));
    EXPECT_FALSE(RefillOpen());
    KeepFrame("event_mission_enough");
}

TEST_F(EventGateTest, EarnWithGemsOpensThePanelUnlessTheGemsAreKnownGone) {
    for (const char* scene : {paths::kMissionScene, paths::kAffectionScene}) {
        SCOPED_TRACE(scene);
        OpenGate(scene);
        // Set after the load, so the tap itself must read the count. Zero is a known empty purse;
        // the reset further down removes the value, which means unknown and does not block the
        // panel.
        VMS::userStatus->coin = 0;
        TapOn(paths::kReplenish);
        Frames();
        EXPECT_FALSE(RefillOpen()) << "no gems: nothing opens";
        VMS::userStatus->coin.reset();
        TapOn(paths::kReplenish);
        Frames();
        EXPECT_TRUE(RefillOpen()) << "an unknown count lets the panel open";
        EXPECT_EQ(ReplenishManager::type, std::string(scene) == paths::kMissionScene
                                              ? ReplenishManager::EventMission
                                              : ReplenishManager::EventAffrction);
    }
}

TEST_F(EventGateTest, AffectionHandsItsRequirementToThePanel) {
    OpenGate(paths::kAffectionScene);  // 35 of 40
    // 123 is a marker that no requirement here uses: seeing 40 afterwards proves that the tap
    // wrote the limit.
    ReplenishManager::limitEventAffection = 123;
    TapOn(paths::kReplenish);
    Frames();
    EXPECT_EQ(ReplenishManager::limitEventAffection, 40);
    KeepFrame("event_affection_short");
    RefillOneGem("event/storypoint/add");
    Frames();
    EXPECT_EQ(TextAt(paths::kCurrent), "36");

    // Without the next-scenario entry the limit an earlier screen left stays, and the buttons stay as built.
    OpenGate(paths::kAffectionScene, "ev02_unknown");
    ReplenishManager::limitEventAffection = 123;
    TapOn(paths::kReplenish);
    Frames();
    EXPECT_EQ(ReplenishManager::limitEventAffection, 123);
    EXPECT_EQ(TextAt(paths::kCurrent), "36");
}

TEST_F(EventGateTest, ClearStartsTheStoryBackToTheHub) {
    for (const char* scene : {paths::kMissionScene, paths::kAffectionScene}) {
        SCOPED_TRACE(scene);
        OpenGate(scene);
        // Raised after the load to exactly the required 30 and 40. The gate has to pick up the new
        // points in the following frames before its clear button can be tapped.
        Route("ev02_st1").currentMissionPoint = 30;
        Route("ev02_st1").currentStoryPoint = 40;
        Frames();
        // The first round of the loop leaves this true, so it is cleared to make the check below
        // prove this round's tap.
        VMS::isEventStoryPlay = false;
        TapOn(paths::kClear);
        ASSERT_TRUE(WaitChange());
        EXPECT_EQ(ActiveName(), "Main");
        EXPECT_TRUE(VMS::isEventStoryPlay);
        EXPECT_EQ(ADVManagerStatics::returnScene, "EventMain");
    }
}

TEST_F(EventGateTest, MiniGameButtonLeavesForTheMiniGames) {
    OpenGate(paths::kMissionScene);
    TapOn(paths::kCheck);
    ASSERT_TRUE(WaitChange());
    EXPECT_EQ(ActiveName(), "MiniGame");
}

TEST_F(EventGateTest, BackReturnsToTheHub) {
    OpenGate(paths::kAffectionScene);
    // The hub would have left itself on the back stack; here the entry is written by hand after
    // the gate is open.
    ChangeSceneAsync::returnSceneName = {"EventMain"};
    TapOn(paths::kBack);
    ASSERT_TRUE(WaitChange());
    EXPECT_EQ(ActiveName(), "EventMain");
}

}  // namespace
