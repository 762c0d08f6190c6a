// The scene change: one at a time with input blocked, the held activation,
// the back stack, the additive result screen and the new-version road.
#include "game/core/MyWebRequest.h"
#include "game/core/widgets/ArrivalHold.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::InputActive;
using flow_test::Paths;
using nlohmann::json;

// Adds nothing to the shared fixture, which brings the fake server, the Origin screen and the
// lists of loaded scenes, dialogs and opened pages. The tests start a change, step frames until
// the static isProcessing flag drops, and then compare the calls, the active scene and the back
// stack.
class ChangeSceneAsyncTest : public flow_test::FlowTest {};

TEST_F(ChangeSceneAsyncTest, ATargetWithoutAChainMakesOnlyTheVersionCallAndLoadsWithInputAllowed) {
    ChangeSceneAsync* change = OriginChange();
    change->LoadSceneAsync("SelectCharacter");
    // Both checks come before any frame is stepped, so the flag and the input block must be set
    // within the request itself.
    EXPECT_TRUE(ChangeSceneAsync::isProcessing);
    EXPECT_FALSE(InputActive());  // blocked for the version check
    bool inputDuringLoad = false;
    ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing; }, 20,
                          [&] {
        // Each matching frame overwrites the value, so the last frame before the change ends
        // decides. Frames in which the version call is still being answered may read false without
        // harm.
        if (server->CallCount() == 1 && ChangeSceneAsync::isProcessing) inputDuringLoad = InputActive();
    }));
    EXPECT_EQ(CallPaths(), Paths{"app/version/get"});
    EXPECT_TRUE(inputDuringLoad);
    EXPECT_EQ(ActiveName(), "SelectCharacter");
    EXPECT_TRUE(InputActive());
}

TEST_F(ChangeSceneAsyncTest, ATargetWithAChainLoadsWithInputBlockedAndHoldsTheActivationUntilNinety) {
    bool blockedWhileHeld = true;
    ASSERT_TRUE(Change("Gacha"));
    // A second run, watching the load: nothing of the target exists while it is held.
    engine::SceneManager::LoadScene("Origin");
    // The first run made calls of its own. Clearing them lets a count of 2 mean that this run has
    // made its version call and its one chain call, so the load is what remains.
    server->ClearCalls();
    OriginChange()->LoadSceneAsync("Gacha");
    int framesWithTargetBeforeDone = 0;
    ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing; }, 20,
                          [&] {
        if (server->CallCount() == 2 && ChangeSceneAsync::isProcessing) {
            // Once false it stays false, so a single frame with input allowed fails the test.
            blockedWhileHeld = blockedWhileHeld && !InputActive();
            if (engine::SceneManager::GetSceneByName("Gacha")) ++framesWithTargetBeforeDone;
        }
    }));
    EXPECT_TRUE(blockedWhileHeld);
    EXPECT_LE(framesWithTargetBeforeDone, 2);  // activation, then the end of the change
    EXPECT_EQ(ActiveName(), "Gacha");
}

// A target that lays parts over itself holds the arrival with input blocked:
// the kept change ends, and gives input back, only once the hold is let go.
TEST_F(ChangeSceneAsyncTest, InputComesBackOnlyOnceTheTargetsArrivalHoldIsLetGo) {
    // The scene's builder takes the hold and blocks input itself, as a screen does that still has
    // parts to lay over.
    engine::SceneManager::Register("Held", [](engine::Scene& scene) {
        scene.CreateRoot("Screen");
        ++ArrivalHold::pending;
        MyWebRequest::SetInputActive(false);
    });
    // Runs on the service's host, because a change that belongs to the Origin screen would end
    // when that screen is replaced and could not wait for the hold.
    flow::ChangeSceneAsyncService::Host()->LoadSceneAsync("Held");
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Held"; }, 20));
    // Ten more frames with the target already active show that the change is really waiting and
    // not just one frame late.
    flow_test::Driver().Step(10);
    EXPECT_TRUE(ChangeSceneAsync::isProcessing);
    EXPECT_FALSE(InputActive());
    // Lets go of the hold taken in the builder. The counter is static, so each increase needs its
    // decrease, or later changes would keep waiting.
    --ArrivalHold::pending;
    ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing; }, 5));
    EXPECT_TRUE(InputActive());
}

