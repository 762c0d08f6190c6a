// The road as far as it is built, against the in-process server's demo
// world: the program's start-up with every scene the program has, the
// headless player of the main job, from a fresh data folder through the
// character choice, the download, the story hub, the story with its choice,
// the hub's report and home; then a second launch that goes on from home
// through the investigation story.
#include <algorithm>

#include "app/StartAutopilot.h"
#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "tests/app/road/ProgramProcess.h"

namespace {

using flow_test::ActiveName;
using nlohmann::json;

class RoadTest : public road_test::ProgramRoadTest {
protected:
    void NewProcess() {
        StartProcess();
        // The pictures of every screen on the road stay beside the build, a folder per launch.
        pictures = std::string(VELQ_BINARY_DIR) + "/road-frames/launch" + std::to_string(++launches);
        engine::Files::CreateDirectories(pictures);
        pilot = std::make_unique<app::StartAutopilot>(pictures);
    }

    // Plays until home after a story, as the main job does.
    bool PlayRoad(double seconds) {
        return flow_test::Driver().StepUntilWithin(
            [&] {
            pilot->OnFrame();
            if (pilot->framesOnScreen() == 3 && !pilot->screen().empty())
                flow_test::Driver().SaveFrame(pictures + "/" + std::to_string(pilot->screens().size()) + "_" +
                                              pilot->screen() + ".png");
            return pilot->RoadDone() && !ChangeSceneAsync::isProcessing;
            },
            seconds);
    }

    json Finishes() {
        json out;
        server->WithModel(
            [&](velq::testing::Model& m) { out = m.data["players"][0].value("finishes", json::array()); });
        return out;
    }

    std::unique_ptr<app::StartAutopilot> pilot;
    int launches = 0;
    std::string pictures;
};

TEST_F(RoadTest, AFreshPlayerReadsTheFirstStoryWithItsChoiceAndASecondLaunchGoesOnFromHome) {
    // The second story is the investigation, as the local server serves it.
    const auto demo =
        engine::Files::ReadText(std::string(VELQ_SOURCE_DIR) + "/resources/scenario/investigation_demo.txt");
    ASSERT_TRUE(demo);
    server->WithModel(
        [&](velq::testing::Model& m) { m.data["scenarios"]["sc_c01_002"]["route1ScenarioData"] = *demo; });
    NewProcess();
    ASSERT_TRUE(PlayRoad(240)) << ::testing::PrintToString(pilot->screens());
    const auto& seen = pilot->screens();
    // Character choice, download, ..., home, the hub, the story, the hub's report, the hub, home.
    const std::vector<std::string> tail = {"SelectCharacter", "Stopover", "DownloadAssets", "Loading", "Stopover",
                                           "LoginBonus",      "MyPage",   "Story",          "Main",    "Stopover",
                                           "Story",           "MyPage"};
    ASSERT_GE(seen.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(seen.end() - static_cast<long>(tail.size()), seen.end()), tail)
        << ::testing::PrintToString(seen);
    // The story was reported once, with the pressed second choice on route 1.
    const auto reports = server->CallsTo("user/scenario/finish");
    int ofFirst = 0;
    for (const auto& c : reports) ofFirst += c.Field("scenarioID") == "sc_c01_001";
    EXPECT_EQ(ofFirst, 1);
    const json finishes = Finishes();
    ASSERT_FALSE(finishes.empty());
    EXPECT_EQ(finishes.back(), (json{{"scenarioID", "sc_c01_001"}, {"route", 1}, {"choice", 2}}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_chara_selected", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_chara_number", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_season_number", 0), 1);

    server->ClearCalls();
    NewProcess();
    ASSERT_TRUE(PlayRoad(120)) << ::testing::PrintToString(pilot->screens());
    std::vector<std::string> second = pilot->screens();
    second.erase(std::remove(second.begin(), second.end(), "Untitled"), second.end());  // before the first scene
    EXPECT_EQ(second, (std::vector<std::string>{"Loading", "Top", "DownloadAssets", "Loading", "Stopover", "MyPage",
                                                "Story", "Main", "Stopover", "MyPage"}));
    EXPECT_TRUE(server->CallsTo("user/register").empty());
    EXPECT_EQ(Finishes().back(), (json{{"scenarioID", "sc_c01_002"}, {"route", 1}, {"choice", nullptr}}));
    // The story is over: home shows the end notice, reading the stories afresh first.
    EXPECT_FALSE(VELQMainSystem::isEndPOPShow);
    auto readAfterFinish = [&] {
        const auto calls = server->Calls();
        auto finish =
            std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) { return c.path == "user/scenario/finish"; });
        return finish != calls.rend() &&
               std::find_if(calls.rbegin(), finish, [](const auto& c) { return c.path == "user/story/get"; }) != finish;
    };
    EXPECT_TRUE(flow_test::Driver().StepUntilWithin(readAfterFinish, 10));
}

}  // namespace
