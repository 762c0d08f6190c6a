/*
 * Registers the gacha scenes and then the trade scenes in one call.
 */
#include "game/economy/ShopGachaScenes.h"

namespace economy {

void RegisterShopGachaScenes() {
    RegisterGachaScenes();
    RegisterTradeScenes();
}

}  // namespace economy
