// The explorer: the program with its real bindings against the local
// server's demo world and content pack, from a fresh start. On every place
// it reaches it presses every control a player can tap, then Return, then
// Escape; every scene the program registers for players must be reached,
// and no screen may be a stand-in. A picture of each place is saved into
// <build>/explorer/.
#include <algorithm>

#include "app/ProgramScenes.h"
#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "tests/app/explorer/Explorer.h"
#include "tests/app/explorer/ExplorerReport.h"
#include "tests/app/tour/DemoWorldStart.h"
#include "tests/game/flow/FlowTestSupport.h"

#ifndef VELQ_DEMO_CONTENT
#define VELQ_DEMO_CONTENT ""
#endif

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

class ExplorerTest : public flow_test::FlowTest {
protected:
    ExplorerTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        if (std::string(VELQ_DEMO_CONTENT).empty()) GTEST_SKIP() << "this build has no demo content pack";
        FlowTest::SetUp();
        std::string error;
        ASSERT_TRUE(tour::StartInDemoWorld(*server, VELQ_DEMO_CONTENT, folder, error)) << error;
        pictures = std::string(VELQ_BINARY_DIR) + "/explorer";
        engine::Files::RemoveAll(pictures);
        engine::Files::CreateDirectories(pictures);
        explorer = std::make_unique<explorer::Explorer>(explorer::Budget{}, pictures);
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { explorer->SceneLoaded(scene->name()); });
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    std::string pictures;
    std::unique_ptr<explorer::Explorer> explorer;
};

// Off until every registered player scene has a road the explorer finds; run it by hand with
// --gtest_also_run_disabled_tests to see what it still misses.
TEST_F(ExplorerTest, DISABLED_EveryRegisteredPlayerSceneIsReachedByPressingTheControlsOfTheScreensBeforeIt) {
    const std::vector<std::string> registered = engine::SceneManager::RegisteredNames();
    ASSERT_TRUE(explorer->Run()) << "the start did not reach home; on " << explorer->Here().Key();
    std::vector<std::string> reached, exempt;
    for (const auto& [scene, how] : explorer->scenes()) reached.push_back(scene);
    for (const auto& e : explorer::ExemptScenes()) exempt.push_back(e.name);
    std::vector<std::string> missing;
    for (const explorer::Missing& m : explorer::MissingScenes(registered, exempt, reached)) {
        std::string line = m.scene + ": never reached";
        if (!m.nearest.empty()) {
            const explorer::Reached& near = explorer->scenes().at(m.nearest);
            line += "; nearest reached \"" + m.nearest + "\" from " + near.from + " by " + explorer::TextOf(near.road);
        }
        missing.push_back(line);
    }
    std::vector<std::string> places;
    for (const auto& [place, how] : explorer->places()) places.push_back(place + "  <-  " + explorer::TextOf(how.road));
    const std::string record = "\nplaces reached (" + std::to_string(places.size()) + ", " +
                               std::to_string(explorer->presses()) + " presses):" + Lines(places) +
                               "\nnotes:" + Lines(explorer->notes());
    EXPECT_TRUE(missing.empty()) << "player scenes with no road:" << Lines(missing) << record;
    EXPECT_TRUE(explorer->faults().empty()) << Lines(explorer->faults());
}

}  // namespace
