// Process start-up: what it creates and keeps, the launch counters, the
// first scene by the first-start key, the JSON conversions and the 60 fps rule.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Json.h"
#include "engine/platform/Ads.h"
#include "engine/platform/PortObjects.h"
#include "game/core/ADVManagerStatics.h"
#include "testing/standins/StandInScenes.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;

// A kept object by name, active or not.
engine::GameObject* Kept(const std::string& name) {
    // Goes through the roots of the kept scene itself, so inactive objects such as Header and
    // Footer are found too. Returns the first match, or null if there is none.
    for (engine::GameObject* go : engine::SceneManager::DontDestroyOnLoadScene()->GetRootGameObjects())
        if (go->name == name) return go;
    return nullptr;
}

// Lets each test run the real start-up itself, after it has set the stored keys or clients that
// start-up is to find.
class StartupTest : public flow_test::FlowTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the flag is in place when
    // the base fixture prepares the test.
    StartupTest() { startsWithRuntimeInit = true; }

    // Start-up, then the frames until the first scene is active.
    void Start() {
        // Added before start-up runs, so the very first load is recorded and loaded.front() is the
        // scene the launch chose.
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        Startup::RuntimeInit(&velq::testing::RegisterPlaceholderScenes);
        ASSERT_TRUE(StepUntil([this] { return !loaded.empty(); }, 10));
    }
};

TEST_F(StartupTest, AFreshInstallationStartsTheLanguageChoice) {
    Start();
    EXPECT_EQ(loaded.front(), "LanguageSelect");
    EXPECT_EQ(VELQMainSystem::selectCharaNumber, 0);
    EXPECT_EQ(VELQMainSystem::selectStoryID, "");
    EXPECT_EQ(VELQMainSystem::userToken, "");
    // Both counters begin from a missing key, so the first launch leaves them at 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_resume_count", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", 0), 1);
}

TEST_F(StartupTest, ASecondStartAfterTheLanguageChoiceStartsTheLoadingScene) {
    // This key alone moves the first scene from LanguageSelect to Loading; the other values show
    // what is read back and counted on.
    engine::PlayerPrefs::SetInt("velq_first_startup", 1);
    engine::PlayerPrefs::SetInt("velq_resume_count", 1);
    engine::PlayerPrefs::SetInt("velq_number_of_activations_to_review_display", 1);
    engine::PlayerPrefs::SetInt("velq_select_chara_number", 2);
    engine::PlayerPrefs::SetString("velq_select_story_id", "st002");
    engine::PlayerPrefs::SetString("velq_user_token", flow_test::kToken);
    Start();
    EXPECT_EQ(loaded.front(), "Loading");
    EXPECT_EQ(VELQMainSystem::selectCharaNumber, 2);
    EXPECT_EQ(VELQMainSystem::selectStoryID, "st002");
    EXPECT_EQ(VELQMainSystem::userToken, flow_test::kToken);
    // Each counter was stored as 1 and is raised once by this start.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_resume_count", 0), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", 0), 2);
}

