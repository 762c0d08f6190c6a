// The settings screen with the page switching the program binds.
#include "engine/ui/WidgetTree.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/screens/ConfigPaths.h"
#include "game/core/screens/ConfigWidgets.h"
#include "game/core/widgets/CommonUI.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

namespace paths = screens::config_paths;
namespace ui = engine::ui;

namespace {

// Runs the settings screen with the page switching of CommonUIScreenPages bound to
// ScreenPagesService, so that pad presses and direct ChangeUI calls go through the same service.
// The pages are checked through the active flags of their objects under the canvas. SetUp has to
// run the screen fixture first, then bind the pages, then initialise the static Config state,
// because the tests load the screen straight afterwards.
class SettingsPagesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ScreenPagesService::Bind(std::make_shared<CommonUIScreenPages>());
        Config::InitConfig();
        // Cleared after InitConfig has run, so a test starts with the flag false whatever that
        // call leaves in it.
        Config::initConfig = false;
    }
    engine::GameObject* Page(const char* name) { return Find(ui::Join(paths::kCanvas, name)); }
};

TEST_F(SettingsPagesTest, TheShouldersWalkThePagesAndDiscardingReturnsToTheFirst) {
    Load(screens::kConfigScene);
    PressPad("Right Shoulder");
    PressPad("Right Shoulder");
    EXPECT_TRUE(Page("PageStory")->activeSelf());
    EXPECT_FALSE(Page("PageQuick")->activeSelf());
    PressPad("Dleft");  // a change to discard
    // Stops the test if the press changed nothing: the dialog answered below is about this pending
    // change.
    ASSERT_TRUE(Config::changeParam);
    PressPad("Cross");
    ASSERT_TRUE(AnswerDialog(true));
    Frames(2);
    EXPECT_TRUE(Page("PageQuick")->activeSelf());
    EXPECT_FALSE(Page("PageStory")->activeSelf());
}

TEST_F(SettingsPagesTest, LeavingOverTheStoryClosesTheSettingsOnly) {
    engine::SceneManager::Register("Main", [](engine::Scene& s) { s.CreateRoot("Story"); });
    Load("Main");
    // Additive loading keeps Main underneath. A single load would replace it, and the checks on
    // the active scene after closing would have nothing to return to.
    ASSERT_NE(engine::SceneManager::LoadScene(screens::kConfigScene, engine::LoadSceneMode::Additive), nullptr);
    Frames(2);
    // Set by hand because the scene was loaded directly; closing the screen must put it back to
    // false.
    ADVManagerStatics::_config = true;
    PressPad("Cross");
    Frames(3);
    EXPECT_FALSE(ADVManagerStatics::_config);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(screens::kConfigScene), nullptr);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Main");
    EXPECT_FALSE(Config::upDateStop);
}

TEST_F(SettingsPagesTest, APageWithAPageComponentSwitchesAFrameLater) {
    engine::GameObject* from = engine::GameObject::Create("From");
    engine::GameObject* to = engine::GameObject::Create("To");
    to->SetActive(false);
    // Only From gets the component, so leaving it takes a frame, while the way back from To
    // switches within the call.
    from->AddComponent<CommonUI>();
    ScreenPagesService::Get().ChangeUI(from, to);
    EXPECT_FALSE(to->activeSelf());
    Frames();
    EXPECT_TRUE(to->activeSelf());
    EXPECT_FALSE(from->activeSelf());
    ScreenPagesService::Get().ChangeUI(to, from);  // no page component: at once
    EXPECT_TRUE(from->activeSelf());
    EXPECT_FALSE(to->activeSelf());
}

}  // namespace
