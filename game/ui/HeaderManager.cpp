#include "game/ui/HeaderManager.h"

#include <algorithm>

#include "engine/app/World.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/HeaderHooterCommonScript.h"

void HeaderManager::Init() {
    if (listening_) return;
    listener_ = engine::SceneManager::sceneLoaded.AddListener(
        [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    listening_ = true;
}

void HeaderManager::OnDestroy() {
    if (listening_) engine::SceneManager::sceneLoaded.RemoveListener(listener_);
    listening_ = false;
}

void HeaderManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    if (scene) CheckHeader(scene->name());
}

void HeaderManager::CheckHeader(const std::string& scene) {
    if (!headerObj) return;
    headerObj->SetActive(!VELQMainSystem::isPrologue &&
                         HeaderHooterCommonScript::CheckHeaderFooter(scene, HeaderHooterCommonScript::Header));
    const bool back = ChangeSceneAsync::CheckExistReturnScene();
    for (auto& button : retButtons)
        if (button) button->SetActive(back);
}

void HeaderManager::Update() {
    if (MiniGameGauge_GaugeMaskScript && prevMiniGameGauge != VELQMainSystem::miniGameGauge) MiniGameGaugeUpdate();
}

void HeaderManager::MiniGameGaugeUpdate() {
    if (!MiniGameGauge_GaugeMaskScript) return;
    const int max = VELQMainSystem::miniGameGaugeMax;
    const float value = max > 0 ? static_cast<float>(VELQMainSystem::miniGameGauge) / static_cast<float>(max) : 0.0f;
    MiniGameGauge_GaugeMaskScript->value = std::min(value, 1.0f);
    prevMiniGameGauge = VELQMainSystem::miniGameGauge;
}

namespace {
[[maybe_unused]] const bool kHeaderStatics = engine::World::KeepStatics("HeaderManager", HeaderManager::headerObj);
}  // namespace
