// The prologue's end: the chosen character's story begins. Going on fetches
// that story's content through the hub, as the first character choice does.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/album/StoryRoadPaths.h"
#include "game/album/StoryRoads.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/flow/ChangeScene.h"
#include "game/flow/Stopover.h"

namespace {

namespace eui = engine::ui;
namespace paths = road_paths;
using namespace screens::palette;
using namespace screens::nodes;
using album::RoadLabel;
using engine::TextAnchor;

// The message is put together while the scene is built, so selectCharaNumber must already hold the
// choice. RouteSelect stores it before it loads this scene.
void Build(engine::Scene& scene) {
    const std::string message = SystemTextManager::TextReplace(
        RoadLabel("PrologueEndMessage"), "[name]", {album::CharacterName(VELQMainSystem::selectCharaNumber)});
    const eui::Binder bind(
        eui::Build(ScreenCanvas(paths::kPrologueEndCanvas,
                                {Label("Title", At({0, -300}, {1920, 120}), RoadLabel("PrologueEndTitle"), 80, kAccent,
                                       TextAnchor::MiddleCenter),
                                 Label(paths::kPrologueEndMessage, At({160, -450}, {1600, 90}), message, 40, kText,
                                       TextAnchor::MiddleCenter),
                                 TextButton(paths::kPrologueEndNext, At({710, -660}, {500, 130}), RoadLabel("Next"),
                                            kAccent, 48, kDarkText)}),
                   scene));
    auto* next = bind.Get<engine::Button>(paths::kPrologueEndNext);
    // The listener holds a Ref and tests it, so a press after the button is gone does nothing.
    engine::Ref<engine::Button> once = next;
    // A plain pointer is enough only as long as the button does not outlive the scene it belongs
    // to.
    engine::Scene* own = &scene;
    next->onClick.AddListener([once, own] {
        // The first press turns the button off, and a second press stops here. Without this, two
        // quick presses would make two GoOn objects and start the scene change twice.
        if (!once || !once->interactable()) return;
        once->set_interactable(false);
        // The target must be set before the GoOn object is made, because making that object starts
        // the load of the stopover scene.
        Stopover::nextScene = "DownloadAssets";
        // The going-on object of the scene's data: it loads the hub when it is made.
        engine::BuildScope scope;
        own->CreateRoot("GoOn")->AddComponent<ChangeScene2>()->scene = Stopover::kSceneName;
    });
    // Next is the only button made here, so the selection starts on it.
    FirstSelection::On(bind.root(), {next});
}

}  // namespace

namespace album {
void RegisterPrologueEndScene() { engine::SceneManager::Register(road_paths::kPrologueEndScene, Build); }
}  // namespace album
