// The mission road with the program's own scenes: character 3's first story,
// read to its end by taps, is reported by the hub, whose one next scenario
// needs 10 mission points; the mission hub opens with its notice over it. The
// notice closes by its OK (a tap, or Return) and leaves the player on the
// mission hub, which still leads on by the footer.
#include <algorithm>

#include "app/ProgramScenes.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/album/StoryHubPaths.h"
#include "game/album/StoryRoadPaths.h"
#include "game/story/StoryPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/MyPagePaths.h"
#include "tests/app/road/RoadSteps.h"
#include "tests/app/tour/ScreenChecks.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace rp = road_paths;
namespace mp = ui_paths::mypage;

using road_test::In;
const std::string kNotice = In(rp::kMissionCanvas, "Shade");
const std::string kOk = In(rp::kMissionCanvas, rp::kMissionOk);

enum class Close { Tap, Return };

class MissionRoadTest : public road_test::RoadStepsTest, public ::testing::WithParamInterface<Close> {
protected:
    void SetUp() override {
        RoadStepsTest::SetUp();
        UseDemoWorld();
        MarkReturningPlayer();
        engine::PlayerPrefs::SetInt("velq_select_chara_number", 3);
        for (const char* seen : {"velq_info_id_101", "velq_tutorial_pop_home", "velq_prologue_pop2"})
            engine::PlayerPrefs::SetInt(seen, 1);
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    // Reads the story by taps on its page until the story scene is left.
    bool ReadByTaps(double seconds = 90) {
        int frame = 0;
        const std::string page = In(story::paths::kCanvas, story::paths::kTapButton);
        return StepUntil(
            [&] {
            if (ActiveName() != "Main") return true;
            if (++frame % 20 == 0 && Up(page) && flow_test::InputActive()) Driver().Tap(page);
            return false;
            },
            seconds);
    }
    static engine::GameObject* Selected() {
        return engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
    }
};

TEST_P(MissionRoadTest, TheFirstStoryEndsOnTheMissionHubWhoseNoticeClosesByOk) {
    ASSERT_TRUE(RunToHome()) << ActiveName();
    ASSERT_TRUE(Reach(mp::kSceneName)) << ActiveName();
    ASSERT_TRUE(TapUp(mp::InScene(mp::kStoryButton)));
    ASSERT_TRUE(Reach(hub_paths::kStory)) << ::testing::PrintToString(loaded);
    ASSERT_TRUE(VELQMainSystem::scenarioStart);
    EXPECT_EQ(VELQMainSystem::scenarioStart->scenarioID, "sc_c03_001");
    // The client holds no status of a story it has only just begun, so the hub asks as for a re-read; YES.
    answers = {true};
    ASSERT_TRUE(TapUp(In(hub_paths::kCanvas, hub_paths::kStartButton)));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }, 30))
        << ::testing::PrintToString(loaded) << ::testing::PrintToString(seenDialogs);
    ASSERT_TRUE(ReadByTaps()) << "the story never ended";

    // The hub reports the story and opens the mission hub with its notice.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == hub_paths::kMission && Up(kOk) && Calm(); }, 60))
        << ::testing::PrintToString(loaded);
    const auto finishes = server->CallsTo("user/scenario/finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].Field("scenarioID"), "sc_c03_001");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sc_c03_002_Mission", 0), 1);
    EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(In(rp::kMissionCanvas, rp::kMissionRequired))->text, "10");
    EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(In(rp::kMissionCanvas, rp::kMissionCurrent))->text, "0");
    // Opening tutorials answered, the notice holds the selection and the arrows.
    ASSERT_TRUE(StepUntil([] { return Selected() == engine::HeadlessDriver::Find(kOk); }, 10));
    engine::GameObject* notice = engine::HeadlessDriver::Find(kNotice);
    Driver().SaveFrame(std::string(VELQ_BINARY_DIR) + "/screens/road_MissionOccurrence.png");
    std::vector<std::string> faults = tour::CheckModalLayer(Driver(), notice);
    for (auto& f : tour::EmptyPictureSlots()) faults.push_back(std::move(f));
    for (auto& f : tour::CutTexts(notice)) faults.push_back(std::move(f));
    EXPECT_EQ(faults, std::vector<std::string>{});

    if (GetParam() == Close::Tap) {
        ASSERT_TRUE(Driver().Tap(kOk));
    } else {
        engine::InputDriver::TapKey(engine::KeyCode::Return);
    }
    ASSERT_TRUE(StepUntil([] { return !engine::SceneManager::GetSceneByName(rp::kMissionScene); }, 5))
        << "the notice stays";
    // On the mission hub, which is not cleared with 0 of 10 points, and not stuck.
    ASSERT_TRUE(Reach(hub_paths::kMission)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sc_c03_002_Mission", 0), 1);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(hub_paths::kMissionClear), nullptr);
    Driver().SaveFrame(std::string(VELQ_BINARY_DIR) + "/screens/road_StoryMission.png");
    faults = tour::CoveredButtons();
    for (auto& f : tour::OutsideBand(engine::HeadlessDriver::Find(hub_paths::kCanvas), tour::FreeBand()))
        faults.push_back(std::move(f));
    EXPECT_EQ(faults, std::vector<std::string>{});

    // The way on: the footer's story button comes back to the pending mission, its home button leads home.
    ASSERT_TRUE(Up(ui_paths::footer::kRoot));
    if (GetParam() == Close::Return) {
        const auto visits = [this] { return std::count(loaded.begin(), loaded.end(), hub_paths::kMission); };
        const auto before = visits();
        ASSERT_TRUE(TapUp(In(ui_paths::footer::kRoot, ui_paths::footer::kStoryButton)));
        ASSERT_TRUE(StepUntil([&] { return visits() > before; }, 20)) << ::testing::PrintToString(loaded);
        ASSERT_TRUE(Reach(hub_paths::kMission)) << ::testing::PrintToString(loaded);
    }
    ASSERT_TRUE(TapUp(In(ui_paths::footer::kRoot, ui_paths::footer::kHomeButton)));
    ASSERT_TRUE(Reach(mp::kSceneName)) << ::testing::PrintToString(loaded);
}

INSTANTIATE_TEST_SUITE_P(Ways, MissionRoadTest, ::testing::Values(Close::Tap, Close::Return),
                         [](const auto& info) { return info.param == Close::Tap ? "Tap" : "Return"; });

}  // namespace
