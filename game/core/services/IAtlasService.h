#pragma once
// The interface atlases as the screens of the core ask for them. The
// stand-in loads nothing.
#include "game/core/services/Service.h"

class IAtlasService {
public:
    virtual ~IAtlasService() = default;
    // Reloads the built-in interface atlas of the current language.
    virtual void ReloadInitialAtlas() = 0;
};

class NoAtlas : public IAtlasService {
public:
    void ReloadInitialAtlas() override {}
};

using AtlasService = services::Service<IAtlasService, NoAtlas>;
