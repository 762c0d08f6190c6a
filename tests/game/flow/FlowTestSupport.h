#pragma once
// The scene flow against the fake server over real HTTP: a fresh data folder
// and settings store, the system texts, the shared input object, the common
// dialog (answered by pressing its buttons), every scene the program has,
// the program's services, and a player of the fake server signed in.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetPacker.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/ServiceBindings.h"
#include "game/flow/Startup.h"
#include "game/flow/TitlePaths.h"
#include "testing/driver/TestDriver.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/standins/StandInScenes.h"
#include "tests/game/core/DialogAnswers.h"

namespace flow_test {

constexpr const char* kToken = "token-mid-story";
constexpr const char* kStorePage = "https://store.example.com/app/velq";

inline engine::HeadlessDriver& Driver() { return velq::testing::TestDriver(); }

inline std::string ActiveName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
}

// The first active button of that name in any loaded scene.
inline engine::Button* FindActiveButton(const std::string& name) {
    engine::Button* found = nullptr;
    for (int i = 0; i < engine::SceneManager::sceneCount() && !found; ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
            root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                if (!found && t->gameObject()->name == name && t->gameObject()->activeInHierarchy())
                    found = t->gameObject()->GetComponent<engine::Button>();
            });
    return found;
}

inline bool InputActive() {
    auto& input = VELQMainSystem::eventSystemObj;
    return input && input->activeSelf();
}

using Paths = std::vector<std::string>;

