#pragma once
// The look shared by the hub and loading scenes: a backdrop, a progress bar
// drawn by a sliding mask, the percentage and an optional now-loading picture.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/Gauges.h"

namespace flow {

struct LoadingScreenParts {
    engine::GameObject* nowLoading = nullptr;
    engine::Text* text = nullptr;
    GaugeMaskScript* gauge = nullptr;
};

// Builds the canvas "<canvasName>" with "Gauge/Mask/Fill", "Percent", "Tips" (one
// shown at a time, a random one on show, paged by "Tips/PrevTip" and "Tips/NextTip") and "NowLoading" with its row of
// lit dots "NowLoading/Dots"; the canvas carries the atlas container.
LoadingScreenParts BuildLoadingScreen(engine::Scene& scene, const std::string& canvasName, const std::string& title);

// Writes the gauge and its text: value 0..1, text "<percent>%".
void ShowPercent(const LoadingScreenParts& parts, float value, int percent);

}  // namespace flow
