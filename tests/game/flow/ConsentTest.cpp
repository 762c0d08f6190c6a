// The first-run consent and the push set-up: which way on the consent shows,
// the consent stored before the digest's start call and not asked again,
// the digest started for the story scene, and the push client set up once
// per process with its events only logged.
#include "engine/platform/Push.h"
#include "game/core/ADVManagerStatics.h"
#include "game/flow/Loading.h"
#include "game/flow/PrivacyPolicyScene.h"
#include "game/flow/PrivacyPolicyScenePaths.h"
#include "game/flow/PushSetup.h"
#include "tests/game/flow/TitleTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
using nlohmann::json;
namespace paths = flow::consent_paths;

class ConsentTest : public flow_test::TitleFlowTest {
protected:
    void SetUp() override {
        TitleFlowTest::SetUp();
        // The story scene is reduced to one bare root, so arriving in Main can be checked without
        // running any story.
        engine::SceneManager::Register("Main", [](engine::Scene& scene) { scene.CreateRoot("StoryStandIn"); });
    }

    // The side-story list as the loading scene fetched it.
    void Digest(std::optional<bool> read) {
        auto list = std::make_shared<VELQMainSystem::SideStoryGet>();
        list->sideStories.push_back({.sideStoryID = "side_other_01"});
        if (read) list->sideStories.push_back({.sideStoryID = "main_digest_01", .read = *read});
        VELQMainSystem::sideStoryGet = list;
        if (read)
            WithPlayer([&](json& p) {
                p["sideStoryGet"]["sideStories"].push_back({{"sideStoryID", "main_digest_01"}, {"read", *read}});
            });
    }

    // False covers an object that does not exist as well as one that is hidden itself or sits
    // under a hidden parent.
    static bool Shown(const char* path) {
        engine::GameObject* go = engine::HeadlessDriver::Find(std::string(paths::kCanvas) + "/" + path);
        return go && go->activeInHierarchy();
    }
    // The default of 0 makes a consent that was never stored read the same as one not given.
    static int Consent() { return engine::PlayerPrefs::GetInt(PrivacyPolicy::kConsentKey, 0); }
};

struct WayCase {
    const char* name;
    std::optional<bool> digestRead;
    bool prologue;
};

