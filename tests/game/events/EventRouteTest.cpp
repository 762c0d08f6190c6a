// The route choice against the local server: the first route's character
// decides the opening tab, tabs of characters without a route are hidden,
// the progress of the selected route, and the choice stored for the hub.
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/events/EventRoute.h"
#include "game/events/EventRoutePaths.h"
#include "tests/game/events/EventTestSupport.h"

namespace {

using event_test::ActiveName;
using nlohmann::json;
namespace rp = events::route_paths;
using Route = VELQMainSystem::EventStatusScenarioStatus;

std::string Tab(int k) { return std::string(rp::kTabs) + "/Tab" + std::to_string(k); }

TEST(EventRouteProgress, WholePercentOfTheStageAndZeroWithoutACount) {
    const struct {
        std::optional<int> story, count;
        const char* text;
    } cases[] = {{2, 3, "66%"},           {3, 3, "100%"}, {0, 3, "0%"},
                 {std::nullopt, 3, "0%"}, {1, 0, "0%"},   {1, std::nullopt, "0%"}};
    for (const auto& c : cases) {
        Route r;
        r.story = c.story;
        r.currentStageStoryCount = c.count;
        EXPECT_EQ(events::EventRouteManager::ProgressText(r), c.text);
    }
    EXPECT_TRUE(engine::Log::Contains("no stage count"));
}

class EventRouteTest : public event_test::EventRoadTest {
protected:
    void SetUp() override {
        EventRoadTest::SetUp();
        Joined();
    }
    bool OpenRoutes() { return Open(rp::kScene); }
    size_t Rows() const { return RowNames(rp::kContent).size() - 2; }
};

TEST_F(EventRouteTest, TheFirstRoutesCharacterOpensWithItsRoutesOnly) {
    ASSERT_TRUE(OpenRoutes());
    auto* route = engine::GameObject::Find("EventRouteManager")->GetComponent<events::EventRouteManager>();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->tabManager->tabNo, 0);  // Minato, of the prologue's first id
    ASSERT_EQ(route->scenarioStatusList.size(), 1u);
    EXPECT_EQ(route->scenarioStatusList[0].eventStoryID, "ev_lantern_chara01");  // the prologue is not listed
    EXPECT_EQ(Rows(), 1u);
    EXPECT_EQ(RowCaption(rp::kContent, 1), "The Quay at Dusk");  // under the card: the stage it is at
    EXPECT_TRUE(Shown(Tab(1)));  // Kai has a route
    EXPECT_EQ(TextAt(rp::kProgressText), "0%");
    SavePicture("event_route");

    ASSERT_TRUE(Press(Tab(1)));
    flow_test::Driver().Step(2);
    ASSERT_EQ(route->scenarioStatusList.size(), 1u);
    EXPECT_EQ(route->scenarioStatusList[0].eventStoryID, "ev_lantern_chara02");
}

TEST_F(EventRouteTest, ChoosingStoresTheRouteClearsTheEndingMarkAndOpensTheHub) {
    engine::PlayerPrefs::SetInt("velq_event_end_after_flag", 1);
    ASSERT_TRUE(OpenRoutes());
    ASSERT_TRUE(Press(Tab(1)));
    flow_test::Driver().Step(2);
    server->ClearCalls();
    ASSERT_TRUE(Press(rp::kDecide));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "EventMain" && !ChangeSceneAsync::isProcessing; }, 30));
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_event_route_id", ""), "ev_lantern_chara02");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_event_end_after_flag"));
    // The hub's records are those of the chosen route: its first scenario is asked for.
    const auto start = CallsTo("event/scenario/start");
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.back().Field("scenarioID"), "evl_c02_01");
}

TEST_F(EventRouteTest, TheProgressIsTheShareOfTheStageRead) {
    Joined(json::array({"evl_c01_01", "evl_c01_02"}));
    ASSERT_TRUE(OpenRoutes());
    EXPECT_EQ(TextAt(rp::kProgressText), "66%");
}

TEST_F(EventRouteTest, OnlyAPrologueListsNothingAndCannotBeChosen) {
    WithWorld([](json& d) {
        json& stories = d["eventWorld"]["ev_lantern"]["stories"];
        stories = json::array({stories[0]});
    });
    ASSERT_TRUE(OpenRoutes());
    EXPECT_EQ(Rows(), 0u);
    EXPECT_FALSE(Shown(rp::kProgress));
    EXPECT_FALSE(Press(rp::kDecide));
    auto* route = engine::GameObject::Find("EventRouteManager")->GetComponent<events::EventRouteManager>();
    EXPECT_EQ(route->tabManager->tabNo, 0);  // the prologue's character is still selected
    EXPECT_FALSE(Shown(Tab(1)));  // Kai has no route now
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_event_route_id"));
}

}  // namespace
