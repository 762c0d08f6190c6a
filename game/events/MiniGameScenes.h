#pragma once
// The mini-game and stress-check scenes, registered by name.
#include "engine/core/SceneManager.h"

namespace events {

void BuildMiniGame(engine::Scene& scene);
void BuildMiniGameMain(engine::Scene& scene);
void BuildMiniGameResult(engine::Scene& scene);
void BuildMiniGameAnimation(engine::Scene& scene);
void BuildStressCheckTop(engine::Scene& scene);
void BuildStressCheckMain(engine::Scene& scene);
void BuildStressCheckResult(engine::Scene& scene);

void RegisterMiniGameScenes();

}  // namespace events