TEST_F(StartupTest, TheKeptObjectsExistBeforeTheFirstSceneShows) {
    // No frame is stepped before the checks, so whatever they find was made within this call and
    // not by a later update.
    Startup::RuntimeInit(&velq::testing::RegisterPlaceholderScenes);
    for (const char* name : {"Header", "Footer"}) {
        engine::GameObject* go = Kept(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_FALSE(go->activeSelf()) << name;
    }
    ASSERT_NE(Startup::outFrameObj.get(), nullptr);
    ASSERT_NE(VELQMainSystem::eventSystemObj.get(), nullptr);
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
    for (const char* name : {"FrameManager", "AudioManager", "FileManager", "ApplicationManager"})
        EXPECT_NE(Kept(name), nullptr) << name;
    // at() throws for a missing key, so these lines also prove that start-up has entered both
    // names.
    EXPECT_TRUE(ADVManagerStatics::BoolDic.at("isNormalPlay()"));
    EXPECT_FALSE(ADVManagerStatics::BoolDic.at("StoryManager"));
    // The platform clients' objects: the offer wall's is kept under its client's name.
    EXPECT_NE(engine::GameObject::Find(engine::AdEventReceiver::kName), nullptr);
    EXPECT_NE(engine::GameObject::Find(engine::ShareSetup::kName), nullptr);
    engine::GameObject* wall = Kept(engine::OfferWallObject::kName);
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(wall->GetComponent<engine::OfferWallObject>(), nullptr);
    // Kept across a scene load, and never made twice.
    engine::SceneManager::LoadScene("Top");
    EXPECT_NE(Kept("Header"), nullptr);
    EXPECT_NE(Kept(engine::OfferWallObject::kName), nullptr);
    EXPECT_EQ(FrameManager::Instance(), FrameManager::Instance());
}

// The advertising client's events reach the receiver start-up made; the
// offer wall is opened with the advertising key once its object runs.
TEST_F(StartupTest, ThePlatformClientsObjectsHearTheirClients) {
    auto wall = std::make_shared<engine::RecordingOfferWallClient>();
    // Put in place before start-up, so the kept offer wall object finds the recorder when it first
    // runs.
    engine::OfferWallClient::SetCurrent(wall);
    Startup::RuntimeInit(&velq::testing::RegisterPlaceholderScenes);
    // The key is handed over when the object runs, hence one frame before the check.
    flow_test::Driver().Step();
    EXPECT_EQ(wall->inits, std::vector<std::string>{"velq-ads"});
    // Start-up binds the stand-in clip client; its answer reaches the receiver.
    engine::Log::ClearRecent();
    engine::AdClient::Current().Load(engine::AdKind::Rewarded);
    flow_test::Driver().Step();
    EXPECT_TRUE(engine::Log::Contains("ads: Rewarded ready"));
    // Both clients are process-wide and would otherwise reach into the tests that follow.
    engine::AdClient::SetCurrent(nullptr);
    engine::OfferWallClient::SetCurrent(nullptr);
}

TEST_F(StartupTest, EverySceneLoadOutsideRoomPutsBackSixtyFramesWithVerticalSync) {
    Start();
    // Room is registered here with an empty builder, as only its name matters to the frame rate
    // rule.
    engine::SceneManager::Register("Room", [](engine::Scene&) {});
    struct Case {
        const char* load;
        engine::LoadSceneMode mode;
        int expectedRate;
    };
    // Additive loads leave the active scene in charge.
    for (const Case& c :
         {Case{"Top", engine::LoadSceneMode::Single, 60}, Case{"Room", engine::LoadSceneMode::Single, 9999},
          Case{"MiniGameResult", engine::LoadSceneMode::Additive, 9999},
          Case{"Gacha", engine::LoadSceneMode::Single, 60}}) {
        // Marker values set before each load: 60 and 1 afterwards mean that the load restored the
        // pacing, 9999 and 0 that it did not touch it.
        engine::FramePacing::targetFrameRate = 9999;
        engine::FramePacing::vSyncCount = 0;
        engine::Scene* s = engine::SceneManager::LoadScene(c.load, c.mode);
        // Single loads are made the active scene by hand, so the additive case that follows finds
        // Room in charge.
        if (c.mode == engine::LoadSceneMode::Single) engine::SceneManager::SetActiveScene(s);
        EXPECT_EQ(engine::FramePacing::targetFrameRate, c.expectedRate) << c.load;
        EXPECT_EQ(engine::FramePacing::vSyncCount, c.expectedRate == 60 ? 1 : 0) << c.load;
    }
}

// One field for each kind of target the reader converts to: integer, flag, text and float.
struct Lenient {
    int number = 0;
    bool flag = false;
    std::string name;
    float ratio = 0;
};
VELQ_JSON_FIELDS(Lenient, number, flag, name, ratio)

TEST(StartupJson, TheReaderConvertsAsStartUpRegistersIt) {
    // Each of the first three values has the wrong JSON type on purpose: text with a leading space
    // becomes 12, "TRUE" is read without regard to case, and the number 7 becomes the text "7".
    auto read = engine::Json::ParseRecord<Lenient>(R"({"number":" 12","flag":"TRUE","name":7,"ratio":0.25})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->number, 12);
    EXPECT_TRUE(read->flag);
    EXPECT_EQ(read->name, "7");
    EXPECT_FLOAT_EQ(read->ratio, 0.25f);
    Lenient out;
    out.ratio = 0.1f;
    const nlohmann::json written = out;
    EXPECT_TRUE(written["ratio"].is_number_float());
    // The float is widened to double and not rounded to a short decimal: 0.1f is written as about
    // 0.10000000149, so comparing with plain 0.1 would fail.
    EXPECT_DOUBLE_EQ(written["ratio"].get<double>(), static_cast<double>(0.1f));
    // No default stands in for a value that does not convert: the record fails.
    for (const char* bad : {R"({"number":"12a"})", R"({"flag":"yes"})", R"({"flag":2})", R"({"number":1.5})",
                            R"({"name":1.5})", R"({"ratio":"0.5"})"})
        EXPECT_FALSE(engine::Json::ParseRecord<Lenient>(bad)) << bad;
}

}  // namespace
