#pragma once
// The header and footer that start-up creates once and keeps across scene
// changes. Their look and behaviour belong to the home layer, which binds
// itself here when the program registers its scenes; the stand-in keeps two
// empty inactive objects of the same names.
#include "engine/core/GameObject.h"
#include "game/core/services/Service.h"

class IKeptBars {
public:
    virtual ~IKeptBars() = default;
    // Each makes its bar as a kept object ("Header", "Footer"), inactive,
    // subscribed to scene loads; called once per process.
    virtual engine::GameObject* CreateHeader() = 0;
    virtual engine::GameObject* CreateFooter() = 0;
};

class EmptyKeptBars : public IKeptBars {
public:
    engine::GameObject* CreateHeader() override;
    engine::GameObject* CreateFooter() override;
};

using KeptBarsService = services::Service<IKeptBars, EmptyKeptBars>;
