/*
 * Carries a scene name and a panel name across scene loads in statics. SetReturnScene stores the
 * active scene's name, a back button's Start moves it into its own tmpRetScene and empties the
 * static, and ReturnScene passes that copy to CommonUI.
 */
#include "game/core/widgets/ReturnMemory.h"

#include "engine/app/World.h"
#include "engine/core/SceneManager.h"
#include "game/core/widgets/CommonUI.h"

void ReturnButtonScript::SetReturnScene() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    retScene = active ? active->name() : std::string();
    tmpRetScene = retScene;
}

void ReturnButtonScript::ReturnScene(CommonUI* commonUI) {
    if (commonUI) commonUI->nextscene = tmpRetScene;
    retScene.clear();
}

void ReturnButtonScript::Start() {
    // With nothing remembered the button hides itself; the copy below is then empty too.
    if (retScene.empty()) gameObject()->SetActive(false);
    tmpRetScene = retScene;
    retScene.clear();
}

void ReturnSelectUI::Awake() {
    // The statics stay: every later load of the title opens the same panel.
    if (returnUIName.empty()) return;
    for (const auto& ref : returnUI) {
        engine::GameObject* panel = ref.get();
        if (!panel) continue;
        const bool chosen = panel->name == returnUIName;
        panel->SetActive(chosen);
        if (!chosen) continue;
        for (engine::RectTransform* child : panel->transform()->children())
            if (child->gameObject()->name == returnShowType) {
                child->gameObject()->SetActive(true);
                // Just the first child with this name is opened; its siblings keep their state.
                break;
            }
    }
}

namespace {
[[maybe_unused]] const bool kReturnStatics = engine::World::KeepStatics(
    "ReturnMemory", ReturnButtonScript::retScene, ReturnSelectUI::returnUIName, ReturnSelectUI::returnShowType);
}  // namespace
