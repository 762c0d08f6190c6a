// The character list's road with the program's own scenes: home's menu leads
// to the character choice, its list button to the list, the list to the
// character introduction, and the header's back button and the list's own
// back button lead back, by taps and by keys. The list lies between the kept
// bars with its pictures drawn and no caption cut off.
#include "app/ProgramScenes.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/album/StoryRoadPaths.h"
#include "game/flow/TitlePaths.h"
#include "game/ui/CharaIntroductionPaths.h"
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

class CharaListRoadTest : public road_test::RoadStepsTest {
protected:
    void SetUp() override {
        RoadStepsTest::SetUp();
        UseDemoWorld();
        MarkReturningPlayer();
        engine::PlayerPrefs::SetInt("velq_info_id_101", 1);
        engine::PlayerPrefs::SetInt("velq_tutorial_pop_home", 1);
        engine::PlayerPrefs::SetInt("velq_prologue_pop2", 1);
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }
};

enum class Way { Tap, Key };

TEST_F(CharaListRoadTest, HomeToTheListToTheIntroductionAndBackByTapsAndKeys) {
    ASSERT_TRUE(RunToHome()) << ActiveName();
    for (Way way : {Way::Tap, Way::Key}) {
        SCOPED_TRACE(way == Way::Tap ? "taps" : "keys");
        ASSERT_TRUE(Reach(mp::kSceneName)) << ActiveName();
        ASSERT_TRUE(TapUp(mp::InScene(mp::MenuButton(select_paths::kScene))));
        ASSERT_TRUE(Reach(select_paths::kScene)) << ActiveName();
        ASSERT_TRUE(TapUp(In(select_paths::kCanvas, select_paths::kCharaListButton)));
        ASSERT_TRUE(Reach(rp::kCharaListScene)) << ActiveName();

        // What the player sees: between the bars, every picture drawn, nothing cut off.
        engine::GameObject* list = engine::HeadlessDriver::Find(rp::kCharaListCanvas);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(engine::HeadlessDriver::Find(ui_paths::header::kRoot)->activeInHierarchy());
        Driver().SaveFrame(std::string(VELQ_BINARY_DIR) + "/screens/road_CharaList.png");
        std::vector<std::string> faults = tour::EmptyPictureSlots();
        for (std::string& f : tour::OutsideBand(list, tour::FreeBand())) faults.push_back(std::move(f));
        for (std::string& f : tour::CutTexts(list)) faults.push_back(std::move(f));
        for (std::string& f : tour::CoveredButtons()) faults.push_back(std::move(f));
        EXPECT_EQ(faults, std::vector<std::string>{});

        if (way == Way::Tap) {
            ASSERT_TRUE(TapUp(In(rp::kCharaListCanvas, rp::kCharaListIntroduction)));
        } else {
            ASSERT_EQ(engine::EventSystem::current->currentSelectedGameObject()->name, rp::kCharaListIntroduction);
            engine::InputDriver::TapKey(engine::KeyCode::Return);
        }
        ASSERT_TRUE(Reach(chara_intro_paths::kScene)) << ActiveName();
        ASSERT_TRUE(TapUp(In(ui_paths::header::kRoot, ui_paths::header::kBackButton)));
        ASSERT_TRUE(Reach(rp::kCharaListScene)) << ActiveName();
        ASSERT_TRUE(TapUp(In(rp::kCharaListCanvas, rp::kCharaListBack)));
        ASSERT_TRUE(Reach(select_paths::kScene)) << ActiveName();
        ASSERT_TRUE(TapUp(In(ui_paths::footer::kRoot, ui_paths::footer::kHomeButton)));
    }
}

}  // namespace
