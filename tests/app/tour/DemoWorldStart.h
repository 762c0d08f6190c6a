#pragma once
// The start the whole-program tests share: the local server holds the demo
// world with the build's content pack, and the player's data folder is new.
#include <string>

#include "engine/app/World.h"
#include "engine/core/Paths.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/VELQMainSystem.h"
#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace tour {

// False with the reason in error when the content pack cannot be served.
inline bool StartInDemoWorld(velq::testing::FakeGameServer& server, const std::string& contentPack,
                             const std::string& folder, std::string& error) {
    bool packed = false;
    server.WithModel([&](velq::testing::Model& m) {
        m = velq::testing::Model::FromFixture("demo");
        packed = velq::testing::UseContentPack(contentPack, m, error);
    });
    if (!packed) return false;
    engine::World::Reset();
    engine::Paths::SetPersistentDataPath(folder);
    engine::PlayerPrefs::Open(folder + "/prefs.sqlite");
    VELQMainSystem::appVersion = "1.0.0";
    return true;
}

}  // namespace tour
