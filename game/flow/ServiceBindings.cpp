#include "game/flow/ServiceBindings.h"

#include <memory>

#include "game/assets/AudioManager.h"
#include "game/core/services/ISoundService.h"

namespace flow {

void BindServices() {
    SoundService::Bind(std::make_shared<AudioManagerSound>());
}

std::vector<ServiceBinding> ServiceBindings() {
    return {
        {"sound", SoundService::IsBound()},
    };
}

}  // namespace flow
