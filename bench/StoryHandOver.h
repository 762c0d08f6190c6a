#pragma once
// Benchmarks end a story run where it hands over to the hub: the scene
// change only notes the scene asked for.
#include <memory>
#include <string>

#include "game/core/services/ISceneChangeService.h"
#include "game/story/StoryPorts.h"

namespace bench {

inline void BindStoryHandOver() {
    class HandOver : public NoSceneChange {
    public:
        void LoadScene(std::string scene) override { story::StoryExit::nextScene = std::move(scene); }
    };
    SceneChangeService::Bind(std::make_shared<HandOver>());
}

}  // namespace bench
