#pragma once
// The atlas service on the sprite atlas manager's process-wide atlases.
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/services/IAtlasService.h"

class SpriteAtlasService final : public IAtlasService {
public:
    void ReloadInitialAtlas() override { SpriteAtlasManager::SpriteAtlasCache_InitialData(); }
};
