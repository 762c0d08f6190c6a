#pragma once
// What the language screen needs of the atlas service. The core cannot link
// it, so it is a hook that its owner binds at start-up.
#include <functional>
#include <string>


// The interface atlas of the language; the atlas service binds it.
struct ScreenAtlas {
    static inline std::function<void()> reloadInitialAtlas;
    static void ReloadInitialAtlas() {
        if (reloadInitialAtlas) reloadInitialAtlas();
    }
};
