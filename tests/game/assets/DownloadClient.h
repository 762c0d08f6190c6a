#pragma once
// A signed-in client ready to run the download scene against the fake
// server, without any test framework (the download tests and benchmark use it).
#include <optional>
#include <string>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/assets/DownloadAssetsScene.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/core/DialogAnswers.h"

namespace download_test {

constexpr const char* kToken = "token-mid-story";
constexpr const char* kListTimestamp = "2024-05-01 10:00:00";

// A fresh data folder and settings store, the system texts, a Japanese
// client whose version the server accepts and who has chosen a character,
// the shared input object, the common dialog and stand-ins for the scenes
// the download hands over to. False when the texts or the dialog are missing.
inline bool SetUpClient(const std::string& folder) {
    engine::Paths::SetPersistentDataPath(folder);
    engine::PlayerPrefs::Open(folder + "/prefs.sqlite");
    if (!SystemTextManager::InitSystemText()) return false;
    Config::languageType = Config::Japanese;
    VELQMainSystem::appVersion = "1.0.0";
    engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
    engine::PlayerPrefs::SetInt("velq_force_cache_clear_107", 1);

    engine::GameObject* input = engine::GameObject::Create("EventSystem");
    input->AddComponent<engine::EventSystem>();
    engine::DontDestroyOnLoad(input);
    VELQMainSystem::eventSystemObj = input;
    MyDialog::RegisterTemplate();
    FileManager::Instance();
    engine::HeadlessDriver().Step();  // the file store makes the common dialog

    download::RegisterDownloadAssetsScene();
    for (const char* name : {"Loading", "SelectCharacter", "Title"})
        engine::SceneManager::Register(name, [](engine::Scene& scene) { scene.CreateRoot("Stand-in"); });
    return MyDialog::Instance() != nullptr;
}

// Empties the server's content list and points the signed-in client at it.
inline void UseServer(velq::testing::FakeGameServer& server) {
    server.WithModel([](velq::testing::Model& m) {
        m.data["assets"] = nlohmann::json::array();
        m.data["timestamp"] = kListTimestamp;
    });
    VELQMainSystem::apiURL = server.apiUrl();
    VELQMainSystem::userToken = kToken;
    engine::PlayerPrefs::SetString("velq_user_token", kToken);
}

// Lists a content file: served at files/<file>, listed with its real size
// unless listedSize is given.
inline void AddAsset(velq::testing::FakeGameServer& server, const std::string& assetID, const std::string& file,
                     const std::string& content, const std::string& lang = "all",
                     std::optional<int> listedSize = std::nullopt) {
    server.AddFile(file, content);
    server.WithModel([&](velq::testing::Model& m) {
        nlohmann::json entry = {{"assetID", assetID}, {"lang", lang}, {"file", file}};
        if (listedSize) entry["fileSize"] = *listedSize;
        m.data["assets"].push_back(entry);
    });
}

// The panel of the common dialog that waits for a press, or null.
inline engine::GameObject* ShownDialogPanel() {
    MyDialog* dialog = MyDialog::Instance();
    return dialog ? dialog_test::ShownPanel(dialog->gameObject()) : nullptr;
}

inline engine::Button* DialogButton(engine::GameObject* panel, const char* name) {
    return dialog_test::ButtonOf(panel, name);
}

}  // namespace download_test
