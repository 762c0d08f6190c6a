#pragma once
// The entry of the game's own code, once per process before the first scene:
// everything that lives for the whole run and that every screen takes for
// granted, then the first screen (the language choice on the very first
// start, otherwise the loading scene).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

class Startup {
public:
    static inline engine::Ref<engine::GameObject> outFrameObj;

    // Registers the scenes of a layer above the flow (the program hands in its
    // own list, so every layer's screens are registered before the first load).
    using ScenePack = void (*)();

    static void RuntimeInit(ScenePack higherScenes = nullptr);
    // Registers the builders of every scene and template the flow has
    // (idempotent); RuntimeInit runs it first, then `higherScenes`.
    static void RegisterScenes(ScenePack higherScenes = nullptr);
};

// Re-applies the frame-rate rule after every scene load: vertical sync on
// every frame and 60 frames a second, unless "Room" is the active scene.
class FrameManager : public engine::MonoBehaviour {
public:
    static FrameManager* Instance();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<FrameManager> mInstance;
    size_t listener_ = 0;
    bool listening_ = false;
};
