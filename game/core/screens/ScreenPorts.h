#pragma once
// What the settings, language and transfer screens need of the sound service
// and of the scene-change service. The core cannot link either, so each is a
// hook that its owner binds at start-up; unbound, a small stand-in acts.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

// System effects and the system-voice character of the sound service.
struct ScreenSound {
    static inline std::function<void(const std::string&)> playSysSE;
    static inline std::function<int()> getSysVoiceChara;
    static inline std::function<void(int)> setSysVoiceChara;
    static inline std::function<int()> getSysVoiceCharaMax;

    // Plays a system effect by name ("sysse_ok"); nothing when unbound.
    static void PlaySysSE(const std::string& name);
    static int SysVoiceChara();
    static void SetSysVoiceChara(int number);
    // The selector's upper end; it wraps from there to 0.
    static int SysVoiceCharaMax();
    // Drops every binding (tests).
    static void Reset();
};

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
