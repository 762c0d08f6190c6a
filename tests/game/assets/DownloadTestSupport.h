#pragma once
// The download scene against the fake server over real HTTP: a fresh data
// folder and settings store, the system texts, the shared input object, the
// common dialog (answered by pressing its buttons), a recording link opener
// and stand-in scenes for where the download hands over.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/assets/DownloadAssetsScene.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "testing/driver/TestDriver.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/assets/DownloadClient.h"

namespace download_test {

constexpr const char* kStorePage = "https://store.example.com/app/velq";
constexpr double kFrame = 1.0 / 60.0;

// Content that shows a shifted or cut copy: every byte depends on its offset.
inline std::string Content(size_t size, int seed) {
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + (i >> 9) + seed * 7) & 0xff);
    return out;
}

inline std::string Etc(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}
inline const SystemTextManager::SystemTextItem_ETC& EtcTexts() { return SystemTextManager::systemTextJson.etc; }

struct SeenDialog {
    std::string panel;  // "OK", "YesNo_SS", "YesNo", ...
    std::string text;
    std::string title;
};

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = engine::Paths::MakeTempFolder("download");
        engine::Settings::Set("api_stall_timeout_seconds", 2);
        engine::Settings::Set("api_connect_timeout_seconds", 2);
        engine::Settings::Set("store_page_url", kStorePage);
        opener = std::make_shared<engine::LoggingUrlOpener>();
        engine::Application::SetUrlOpener(opener);
        engine::Log::SetSink([this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
        ASSERT_TRUE(SetUpClient(folder));
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loadedScenes.push_back(scene->name()); });
        server = std::make_unique<velq::testing::FakeGameServer>(velq::testing::Model::FromFixture("mid_story"));
        ASSERT_TRUE(server->Start());
        UseServer(*server);
    }

    void TearDown() override {
        if (server) server->Stop();
        engine::Log::SetSink({});
        engine::PlayerPrefs::Close();
        engine::Files::RemoveAll(folder);
    }

    void AddAsset(const std::string& assetID, const std::string& file, const std::string& content,
                  const std::string& lang = "all", std::optional<int> listedSize = std::nullopt) {
        download_test::AddAsset(*server, assetID, file, content, lang, listedSize);
    }

    std::string CacheFolder() const { return folder + "/" + FileManager::kCacheFolder; }
    std::string CachePath(const std::string& plainName) const {
        return CacheFolder() + "/" + Encrypt_Decrypt::EncryptionString(plainName);
    }
    std::optional<std::string> Cached(const std::string& plainName) const {
        return engine::Files::ReadText(CachePath(plainName));
    }
    // What a cut transfer of the file "ui" keeps for the next request.
    std::string UiPartial() const {
        return CachePath("ui") + DownloadAssrts::kStagingSuffix + engine::WebRequest::kPartialSuffix;
    }
    // Whatever an interrupted download could have left beside the entries.
    std::vector<std::string> StagingLeftovers() const {
        std::vector<std::string> out;
        for (const auto& name : engine::Files::List(CacheFolder()))
            if (name.find('.') != std::string::npos) out.push_back(name);
        return out;
    }

    static engine::HeadlessDriver& Driver() { return velq::testing::TestDriver(); }

    DownloadAssrts* Controller() const {
        engine::GameObject* obj = engine::GameObject::Find("DownloadAssrts");
        return obj ? obj->GetComponent<DownloadAssrts>() : nullptr;
    }
    engine::Scene* Active() const { return engine::SceneManager::GetActiveScene(); }
    bool InLoading() const { return Active() && Active()->name() == "Loading"; }

    // Answers a dialog once per showing: YES/NO with the next answer (NO when
    // they run out), anything else with its single button.
    void AnswerDialogs() {
        engine::GameObject* panel = ShownDialogPanel();
        if (!panel) {
            answered = nullptr;
            return;
        }
        if (panel == answered) return;
        answered = panel;
        seenDialogs.push_back({panel->name, dialog_test::TextOf(panel, "Window/Message"),
                               dialog_test::TextOf(panel, "Window/TitleBar/Title")});
        bool asks = DialogButton(panel, "YesButton") != nullptr;
        bool yes = asks && nextAnswer < answers.size() && answers[nextAnswer];
        if (asks) ++nextAnswer;
        if (engine::Button* b = dialog_test::AnswerButton(panel, yes)) b->Press();
    }

    // Steps fixed-length frames, answering dialogs and calling perFrame,
    // until done() holds; false when it did not within the real-time limit.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30, const std::function<void()>& perFrame = {}) {
        bool stepped = false;
        return Driver().StepUntilWithin(
            [&] {
            if (stepped) {
                ++frames;
                AnswerDialogs();
                if (perFrame) perFrame();
            }
            stepped = true;
            return done();
            },
            seconds);
    }

    // Loads the scene and runs until it hands over or the application quits.
    bool RunPass(double seconds = 30, const std::function<void()>& perFrame = {}) {
        engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
        return StepUntil([this] { return InLoading() || engine::Application::quitRequested(); }, seconds, perFrame);
    }

    // Runs a pass whose last listed file, "android/ui", stalls half way in
    // (the list holds `files` entries), then leaves the scene as a player or
    // a quitting program would. False when the half never arrived.
    bool LeaveHalfWay(size_t files, uint64_t half) {
        server->FailNext(velq::testing::Fault::Stall(120), 1, "files/android/ui");
        answers = {true};
        engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
        const bool arrived = StepUntil([&] {
            DownloadAssrts* d = Controller();
            return d && d->downloaded_bytes.size() == files && d->downloaded_bytes[files - 1] == half;
        });
        engine::SceneManager::LoadScene("SelectCharacter");
        Driver().Step();
        return arrived;
    }

    std::vector<velq::testing::Call> FileCalls(const std::string& file) const {
        return server->CallsTo("files/" + file);
    }
    int CountLog(const std::string& line) const {
        int n = 0;
        for (const auto& l : logLines) n += l == line ? 1 : 0;
        return n;
    }

    std::string folder;
    std::unique_ptr<velq::testing::FakeGameServer> server;
    std::shared_ptr<engine::LoggingUrlOpener> opener;
    std::vector<std::string> logLines;
    std::vector<std::string> loadedScenes;
    std::vector<SeenDialog> seenDialogs;
    std::vector<bool> answers;
    size_t nextAnswer = 0;
    engine::GameObject* answered = nullptr;
    long frames = 0;
};

}  // namespace download_test