// The caller pushes the return scene in a separate step after its request, and that step does not
// know that the request was dropped. Two taps therefore leave Origin on the stack twice, while one
// version call and one load take place.
TEST_F(ChangeSceneAsyncTest, OneChangeAtATimeAndADroppedRequestStillPushesTheScreen) {
    ChangeSceneAsync* change = OriginChange();
    change->LoadSceneAsync("SelectCharacter");
    change->SetReturnScene();
    change->LoadSceneAsync("SelectCharacter");  // the second tap: dropped
    change->SetReturnScene();
    EXPECT_EQ(change->nextscene, "SelectCharacter");
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, (Paths{"Origin", "Origin"}));
    ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing; }));
    EXPECT_EQ(CallPaths(), Paths{"app/version/get"});
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "SelectCharacter"), 1);
}

TEST_F(ChangeSceneAsyncTest, ARequestForTheActiveSceneOnlyPopsAMatchingTopAndAllowsInput) {
    ChangeSceneAsync* change = OriginChange();
    struct Case {
        Paths stack, after;
    };
    // The last name is the top of the stack. With Gacha, Origin the top is the active scene and is
    // popped, leaving Gacha; with Gacha alone nothing matches and the stack stays.
    for (const Case& c : {Case{{"Gacha", "Origin"}, {"Gacha"}}, Case{{"Gacha"}, {"Gacha"}}}) {
        ChangeSceneAsync::returnSceneName = c.stack;
        // Input is switched off first, so finding it on afterwards proves that the request gave it
        // back.
        VELQMainSystem::eventSystemObj->SetActive(false);
        change->LoadSceneAsync("Origin");
        EXPECT_EQ(ChangeSceneAsync::returnSceneName, c.after);
        EXPECT_TRUE(InputActive());
        EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    }
    // A few frames give a late call the chance to show up; not even the version check may be made.
    flow_test::Driver().Step(3);
    EXPECT_EQ(server->CallCount(), 0u);
}

// In each refused case the stack must stay as it was, since a popped entry would lose the player's
// way back.
TEST_F(ChangeSceneAsyncTest, BackIgnoresAnEmptyStackARunningChangeAndTheActiveSceneOnTop) {
    ChangeSceneAsync* change = OriginChange();
    change->LoadReturnSceneAsync();
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    ChangeSceneAsync::returnSceneName = {"Origin"};
    change->LoadReturnSceneAsync();
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, Paths{"Origin"});
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    ChangeSceneAsync::returnSceneName = {"Gacha"};
    // The flag is set by hand to stand for a running change, and put back below so that it does
    // not block anything later.
    ChangeSceneAsync::isProcessing = true;
    change->LoadReturnSceneAsync();
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, Paths{"Gacha"});
    ChangeSceneAsync::isProcessing = false;
    EXPECT_FALSE(ChangeSceneAsync::CheckExistReturnScene() == false);
}

TEST_F(ChangeSceneAsyncTest, BackPopsTheTopAndGoesThroughTheTargetsChain) {
    ChangeSceneAsync::returnSceneName = {"MyPage", "Gacha"};
    OriginChange()->LoadReturnSceneAsync();
    // The entry is popped as the change starts, before any frame is stepped. Gacha was on top, so
    // MyPage remains for the next step back.
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, Paths{"MyPage"});
    ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing; }));
    // Going back makes the same calls as going forward: the version check first, then the target's
    // own data.
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/gacha/get"}));
    EXPECT_EQ(ActiveName(), "Gacha");
    flow::ChangeSceneAsyncService::Host()->ResetReturnScene();
    EXPECT_FALSE(ChangeSceneAsync::CheckExistReturnScene());
}

