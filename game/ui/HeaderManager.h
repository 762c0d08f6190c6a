#pragma once
// The kept header: shown on the scenes that have it, with the back buttons
// while the back stack holds a scene, and the mini-game stamina gauge.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedListener.h"
#include "game/core/widgets/Gauges.h"

class HeaderManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<engine::GameObject> headerObj;

    std::vector<engine::Ref<engine::GameObject>> retButtons;
    engine::Ref<GaugeMaskScript> MiniGameGauge_GaugeMaskScript;
    int prevMiniGameGauge = -1;

    // Subscribes to scene loads; once per process.
    void Init();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void CheckHeader(const std::string& scene);
    void MiniGameGaugeUpdate();

protected:
    void Update() override;
    void OnDestroy() override { loads_.Stop(); }

private:
    engine::ScopedListener<engine::Scene*, engine::LoadSceneMode> loads_;
};
