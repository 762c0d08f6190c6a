/*
 * Shows one message on a canvas and, from a separate root object, runs a coroutine that waits and
 * then loads the return scene, so no input is needed to leave.
 */
#include "game/tools/ErrorBackTitle.h"

#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/StaffLabels.h"
#include "game/tools/ToolScenes.h"

namespace tools {

engine::Routine ErrorBackTitle::BackTitle() {
    // Suspends only this routine, so the message stays on screen meanwhile.
    co_await engine::WaitForSeconds{kWaitSeconds};
    engine::SceneManager::LoadSceneAsync(kReturnScene);
}

void BuildErrorBackTitle(engine::Scene& scene) {
    using namespace screens::nodes;
    engine::BuildScope scope;
    engine::ui::Build(
        ScreenCanvas("ErrorBackTitleCanvas", {Label("Message", At({0, -440}, {1920, 200}), StaffLabel("ErrorReturn"),
                                                    44, screens::palette::kText, engine::TextAnchor::MiddleCenter)}),
        scene);
    scene.CreateRoot(ErrorBackTitle::kSceneName)->AddComponent<ErrorBackTitle>();
}

}  // namespace tools
