// Start-up with the home layer's scenes makes the real kept header and
// footer through their seam; without it they stay empty stand-ins.
#include "game/ui/HeaderFooterBars.h"
#include "game/ui/PageNameManager.h"
#include "testing/standins/StandInScenes.h"
#include "tests/game/ui/HomeTestSupport.h"

namespace {

class KeptBarsStartupTest : public home_test::HomeTest {
protected:
    // The flag is set in the constructor because SetUp reads it. With it set, the home fixture
    // returns before it registers scenes or makes bars, so RuntimeInit has to do both.
    KeptBarsStartupTest() { startsWithRuntimeInit = true; }
};

TEST_F(KeptBarsStartupTest, StartUpMakesTheDrawnBarsInactiveKeptAndListening) {
    Startup::RuntimeInit(&velq::testing::WithStandIns<&ui::RegisterUiScenes>);
    EXPECT_NE(dynamic_cast<home::KeptHeaderFooter*>(&KeptBarsService::Get()), nullptr);
    engine::GameObject* header = home_test::Find(ui_paths::header::kRoot);
    engine::GameObject* footer = home_test::Find(ui_paths::footer::kRoot);
    ASSERT_TRUE(header && footer);
    EXPECT_FALSE(header->activeSelf());
    EXPECT_FALSE(footer->activeSelf());
    // The managers' static references must point at the very objects found in the scene, not at a
    // second pair.
    EXPECT_EQ(HeaderManager::headerObj.get(), header);
    EXPECT_EQ(FooterManager::footerObj.get(), footer);
    EXPECT_NE(header->GetComponent<HeaderPagenameManager>(), nullptr);
    // Listening from the start: every later load decides again.
    engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
    Blank("Gacha");
    // Loading the same screen three times shows that the bars survive each load and still react to
    // it.
    for (int i = 0; i < 3; ++i) Load("Gacha");
    EXPECT_TRUE(home_test::Find(ui_paths::header::kRoot)->activeSelf());
    EXPECT_TRUE(home_test::Find(ui_paths::footer::kRoot)->activeSelf());
}

TEST_F(KeptBarsStartupTest, WithoutTheHomeLayerTheBarsAreEmptyStandIns) {
    Startup::RuntimeInit(&velq::testing::RegisterPlaceholderScenes);
    engine::GameObject* header = home_test::Find(ui_paths::header::kRoot);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->activeSelf());
    // The root exists under the usual name, so lookups succeed, but it carries no manager.
    EXPECT_EQ(header->GetComponent<HeaderManager>(), nullptr);
}

}  // namespace
