#pragma once
// The home layer against the fake server: the flow's client fixture with the
// home layer's scenes and the kept header and footer it draws.
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/services/IKeptBars.h"
#include "game/ui/FooterManager.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/HeaderManager.h"
#include "game/ui/UiScenes.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace home_test {

inline engine::GameObject* Find(const std::string& path) { return engine::HeadlessDriver::Find(path); }
inline bool Shows(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}
inline std::string Header(const std::string& path) { return std::string(ui_paths::header::kRoot) + "/" + path; }
inline std::string Footer(const std::string& path) { return std::string(ui_paths::footer::kRoot) + "/" + path; }

class HomeTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        if (startsWithRuntimeInit) return;
        ui::RegisterUiScenes();
        header = KeptBarsService::Get().CreateHeader();
        footer = KeptBarsService::Get().CreateFooter();
        engine::PlayerPrefs::SetInt("velq_first_startup", 1);
        engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
    }

    // A screen of that name with nothing on it (replacing any builder).
    static void Blank(const std::string& name) {
        engine::SceneManager::Register(name, [](engine::Scene& scene) { scene.CreateRoot("Screen"); });
    }
    static engine::Scene* Load(const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single) {
        engine::Scene* s = engine::SceneManager::LoadScene(name, mode);
        if (s && mode == engine::LoadSceneMode::Single) engine::SceneManager::SetActiveScene(s);
        return s;
    }

    engine::GameObject* header = nullptr;
    engine::GameObject* footer = nullptr;
};

}  // namespace home_test
