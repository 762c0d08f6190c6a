// The box gacha's road with the program's own scenes: home's footer leads to
// the gacha, a draw lays the presentation over the drawn prizes, and the
// prize list opens after them. Each pop-up on the way holds the keys while it
// is on top, and every control inside it is reached by them.
#include "app/ProgramScenes.h"
#include "game/economy/GachaManager.h"
#include "game/economy/GachaPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "tests/app/road/RoadSteps.h"
#include "tests/app/tour/ScreenChecks.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace gp = economy::gacha_paths;

using road_test::In;

class GachaRoadTest : public road_test::RoadStepsTest {
protected:
    void SetUp() override {
        RoadStepsTest::SetUp();
        UseDemoWorld([](nlohmann::json& p) { p["status"]["coin"] = 1000; });
        MarkReturningPlayer();
        for (const char* key :
             {"velq_info_id_101", "velq_tutorial_pop_home", "velq_prologue_pop2", economy::GachaManager::kTutorialKey})
            engine::PlayerPrefs::SetInt(key, 1);
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    // The faults a key player meets in the layer that holds the control at path, once it is up.
    std::vector<std::string> KeysIn(const std::string& path) {
        if (!StepUntil([&] { return Up(path) && Calm(); })) return {path + ": never up"};
        return tour::CheckModalLayer(Driver(), engine::HeadlessDriver::Find(path));
    }
};

TEST_F(GachaRoadTest, EachPopUpAfterADrawHoldsTheKeysAndReachesEveryControl) {
    ASSERT_TRUE(RunToHome()) << ActiveName();
    ASSERT_TRUE(TapUp(In(ui_paths::footer::kRoot, ui_paths::footer::kGachaButton)));
    ASSERT_TRUE(Reach(gp::kScene)) << ActiveName();
    ASSERT_TRUE(TapUp(gp::kAllDraw));

    EXPECT_EQ(KeysIn(gp::kGetClose), std::vector<std::string>{});
    ASSERT_TRUE(TapUp(gp::kGetClose));
    EXPECT_EQ(KeysIn(gp::kDrawListClose), std::vector<std::string>{});
    ASSERT_TRUE(TapUp(gp::kDrawListClose));

    ASSERT_TRUE(TapUp(gp::kPrizeList));
    EXPECT_EQ(KeysIn(gp::kItemListClose), std::vector<std::string>{});
    // The panel lies between the kept bars: its heading and its close are not under them.
    Driver().SaveFrame(std::string(VELQ_BINARY_DIR) + "/screens/road_GachaPrizeList.png");
    EXPECT_EQ(tour::OutsideBand(engine::HeadlessDriver::Find(gp::kItemList), tour::FreeBand()),
              std::vector<std::string>{});
}

}  // namespace
