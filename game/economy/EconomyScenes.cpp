#include "game/economy/EconomyScenes.h"

#include "game/economy/FreeRewardPaths.h"
#include "game/economy/LoginBonusPaths.h"

namespace economy {

void RegisterEconomyScenes() {
    engine::SceneManager::Register(loginbonus_paths::kScene, BuildLoginBonus);
    engine::SceneManager::Register(free_paths::kScene, BuildFreeReward);
}

}  // namespace economy
