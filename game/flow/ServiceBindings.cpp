#include "game/flow/ServiceBindings.h"

#include <memory>

#include "game/assets/AudioManager.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/ISoundService.h"

namespace flow {

void BindServices() {
    SoundService::Bind(std::make_shared<AudioManagerSound>());
    SceneChangeService::Bind(std::make_shared<DirectSceneChange>());
}

std::vector<ServiceBinding> ServiceBindings() {
    return {
        {"sound", SoundService::IsBound()},
        {"scene change", SceneChangeService::IsBound()},
    };
}

}  // namespace flow
