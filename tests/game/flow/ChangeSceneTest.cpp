// The direct scene loads: "CharaList" or the named scene at once, with no
// input block, version check, back stack or change flag.
#include "game/flow/ChangeScene.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;

// Each test loads a scene, steps three frames, then checks both the arrival and, through
// ExpectDirect, that the shared state of ChangeSceneAsync kept its starting values.
class ChangeSceneTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the server that the last line here
        // clears.
        FlowTest::SetUp();
        for (const char* name : {"CharaList", "Gallery"})
            engine::SceneManager::Register(name, [](engine::Scene& scene) { scene.CreateRoot("Arrived"); });
        engine::SceneManager::Register("HoldsChangeScene", [](engine::Scene& scene) {
            scene.CreateRoot("Redirect")->AddComponent<ChangeScene>();
        });
        engine::SceneManager::Register("HoldsChangeScene2", [](engine::Scene& scene) {
            // The name is assigned only after AddComponent has returned, so the component must
            // read it later than its own construction.
            scene.CreateRoot("Redirect")->AddComponent<ChangeScene2>()->scene = "Gallery";
        });
        // A known single entry, so that a push or a clear during the load would show up as a
        // difference in ExpectDirect.
        ChangeSceneAsync::returnSceneName = {"MyPage"};
        server->ClearCalls();
    }
    // Nothing of the scene-change service took part.
    void ExpectDirect() {
        EXPECT_EQ(ChangeSceneAsync::returnSceneName, std::vector<std::string>{"MyPage"});
        EXPECT_FALSE(ChangeSceneAsync::isProcessing);
        EXPECT_TRUE(flow_test::InputActive());
        EXPECT_EQ(server->CallCount(), 0u);
    }
};

TEST_F(ChangeSceneTest, AnObjectWithChangeSceneLoadsTheCharacterList) {
    engine::SceneManager::LoadScene("HoldsChangeScene");
    Driver().Step(3);
    EXPECT_EQ(ActiveName(), ChangeScene::kTarget);
    ExpectDirect();
}

TEST_F(ChangeSceneTest, AnObjectWithChangeScene2LoadsItsScene) {
    engine::SceneManager::LoadScene("HoldsChangeScene2");
    Driver().Step(3);
    EXPECT_EQ(ActiveName(), "Gallery");
    ExpectDirect();
}

TEST_F(ChangeSceneTest, ATabControlLoadsTheNamedSceneReplacingTheOthers) {
    auto* tab = engine::GameObject::Create("Tab")->AddComponent<SceneChangeTab>();
    tab->ChangeScene("Gallery");
    Driver().Step(3);
    EXPECT_EQ(ActiveName(), "Gallery");
    // A count of one shows that the starting scene, which held the tab's object, is gone and that
    // the target was not added beside it.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    ExpectDirect();
}

}  // namespace
