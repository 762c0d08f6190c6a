#pragma once
// What the language screen needs of the atlas and scene-change services. The
// core cannot link either, so each is a hook that its owner binds at start-up;
// unbound, a small stand-in acts.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

// The interface atlas of the language; the atlas service binds it.
struct ScreenAtlas {
    static inline std::function<void()> reloadInitialAtlas;
    static void ReloadInitialAtlas() {
        if (reloadInitialAtlas) reloadInitialAtlas();
    }
};

// The scene change with input blocked, its caller waiting on it.
struct SceneChange {
    using Loader = std::function<engine::Routine(std::string)>;
    // Bound to the scene-change service once it exists.
    static inline Loader loadSceneAsyncCoroutine;

    // Runs the bound loader, or the stand-in: blocks input, loads the scene
    // (single mode) on a host kept across loads, so the change finishes even
    // though the calling screen is destroyed by it, then re-enables input.
    static engine::Routine LoadSceneAsyncCoroutine(std::string scene);
};
