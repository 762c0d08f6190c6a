// The story screen's skip button on the real road: a side story skipped in
// the story scene is reported through the hub, which opens the return scene.
#include "game/core/ADVManagerStatics.h"
#include "game/story/StoryPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;

// The case puts a side story into the shared statics, opens the story scene, taps skip once a
// message is waiting, and follows the road until the return scene is active. The report must be
// sent exactly once.
class StorySkipRoadTest : public flow_test::FlowTest {
protected:
    void TearDown() override {
        // These statics would outlive the case and make a later one look like a side story in
        // progress.
        VELQMainSystem::isSideStoryPlay = false;
        VELQMainSystem::sideStoryStart.reset();
        FlowTest::TearDown();
    }
};

TEST_F(StorySkipRoadTest, ASkippedSideStoryIsReportedAndTheReturnSceneOpens) {
    VELQMainSystem::SideStoryStart sd;
    sd.sideStoryID = "ss_skip_01";
    sd.route1ScenarioData = "【ミナト】\nA side story.\n\nIts second block.";
    VELQMainSystem::sideStoryStart = std::make_shared<VELQMainSystem::SideStoryStart>(sd);
    VELQMainSystem::isSideStoryPlay = true;
    ADVManagerStatics::returnScene = "Story";
    engine::SceneManager::LoadScene("Main");
    const std::string wait = std::string(story::paths::kCanvas) + "/" + story::paths::kMessageWait;
    ASSERT_TRUE(StepUntil([&] {
        engine::GameObject* w = engine::HeadlessDriver::Find(wait);
        // The object can exist while inactive, so finding it is not enough to know that the
        // message is waiting.
        return w && w->activeInHierarchy();
    }));
    // Only requests made after the tap count as reports.
    server->ClearCalls();
    ASSERT_TRUE(flow_test::Driver().Tap(std::string(story::paths::kCanvas) + "/" + story::paths::kSkipButton));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Story"; }));
    const auto reports = server->CallsTo("user/sidestory/finish");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Field("sideStoryID"), "ss_skip_01");
    EXPECT_TRUE(server->CallsTo("user/scenario/finish").empty());
}

}  // namespace
