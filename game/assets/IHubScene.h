#pragma once
// The hub scene ("Stopover") as the scene music reads it: where the hub
// leads next. The stand-in knows no next scene.
#include <optional>
#include <string>

#include "game/core/services/Service.h"

class IHubScene {
public:
    virtual ~IHubScene() = default;
    virtual std::optional<std::string> NextScene() = 0;
};

class NoHubScene : public IHubScene {
public:
    std::optional<std::string> NextScene() override { return std::nullopt; }
};

using HubSceneService = services::Service<IHubScene, NoHubScene>;
