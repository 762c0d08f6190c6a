// The event road played through: the join, the prologue in the story scene,
// the hub's report and the route choice, then the route's first scenario with
// its choice, reported with the route and the choice, and the hub again.
#include "engine/core/Files.h"
#include "game/events/EventListPaths.h"
#include "game/events/EventMainPaths.h"
#include "game/events/EventRoutePaths.h"
#include "game/story/StoryScene.h"
#include "tests/game/events/EventTestSupport.h"

namespace {

using event_test::ActiveName;
using nlohmann::json;

// Two waits carry the long run: Arrive settles each scene change, and Shown reads the line on
// screen. Everything else comes from EventRoadTest, whose ReadStory plays the scene named Main.
class EventStoryRoadTest : public event_test::EventRoadTest {
protected:
    // The name alone is not enough: the target can be active while the change is still being
    // processed. Waiting for both lets the next press or lookup act on a settled scene.
    bool Arrive(const std::string& scene, double seconds = 40) {
        return StepUntil([&] { return ActiveName() == scene && !ChangeSceneAsync::isProcessing; }, seconds);
    }
    // Hides the base's static Shown(path) inside this class, so a call here takes no path and
    // gives text. Without a controller or its main text it gives an empty string, which lets a
    // wait poll it before the story scene is built.
    std::string Shown() const {
        ADVManager* adv = story::FindStoryController();
        return adv && adv->maintext ? adv->maintext->VisibleText() : "";
    }
};

TEST_F(EventStoryRoadTest, TheJoinThePrologueTheRouteAndTheFirstScenarioAreReported) {
    ASSERT_TRUE(Open(events::list_paths::kScene));
    flow_test::Driver().Step(3);
    ASSERT_TRUE(Press(events::list_paths::kJoin));
    ASSERT_TRUE(Arrive("Main")) << ActiveName();
    // The prologue's own text, not a built-in script.
    EXPECT_TRUE(StepUntil([this] { return Shown().find("paper lanterns") != std::string::npos; }, 20)) << Shown();
    // ReadStory returns as soon as Main is no longer the active scene, so the Arrive after it is
    // still needed to let the change finish.
    ASSERT_TRUE(ReadStory());
    ASSERT_TRUE(Arrive(events::route_paths::kScene)) << ActiveName() << ::testing::PrintToString(loaded);
    const auto prologueEnd = CallsTo("event/scenario/end");
    ASSERT_EQ(prologueEnd.size(), 1u);
    EXPECT_EQ(prologueEnd[0].Field("scenarioID"), "evl_prologue");
    EXPECT_FALSE(VELQMainSystem::isEventStoryPlay);

    flow_test::Driver().Step(3);
    ASSERT_TRUE(Press(events::route_paths::kDecide));
    ASSERT_TRUE(Arrive(events::main_paths::kScene));
    flow_test::Driver().Step(2);
    EXPECT_EQ(TextAt(events::main_paths::kHeadLine), "NEXT Folding Paper");
    // Drops the prologue's calls. Without this the list of scenario ends below would hold two
    // entries instead of one.
    server->ClearCalls();
    ASSERT_TRUE(Press(events::main_paths::kNextButton));
    ASSERT_TRUE(Arrive("Main"));
    ASSERT_TRUE(ReadStory());
    ASSERT_TRUE(Arrive(events::main_paths::kScene)) << ActiveName();
    flow_test::Driver().Step(2);

    // Reported once with its route and the first choice; the hub names the next one.
    const auto end = CallsTo("event/scenario/end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].Field("scenarioID"), "evl_c01_01");
    EXPECT_EQ(end[0].Field("route"), "1");
    // ReadStory presses SelectButton0, which is reported as choice 1. The prologue has no choice,
    // so its record below holds null.
    EXPECT_EQ(end[0].Field("choice"), "1");
    const json progress = ServerProgress();
    EXPECT_EQ(
        progress["finished"],
        (json::array(
            {{{"scenarioID", "evl_prologue"},
              {"eventStoryID", "ev_lantern_prologue"},
              {"route", 1},
              {"choice", nullptr}},
             {{"scenarioID", "evl_c01_01"}, {"eventStoryID", "ev_lantern_chara01"}, {"route", 1}, {"choice", 1}}})));
    EXPECT_EQ(progress["routes"]["ev_lantern_chara01"]["currentStoryPoint"], 5);
    EXPECT_EQ(TextAt(events::main_paths::kHeadLine), "NEXT The Wind Turns");
}

TEST_F(EventStoryRoadTest, AScenarioNamingAScriptOfTheContentPlaysThatScript) {
    const auto text =
        engine::Files::ReadText(std::string(VELQ_SOURCE_DIR) + "/resources/scenario/yearend_lantern_minato_01.txt");
    ASSERT_TRUE(text.has_value());
    server->WithModel([&](velq::testing::Model& m) { m.AddFile("scripts/yearend_lantern_minato_01.txt", *text); });
    // The inline text differs from the file on purpose: only a start answer filled from the script
    // file can equal the text read above.
    WithWorld([](json& d) { d["eventScenarios"]["evl_c01_01"]["route1ScenarioData"] = "inline text"; });
    Joined();
    engine::PlayerPrefs::SetString("velq_event_route_id", "ev_lantern_chara01");
    ASSERT_TRUE(Open(events::main_paths::kScene));
    ASSERT_TRUE(VELQMainSystem::eventScenarioStart);
    EXPECT_EQ(VELQMainSystem::eventScenarioStart->route1ScenarioData, *text);
}

}  // namespace