// Exactly one of the two buttons may show. An unread digest (false) expects the prologue button; a
// read digest (true) and a missing one (nullopt) both expect the top button.
class ConsentWayTest : public ConsentTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(ConsentWayTest, ShowsOneWayOn) {
    Digest(GetParam().digestRead);
    Open(PrivacyPolicy::kSceneName);
    EXPECT_EQ(Shown(paths::kPrologueButton), GetParam().prologue);
    EXPECT_EQ(Shown(paths::kTopButton), !GetParam().prologue);
    EXPECT_EQ(Consent(), 0);  // showing the screen stores nothing
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentWayTest,
                         ::testing::Values(WayCase{"DigestUnread", false, true}, WayCase{"DigestRead", true, false},
                                           WayCase{"DigestMissing", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, TheConsentIsStoredBeforeTheDigestIsStarted) {
    Digest(false);
    Open(PrivacyPolicy::kSceneName);
    // Drops the calls made while the screen opened, so that the wait for one call and the look at
    // entry 0 below both concern the digest's start.
    server->ClearCalls();
    // Holding the answer back for a second leaves a window in which the call has arrived but the
    // scene change has not finished; the stored consent and the blocked input are checked inside
    // it.
    server->FailNext(velq::testing::Fault::Stall(1.0), 1, "user/sidestory/start");
    ASSERT_TRUE(Driver().Tap(std::string(paths::kCanvas) + "/" + paths::kPrologueButton));
    // The call is on its way (input blocked), and the consent is already stored.
    ASSERT_TRUE(server->WaitForCalls(1, 10));
    EXPECT_EQ(server->Calls()[0].path, "user/sidestory/start");
    EXPECT_EQ(Consent(), 1);
    EXPECT_FALSE(flow_test::InputActive());

    // Main can be active while the change is still ending, so the wait also needs isProcessing to
    // be false before input is expected back.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main" && !ChangeSceneAsync::isProcessing; }))
        << ActiveName() << " " << ::testing::PrintToString(loaded) << ::testing::PrintToString(CallPaths());
    EXPECT_EQ(server->CallsTo("user/sidestory/start")[0].Field("sideStoryID"), "main_digest_01");
    EXPECT_EQ(ADVManagerStatics::returnScene, "Top");
    EXPECT_TRUE(VELQMainSystem::isSideStoryPlay);
    EXPECT_TRUE(VELQMainSystem::isPrologue);
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(ConsentTest, TheConsentOutlivesAProcessThatEndsBeforeTheStory) {
    Digest(false);
    Open(PrivacyPolicy::kSceneName);
    // The start call stays stalled well past the checks, so the consent read below cannot depend
    // on the server's answer.
    server->FailAlways(velq::testing::Fault::Stall(5.0), "user/sidestory/start");
    ASSERT_TRUE(Driver().Tap(std::string(paths::kCanvas) + "/" + paths::kPrologueButton));
    // Closing the store and opening the same file again stands for a new process: the value has to
    // come from disk and not from memory.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(folder + "/prefs.sqlite");
    EXPECT_EQ(Consent(), 1);
    server->ClearFaults();
}

TEST_F(ConsentTest, OnceGivenTheConsentIsNotAskedAgain) {
    Digest(true);
    Open(PrivacyPolicy::kSceneName);
    ASSERT_TRUE(Driver().Tap(std::string(paths::kCanvas) + "/" + paths::kTopButton));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Top" && !ChangeSceneAsync::isProcessing; }));
    EXPECT_EQ(Consent(), 1);
    // The next start's loading pass goes to the title, not the consent.
    VELQMainSystem::isInitialDataLoaded = false;
    // Forgets the scenes loaded so far, which include the consent screen opened above, so the
    // final count covers only the second loading pass.
    loaded.clear();
    engine::SceneManager::LoadSceneAsync(Loading::kSceneName);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Top"; }));
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "PrivacyPolicy"), 0);
}

TEST_F(ConsentTest, ADigestReadMeanwhileStartsNothing) {
    Digest(false);
    Open(PrivacyPolicy::kSceneName);
    // The flag is changed after the screen opened with an unread digest, so the handler has to
    // look at the list again and not rely on what was true at opening.
    VELQMainSystem::GetSideStoryData("main_digest_01")->read = true;
    server->ClearCalls();
    auto* policy = Component<PrivacyPolicy>("PrivacyPolicy");
    ASSERT_NE(policy, nullptr);
    policy->Prologue();
    Driver().Step(3);
    // The consent is stored even though no story starts: the call list stays empty, the screen
    // stays and input is not left blocked.
    EXPECT_EQ(Consent(), 1);
    EXPECT_TRUE(server->Calls().empty());
    EXPECT_EQ(ActiveName(), PrivacyPolicy::kSceneName);
    EXPECT_TRUE(flow_test::InputActive());
}

class PushSetupTest : public flow_test::TitleFlowTest {
protected:
    void SetUp() override {
        TitleFlowTest::SetUp();
        push = std::make_shared<engine::RecordingPushClient>();
        // The recording client has to be in place before a test opens the title, because the
        // set-up uses whichever client is current at that time.
        engine::PushClient::SetCurrent(push);
    }
    void TearDown() override {
        engine::PushClient::SetCurrent(nullptr);
        TitleFlowTest::TearDown();
    }
    std::shared_ptr<engine::RecordingPushClient> push;
};

TEST_F(PushSetupTest, TheClientIsSetUpOncePerProcessAndItsEventsAreOnlyLogged) {
    Open("Top");
    Open("Origin");
    Open("Top");
    // The title was opened twice with another scene between, yet the client was initialised once.
    EXPECT_EQ(push->initCount, 1);
    EXPECT_TRUE(Logged("push: every dependency is available"));

    push->DeliverToken("tok-3f9a-device");
    EXPECT_TRUE(Logged("registration token"));
    // The log may mention that a token arrived but must not contain its value.
    EXPECT_FALSE(Logged("tok-3f9a-device"));
    push->DeliverMessage("news-sender", "A new event starts today");
    Driver().Step(3);
    EXPECT_TRUE(Logged("Received a new message from: news-sender"));
    EXPECT_EQ(ActiveName(), "Top");  // the message changes no screen
    EXPECT_FALSE(MyDialog::Instance()->GetShowDialog());
    EXPECT_TRUE(server->Calls().empty());  // nothing goes to the game server
}

TEST_F(PushSetupTest, AnUnavailableClientOnlyLogsAnError) {
    struct Absent : engine::PushClient {
        void Init() override {}
        bool initialised() const override { return false; }
    };
    // Replaces the recording client from SetUp with one whose Init does nothing and which never
    // reports itself initialised; the title must still open.
    engine::PushClient::SetCurrent(std::make_shared<Absent>());
    Open("Top");
    EXPECT_TRUE(Logged("push: could not resolve all dependencies"));
    EXPECT_EQ(ActiveName(), "Top");
}

}  // namespace
