#include "game/economy/EconomyScenes.h"

#include <memory>

#include "game/core/services/IRefillOffer.h"
#include "game/economy/FreeRewardPaths.h"
#include "game/economy/LoginBonusPaths.h"
#include "game/economy/NoticePresentScenes.h"
#include "game/economy/PresentBox.h"
#include "game/economy/RefillOfferPanel.h"
#include "game/economy/ShopGachaScenes.h"

namespace economy {

void RegisterEconomyScenes() {
    engine::SceneManager::Register(loginbonus_paths::kScene, BuildLoginBonus);
    engine::SceneManager::Register(free_paths::kScene, BuildFreeReward);
    RegisterShopGachaScenes();
    RegisterNoticePresentScenes();
    // The refill offer of the story screens is the economy's panel; start-up
    // binds the flow's services first, so this binding stands.
    RefillOfferService::Bind(std::make_shared<RefillOfferPanel>());
    PresentMarkService::Bind(std::make_shared<PresentBoxMark>());
}

}  // namespace economy