// An asset archive of text entries at path (folders made as needed).
inline bool PackArchive(const std::string& path, const std::map<std::string, std::string>& entries) {
    const std::string work = engine::Paths::MakeTempFolder("flow_pack");
    for (const auto& [name, text] : entries)
        if (!engine::Files::WriteText(work + "/" + name, text)) return false;
    engine::Files::CreateDirectories(engine::Files::Parent(path));
    const bool ok = engine::AssetPacker::PackFolder(work, path);
    engine::Files::RemoveAll(work);
    return ok;
}

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = engine::Paths::MakeTempFolder("flow");
        engine::Settings::Set("api_stall_timeout_seconds", 2);
        engine::Settings::Set("api_connect_timeout_seconds", 2);
        engine::Settings::Set("store_page_url", kStorePage);
        opener = std::make_shared<engine::LoggingUrlOpener>();
        engine::Application::SetUrlOpener(opener);
        engine::Paths::SetPersistentDataPath(folder);
        engine::PlayerPrefs::Open(folder + "/prefs.sqlite");
        ASSERT_TRUE(SystemTextManager::InitSystemText());
        VELQMainSystem::appVersion = "1.0.0";
        server = std::make_unique<velq::testing::FakeGameServer>(velq::testing::Model::FromFixture("mid_story"));
        ASSERT_TRUE(server->Start());
        VELQMainSystem::apiURL = server->apiUrl();
        if (startsWithRuntimeInit) return;
        engine::GameObject* input = engine::GameObject::Create("EventSystem");
        input->AddComponent<engine::EventSystem>();
        engine::DontDestroyOnLoad(input);
        VELQMainSystem::eventSystemObj = input;
        Startup::RegisterScenes(&velq::testing::RegisterPlaceholderScenes);
        flow::BindServices();
        FileManager::Instance();
        Driver().Step();  // the file store makes the common dialog
        VELQMainSystem::userToken = kToken;
        engine::PlayerPrefs::SetString("velq_user_token", kToken);
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        // The screen a change starts from.
        engine::SceneManager::Register(
            "Origin", [](engine::Scene& scene) { scene.CreateRoot("Screen")->AddComponent<ChangeSceneAsync>(); });
        engine::SceneManager::LoadScene("Origin");
    }

    void TearDown() override {
        if (server) server->Stop();
        engine::PlayerPrefs::Close();
    }

    // The change component of the starting screen.
    static ChangeSceneAsync* OriginChange() {
        engine::GameObject* go = engine::GameObject::Find("Screen");
        return go ? go->GetComponent<ChangeSceneAsync>() : nullptr;
    }

    // The player record of the fake server, to shape a case.
    void WithPlayer(const std::function<void(nlohmann::json&)>& fn) {
        server->WithModel([&](velq::testing::Model& m) { fn(m.data["players"][0]); });
    }

    // The demo world with the mid-story fixture's signed-in player, the story
    // digest already seen; edit shapes that player further.
    void UseDemoWorld(const std::function<void(nlohmann::json&)>& edit = {}) {
        server->WithModel([&](velq::testing::Model& m) {
            const nlohmann::json player = m.data["players"][0];
            m = velq::testing::Model::FromFixture("demo");
            nlohmann::json p = {
                {"userToken", player["userToken"]}, {"deviceID", player["deviceID"]}, {"status", player["status"]}};
            p["sideStoryGet"] = m.data["sideStoryGet"];
            p["sideStoryGet"]["sideStories"][0]["read"] = true;
            if (edit) edit(p);
            m.data["players"] = nlohmann::json::array({p});
        });
    }

    // A player past the first start, signed in, with today's login bonus taken.
    static void MarkReturningPlayer() {
        for (const char* key : {"velq_first_startup", "velq_first_privacy_policy", "velq_prologue",
                                "velq_chara_selected", "velq_select_chara_number"})
            engine::PlayerPrefs::SetInt(key, 1);
        engine::PlayerPrefs::SetString("velq_user_token", kToken);
        VELQMainSystem::SaveLoginBonusTime();
    }

    Paths CallPaths() const {
        Paths out;
        for (const auto& c : server->Calls()) out.push_back(c.path);
        return out;
    }

    // Answers each showing of the dialog once: YES/NO by the next answer (NO
    // when they run out), anything else with its single button.
    void AnswerDialogs() {
        MyDialog* dialog = MyDialog::Instance();
        engine::GameObject* panel = dialog ? dialog_test::ShownPanel(dialog->gameObject()) : nullptr;
        if (!panel) {
            answered = nullptr;
            return;
        }
        if (panel == answered) return;
        answered = panel;
        seenDialogs.push_back(dialog_test::TextOf(panel, "Window/Message"));
        seenTitles.push_back(dialog_test::TextOf(panel, "Window/TitleBar/Title"));
        const bool asks = dialog_test::ButtonOf(panel, "YesButton") != nullptr;
        const bool yes = asks && nextAnswer < answers.size() && answers[nextAnswer];
        if (asks) ++nextAnswer;
        if (engine::Button* b = dialog_test::AnswerButton(panel, yes)) b->Press();
    }

    // Steps frames, answering dialogs and calling perFrame, until done() holds.
    bool StepUntil(const std::function<bool()>& done, double seconds = 20, const std::function<void()>& perFrame = {}) {
        return Driver().StepUntilWithin(
            [&] {
            AnswerDialogs();
            if (perFrame) perFrame();
            return done();
            },
            seconds);
    }

    // From the title, its start pressed once as a player would, to the
    // settled home screen.
    bool RunToHome(double seconds = 60) {
        return PressStartUntil([] { return ActiveName() == "MyPage" && !ChangeSceneAsync::isProcessing; }, seconds);
    }

    // Steps from the title, its start pressed once, until `done` holds.
    bool PressStartUntil(const std::function<bool()>& done, double seconds) {
        bool pressed = false;
        return StepUntil(done, seconds, [&] {
            if (pressed || ActiveName() != "Top") return;
            const std::string start = std::string(flow::title_paths::kCanvas) + "/" + flow::title_paths::kStartButton;
            if (auto* b = engine::HeadlessDriver::Get<engine::Button>(start)) {
                pressed = true;
                b->Press();
            }
        });
    }

    // Runs a change from the starting screen until it has ended.
    bool Change(const std::string& target, double seconds = 20) {
        if (ActiveName() != "Origin") engine::SceneManager::LoadScene("Origin");
        ChangeSceneAsync* change = OriginChange();
        if (!change) return false;
        server->ClearCalls();
        change->LoadSceneAsync(target);
        return StepUntil([] { return !ChangeSceneAsync::isProcessing; }, seconds);
    }

    bool startsWithRuntimeInit = false;
    std::string folder;
    std::unique_ptr<velq::testing::FakeGameServer> server;
    std::shared_ptr<engine::LoggingUrlOpener> opener;
    std::vector<std::string> loaded;
    std::vector<std::string> seenDialogs;
    std::vector<std::string> seenTitles;  // the title bar of each in seenDialogs
    std::vector<bool> answers;
    size_t nextAnswer = 0;
    engine::GameObject* answered = nullptr;
};

}  // namespace flow_test
