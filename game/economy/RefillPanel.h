#pragma once
// The refill pop-up as one object: built on first use in the active scene,
// opened for a type (the statics of ReplenishManager hold the limits and the
// texts the opener wrote), closed by its own buttons.
#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "game/economy/ReplenishManager.h"

namespace economy {

struct RefillHooks {
    // Told after the server accepted a refill.
    std::function<void(ReplenishManager::Type)> refilled;
    // The increased-points effect after a point refill (null: the notice
    // template of the type).
    std::function<engine::GameObject*()> effect;
};

class RefillPanel {
public:
    // Builds the pop-up, inactive, as a root of scene.
    static ReplenishManager* Build(engine::Scene& scene);
    // The pop-up of the active scene (built when missing), set to kind and shown.
    // A known gem count of 0 or less opens nothing for types 0 to 6.
    static ReplenishManager* Open(ReplenishManager::Type kind, RefillHooks hooks = {});
    // The pop-up of the active scene, or null.
    static ReplenishManager* Find();

private:
    static inline engine::Ref<ReplenishManager> built_;  // gone with its scene
};

}  // namespace economy