TEST_F(ChangeSceneAsyncTest, SetReturnScenePushesTheActiveSceneUnlessTheRequestTargetsIt) {
    ChangeSceneAsync* change = OriginChange();
    // The target is written directly, without a request, so that SetReturnScene() is tested alone.
    // What it pushes is the active scene, Origin, and not the target.
    change->nextscene = "Origin";
    change->SetReturnScene();
    EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());
    change->nextscene = "Gacha";
    change->SetReturnScene();
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, Paths{"Origin"});
}

TEST_F(ChangeSceneAsyncTest, TheResultScreenIsAddedOverTheRunningMiniGame) {
    engine::SceneManager::LoadScene("MiniGame");
    // Created after the load, so the change lives in the MiniGame scene and is still there for the
    // second request below.
    engine::GameObject* host = engine::GameObject::Create("MiniGameChange");
    auto* change = host->AddComponent<ChangeSceneAsync>();
    change->LoadSceneAsync("MiniGameResult");
    ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing; }));
    EXPECT_EQ(CallPaths(), Paths{"app/version/get"});
    // The animation scene and the result scene are both loaded while MiniGame stays loaded and
    // active, which shows that they were added and did not replace it.
    EXPECT_NE(engine::SceneManager::GetSceneByName("MiniGameAnimation"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("MiniGameResult"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("MiniGame"), nullptr);
    EXPECT_EQ(ActiveName(), "MiniGame");
    // A further change from the result screen is accepted.
    change->LoadSceneAsync("SelectCharacter");
    EXPECT_TRUE(ChangeSceneAsync::isProcessing);
}

TEST_F(ChangeSceneAsyncTest, ANewVersionLeadsToTheStoreAndTheTitleAndClearsTheFlag) {
    server->WithModel([](velq::testing::Model& m) {
        // The server reports a version newer than the client's, which turns the change away from
        // its target.
        m.data["appVersions"] = {{"versions", json::array({{{"platform", "android"}, {"version", "2.0.0"}}})}};
    });
    OriginChange()->LoadSceneAsync("Gacha");
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Top"; }));
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    // The target's own call, user/gacha/get, must be missing: the change stops after the version
    // check.
    EXPECT_EQ(CallPaths(), Paths{"app/version/get"});
    EXPECT_EQ(opener->opened, Paths{flow_test::kStorePage});
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0], SystemTextManager::GetSystemTextAutoLanguageSelect(
                                  SystemTextManager::systemTextJson.etc.theAppHasANewVersion));
}

TEST_F(ChangeSceneAsyncTest, AChangeWhoseScreenGoesAwayClearsTheFlagAndGivesInputBack) {
    OriginChange()->LoadSceneAsync("Gacha");
    ASSERT_TRUE(ChangeSceneAsync::isProcessing);
    engine::SceneManager::LoadScene("SelectCharacter");  // the screen is replaced under the change
    // No frame is stepped after the load, so the flag and the input must be restored while the old
    // screen is taken down. Otherwise the flag would stay set and every later request would be
    // dropped.
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    EXPECT_TRUE(InputActive());
}

TEST_F(ChangeSceneAsyncTest, TheLanguageChoicesRoutineRunsWithoutTheGuardAndClearsTheFlag) {
    // The language screen awaits the service's routine; it survives the screen.
    ChangeSceneAsync::isProcessing = false;
    // The routine is started directly and not through a screen's LoadSceneAsync, so nothing sets
    // or tests the flag beforehand. It must still report success and leave the flag false at its
    // end.
    engine::Coroutine c =
        engine::RoutineScheduler::Start(SceneChangeService::Get().LoadSceneAsyncCoroutine("Gacha"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return c.IsDone(); }));
    EXPECT_TRUE(c.Result());
    EXPECT_EQ(ActiveName(), "Gacha");
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
}

}  // namespace
