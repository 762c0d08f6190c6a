// What the program runs at start-up binds the real service of every layer,
// the ones the layers above the flow bind as well as the flow's own.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ProgramScenes.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AdsClip.h"
#include "game/core/services/IKeptBars.h"
#include "game/core/services/IRefillOffer.h"
#include "game/economy/PresentBox.h"
#include "game/economy/RefillOfferPanel.h"
#include "game/flow/ServiceBindings.h"
#include "game/flow/Startup.h"
#include "game/tools/ToolScenes.h"
#include "game/ui/HeaderFooterBars.h"
#include "testing/standins/StandInScenes.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

class ProgramBindingsTest : public flow_test::FlowTest {
protected:
    ProgramBindingsTest() { startsWithRuntimeInit = true; }
};

TEST_F(ProgramBindingsTest, StartUpReachesNoStandIn) {
    Startup::RuntimeInit(&app::RegisterProgramScenes);
    for (const auto& b : flow::ServiceBindings()) EXPECT_TRUE(b.bound) << b.name << " is left on its stand-in";
    EXPECT_NE(dynamic_cast<economy::RefillOfferPanel*>(&RefillOfferService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<economy::PresentBoxMark*>(&PresentMarkService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<home::KeptHeaderFooter*>(&KeptBarsService::Get()), nullptr);
    // Rewarded videos are the stand-in clip the build made, so every video reward can be earned.
    auto* ads = dynamic_cast<engine::ClipAdClient*>(&engine::AdClient::Current());
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(engine::Files::Exists(ads->clip())) << ads->clip();
    EXPECT_TRUE(ads->IsReady(engine::AdKind::Rewarded));
    EXPECT_FALSE(ads->IsReady(engine::AdKind::Interstitial));
    // The screens of the layers above the flow replace their placeholders.
    for (const char* scene : {"Top",
                              "PrivacyPolicy",
                              "MyPage",
                              "SelectCharacter",
                              "Story",
                              "LoginBonus",
                              "Gacha",
                              "GachaGet",
                              "Trade",
                              "Tech",
                              "Info",
                              "Mail",
                              "EventMission",
                              "EventAffection",
                              "EventEndRoute",
                              "EventEndingAfter",
                              "EventData",
                              "MiniGame",
                              "MiniGameMain",
                              "MiniGameResult",
                              "MiniGameAnimation",
                              "StressCheckTop",
                              "StressCheckMain",
                              "StressCheckResult",
                              "Event",
                              "EventRoute",
                              "EventMain"}) {
        engine::SceneManager::LoadScene(scene);
        flow_test::Driver().Step(2);
        EXPECT_EQ(engine::GameObject::Find("PlaceholderCanvas"), nullptr) << scene << " is still a placeholder";
    }
}

// Every screen the flow leads to has its own builder in the program (the program
// links no stand-in): only a staff tool's name may be left out of a player's build,
// which has no road to it.
TEST_F(ProgramBindingsTest, EveryScreenTheFlowLeadsToIsBuilt) {
    Startup::RuntimeInit(&app::RegisterProgramScenes);
    const std::vector<std::string> staff = tools::StartableToolSceneNames();
    std::vector<std::string> unbuilt;
    for (const std::string& name : velq::testing::PlaceholderSceneNames())
        if (!engine::SceneManager::IsRegistered(name) && std::find(staff.begin(), staff.end(), name) == staff.end())
            unbuilt.push_back(name);
    EXPECT_EQ(unbuilt, std::vector<std::string>{});
}

}  // namespace
