/*
 * Shows or hides the header after each scene load and keeps the stamina gauge in step with the
 * main system's counters. The load listener drives the visibility, while Update polls the stamina
 * and redraws the gauge when the value differs from the one last drawn.
 */
#include "game/ui/HeaderManager.h"

#include <algorithm>

#include "engine/app/World.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/HeaderHooterCommonScript.h"

void HeaderManager::Init() {
    loads_.Listen(engine::SceneManager::sceneLoaded,
                  [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void HeaderManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    if (scene) CheckHeader(scene->name());
}

void HeaderManager::CheckHeader(const std::string& scene) {
    if (!headerObj) return;
    headerObj->SetActive(!VELQMainSystem::isPrologue &&
                         HeaderHooterCommonScript::CheckHeaderFooter(scene, HeaderHooterCommonScript::Header));
    // The back buttons are set even when the header has just been hidden, so their state depends
    // on the back stack alone.
    const bool back = ChangeSceneAsync::CheckExistReturnScene();
    for (auto& button : retButtons)
        if (button) button->SetActive(back);
}

void HeaderManager::Update() {
    if (MiniGameGauge_GaugeMaskScript && prevMiniGameGauge != VELQMainSystem::miniGameGauge) MiniGameGaugeUpdate();
}

void HeaderManager::MiniGameGaugeUpdate() {
    if (!MiniGameGauge_GaugeMaskScript) return;
    const int stamina = VELQMainSystem::miniGameGauge, max = VELQMainSystem::miniGameGaugeMax;
    // No maximum: any stamina fills the gauge (and none leaves it empty) rather than dividing by zero.
    const float value = max > 0 ? static_cast<float>(stamina) / static_cast<float>(max) : (stamina > 0 ? 1.0f : 0.0f);
    // Stamina may exceed the maximum: 3 of 5 gives 0.6, while 7 of 5 gives 1.4 and is cut to 1.
    MiniGameGauge_GaugeMaskScript->value = std::min(value, 1.0f);
    prevMiniGameGauge = VELQMainSystem::miniGameGauge;
}

namespace {
[[maybe_unused]] const bool kHeaderStatics = engine::World::KeepStatics("HeaderManager", HeaderManager::headerObj);
}  // namespace
