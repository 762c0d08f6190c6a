// The whole start against the fake server: a fresh data folder through the
// language choice, the registration, the consent, the title, the content
// download into the enciphered cache and the loading scene to the first
// screen after it; a second start that continues; and a start killed in the
// middle of the download that completes on the next one. Every screen on the
// way is saved as a picture.
#include <set>

#include "engine/app/World.h"
#include "engine/ui/Selectable.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/DownloadGauge.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/MyAssetBundleManager.h"
#include "testing/standins/StandInScenes.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Paths;
using nlohmann::json;

constexpr const char* kListFile = "android/assetbundlelist";
constexpr const char* kVoiceFile = "android/voice_pack";
constexpr size_t kVoiceSize = 256 * 1024;

std::string Content(size_t size) {
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + (i >> 9)) & 0xff);
    return out;
}

using flow_test::FindActiveButton;

class FirstStartTest : public flow_test::FlowTest {
protected:
    FirstStartTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        server->WithModel([](velq::testing::Model& m) { m = velq::testing::Model::FromFixture("new_player"); });
        // The content: the archive list (one sound archive) and the sound archive itself,
        // stored under the listed ID without its platform suffix.
        const std::string work = engine::Paths::MakeTempFolder("flow_content");
        ASSERT_TRUE(flow_test::PackArchive(
            work + "/list", {{"AssetBundleList.json", R"({"list":[{"fileName":"voice_pack","category":"voice"}]})"}}));
        listBytes = *engine::Files::ReadText(work + "/list");
        voiceBytes = Content(kVoiceSize);
        server->AddFile(kListFile, listBytes);
        server->AddFile(kVoiceFile, voiceBytes);
        server->WithModel([](velq::testing::Model& m) {
            m.data["timestamp"] = "2024-05-01 10:00:00";
            m.data["assets"] =
                json::array({{{"assetID", "assetbundlelist_android"}, {"lang", "all"}, {"file", kListFile}},
                             {{"assetID", "voice_pack_android"}, {"lang", "all"}, {"file", kVoiceFile}}});
        });
        answers = std::vector<bool>(16, true);  // every question answered YES
        pictures = folder + "/screens";
    }

    // One process start on the data folder: the world as a new process finds it.
    void NewProcess() {
        engine::World::Reset();
        engine::Settings::Set("api_stall_timeout_seconds", 2);
        engine::Settings::Set("api_connect_timeout_seconds", 2);
        engine::Paths::SetPersistentDataPath(folder);
        engine::PlayerPrefs::Open(folder + "/prefs.sqlite");
        VELQMainSystem::appVersion = "1.0.0";
        answered = nullptr;
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        Startup::RuntimeInit(&velq::testing::RegisterPlaceholderScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    // Steps until the scene is active, saving a picture of every new screen,
    // pressing the one control each screen on the road needs.
    bool RunUntil(const std::string& scene, double seconds = 30) {
        return StepUntil([&] { return ActiveName() == scene && !ChangeSceneAsync::isProcessing; }, seconds,
                         [this] { OnFrame(); });
    }

    void OnFrame() {
        const std::string active = ActiveName();
        if (active != lastScene) {
            lastScene = active;
            framesOnScene = 0;
        }
        if (++framesOnScene == 3 && !active.empty()) {
            const std::string png = pictures + "/" + std::to_string(saved.size()) + "_" + active + ".png";
            if (flow_test::Driver().SaveFrame(png)) saved.push_back(active);
        }
        if (framesOnScene < 3) return;
        const char* control = active == "LanguageSelect"    ? "Button_English"
                              : active == "PrivacyPolicy"   ? "TopButton"  // no digest listed
                              : active == "Top"             ? "StartButton"
                              : active == "SelectCharacter" ? "ChooseButton"
                                                            : nullptr;
        if (control && pressed.count(active + std::to_string(loaded.size())) == 0)
            if (engine::Button* b = FindActiveButton(control)) {
                pressed.insert(active + std::to_string(loaded.size()));
                b->Press();
            }
        if (auto* gauge =
                engine::HeadlessDriver::Get<DownloadGauge>("Canvas/DownloadLayer/LoadingLayer/GaugeFrame/GaugeFill"))
            gaugeValues.push_back(gauge->value);
    }

    std::string CachePath(const std::string& plain) const {
        return folder + "/Cache/" + Encrypt_Decrypt::EncryptionString(plain);
    }

    std::string listBytes, voiceBytes, pictures, lastScene;
    int framesOnScene = 0;
    std::vector<std::string> saved;
    std::set<std::string> pressed;
    std::vector<float> gaugeValues;
};

TEST_F(FirstStartTest, AFreshDeviceReachesTheFirstScreenAfterLoadingAndASecondStartContinues) {
    server->FailNext(velq::testing::Fault::Stall(0.5), 1, std::string("files/") + kVoiceFile);  // half, then the rest
    NewProcess();
    ASSERT_TRUE(RunUntil("LoginBonus", 60)) << ::testing::PrintToString(loaded);
    // Without a chosen character the download first sends the player to choose one.
    const Paths road = {"LanguageSelect", "Loading",         "PrivacyPolicy", "Top",
                        "DownloadAssets", "SelectCharacter", "Stopover",      "DownloadAssets",
                        "Loading",        "Stopover",        "LoginBonus"};
    EXPECT_EQ(loaded, road);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_first_startup", 0), 1);
    EXPECT_FALSE(engine::PlayerPrefs::GetString("velq_user_token", "").empty());
    EXPECT_EQ(server->CallsTo("user/register").size(), 1u);
    // The content, enciphered in the cache, and the bar that showed it coming.
    EXPECT_TRUE(engine::Files::ReadText(CachePath("voice_pack")) == voiceBytes)
        << CachePath("voice_pack") << " " << ::testing::PrintToString(engine::Files::List(folder + "/Cache"));
    EXPECT_TRUE(engine::Files::ReadText(CachePath("assetbundlelist")) == listBytes);
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, Paths{"MyPage"});  // the login bonus of the new day
    ASSERT_FALSE(gaugeValues.empty());
    EXPECT_TRUE(std::any_of(gaugeValues.begin(), gaugeValues.end(), [](float v) { return v > 0 && v < 1; }));
    // The later loading pass registered the downloaded list by category.
    EXPECT_EQ(MyAssetBundleManager::bundleName_VOICE, Paths{"voice_pack"});
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_TRUE(engine::Files::Exists(pictures + "/" + std::to_string(i) + "_" + saved[i] + ".png"));
    EXPECT_GE(saved.size(), 6u);

    // The second start: no language choice, no registration, nothing new to download.
    server->ClearCalls();
    loaded.clear();
    NewProcess();
    ASSERT_TRUE(RunUntil("MyPage", 60)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(loaded, (Paths{"Loading", "Top", "DownloadAssets", "Loading", "Stopover", "MyPage"}));
    EXPECT_TRUE(server->CallsTo("user/register").empty());
    EXPECT_TRUE(server->CallsTo(std::string("files/") + kVoiceFile).empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_resume_count", 0), 2);
}

TEST_F(FirstStartTest, AStartKilledDuringTheDownloadCompletesItOnTheNextStart) {
    server->FailAlways(velq::testing::Fault::Stall(20), std::string("files/") + kVoiceFile);
    NewProcess();
    ASSERT_TRUE(RunUntil("DownloadAssets", 60));
    ASSERT_TRUE(StepUntil([&] { return !server->CallsTo(std::string("files/") + kVoiceFile).empty(); }, 30,
                          [this] { OnFrame(); }));
    flow_test::Driver().Step(5);
    EXPECT_FALSE(engine::Files::ReadText(CachePath("voice_pack")) == voiceBytes);

    // The process dies here; the next one finds the same data folder.
    server->ClearFaults();
    loaded.clear();
    NewProcess();
    ASSERT_TRUE(RunUntil("LoginBonus", 60)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(loaded, (Paths{"Loading", "Top", "DownloadAssets", "Loading", "Stopover", "LoginBonus"}));
    EXPECT_TRUE(engine::Files::ReadText(CachePath("voice_pack")) == voiceBytes);
    for (const auto& name : engine::Files::List(folder + "/Cache"))
        EXPECT_EQ(name.find('.'), std::string::npos) << name << " left half-written";
}

}  // namespace
