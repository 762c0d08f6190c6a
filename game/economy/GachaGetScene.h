#pragma once
// The short presentation "GachaGet" laid over the box gacha after a draw.
namespace economy {

void RegisterGachaGetScene();

}  // namespace economy
