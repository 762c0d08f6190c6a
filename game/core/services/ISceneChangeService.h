#pragma once
// Scene changes as the screens and the story ask for them. The stand-in
// changes nothing and says so; start-up binds the real change.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/services/Service.h"

class ISceneChangeService {
public:
    virtual ~ISceneChangeService() = default;
    // The change with input blocked, its caller waiting on it; true once the
    // scene is loaded and active. It runs on its own host, so it finishes
    // even though the calling screen is destroyed by it.
    virtual engine::Routine LoadSceneAsyncCoroutine(std::string scene) = 0;
    // A scene loaded directly (the story's hand-over); returns at once.
    virtual void LoadScene(std::string scene) = 0;
};

class NoSceneChange : public ISceneChangeService {
public:
    engine::Routine LoadSceneAsyncCoroutine(std::string scene) override;
    void LoadScene(std::string scene) override;
};

// Loads the scene itself (single mode) with input blocked until it is active.
class DirectSceneChange : public ISceneChangeService {
public:
    engine::Routine LoadSceneAsyncCoroutine(std::string scene) override;
    // Scenes that are not registered are logged and the caller stays.
    void LoadScene(std::string scene) override;
};

// Records the scenes asked for and loads none (headless checks).
class RecordingSceneChange : public ISceneChangeService {
public:
    std::vector<std::string> loads;
    engine::Routine LoadSceneAsyncCoroutine(std::string scene) override;
    void LoadScene(std::string scene) override { loads.push_back(std::move(scene)); }
};

using SceneChangeService = services::Service<ISceneChangeService, NoSceneChange>;
