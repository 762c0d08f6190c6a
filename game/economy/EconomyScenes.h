#pragma once
// The economy layer's scenes ("LoginBonus", "FREE"), registered by the program.
#include "engine/core/SceneManager.h"

namespace economy {

void BuildLoginBonus(engine::Scene& scene);
void BuildFreeReward(engine::Scene& scene);
void RegisterEconomyScenes();

}  // namespace economy
