#pragma once
// The box gacha ("Gacha" and its presentation "GachaGet") and the two
// point-trade shops ("Trade", "Tech"), registered with the economy scenes.
namespace economy {

void RegisterGachaScenes();
void RegisterTradeScenes();
void RegisterShopGachaScenes();

}  // namespace economy
