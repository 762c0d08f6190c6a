#pragma once
// The staff tools against the local server's development scripts over real
// HTTP: a fresh data folder and settings store, the tools switched on by
// their setting, the story scene with recording sound and stage, and the
// scenes loaded directly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/ISoundService.h"
#include "game/story/StoryPorts.h"
#include "game/story/StoryScene.h"
#include "game/tools/StaffTools.h"
#include "game/tools/ToolScenes.h"
#include "testing/driver/TestDriver.h"
#include "testing/fakeserver/DevServer.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace tools_test {

inline engine::HeadlessDriver& Driver() { return velq::testing::TestDriver(); }

inline std::string ActiveName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
}

// An object by its path from the scene root, active or not.
inline engine::GameObject* FindAny(const std::string& path) {
    const size_t slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::RectTransform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Runs routines in tests.
class Host : public engine::MonoBehaviour {};

template <class T>
engine::Routine Capture(engine::RoutineOf<T> routine, T* out) {
    T value = co_await std::move(routine);
    *out = value;
}

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        folder = engine::Paths::MakeTempFolder("tools");
        engine::Paths::SetPersistentDataPath(folder + "/data");
        engine::PlayerPrefs::Open(folder + "/prefs.sqlite");
        engine::Settings::Set(tools::kStaffToolsSetting, true);
        store = folder + "/devstore";
        ASSERT_TRUE(velq::testing::InstallDevServer(server, store));
        ASSERT_TRUE(server.Start());
        engine::Settings::Set("dev_server_url", server.baseUrl() + velq::testing::kDevPrefix);
        engine::Settings::Set("dev_server_timeout_seconds", 5);
        VELQMainSystem::apiURL = server.apiUrl();
        SoundService::Bind(std::make_shared<RecordingSound>());
        SceneChangeService::Bind(std::make_shared<DirectSceneChange>());
        story::StoryServices::stage = std::make_shared<story::RecordingStage>();
        story::StoryServices::files = std::make_shared<story::FolderScriptFiles>();
        story::RegisterStoryScene();
        engine::GameObject* input = engine::GameObject::Create("EventSystem");
        input->AddComponent<engine::EventSystem>();
        engine::DontDestroyOnLoad(input);
        VELQMainSystem::eventSystemObj = input;
        tools::RegisterToolScenes();
        engine::GameObject* hostObject = engine::GameObject::Create("TestHost");
        engine::DontDestroyOnLoad(hostObject);
        host = hostObject->AddComponent<Host>();
    }
    void TearDown() override {
        server.Stop();
        engine::PlayerPrefs::Close();
        engine::Files::RemoveAll(folder);
    }

    // Runs a routine to its end (real time, the server answers meanwhile).
    bool Run(engine::Routine routine, double seconds = 10) {
        engine::Coroutine c = host->StartCoroutine(std::move(routine));
        return Driver().StepUntilWithin([&] { return c.IsDone(); }, seconds);
    }
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        return Driver().StepUntilWithin(done, seconds);
    }
    // Puts a record file into the development store as an upload would.
    void StoreRecord(const std::string& name, const std::string& json) {
        ASSERT_TRUE(engine::Files::WriteText(store + "/story/" + name, json));
    }
    std::vector<velq::testing::Call> DevCalls(const std::string& script) const {
        return server.CallsTo(std::string(velq::testing::kDevPrefix) + script);
    }

    std::string folder, store;
    velq::testing::FakeGameServer server;
    Host* host = nullptr;
};

}  // namespace tools_test
