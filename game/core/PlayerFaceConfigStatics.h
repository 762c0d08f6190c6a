#pragma once
// Whether the player's face window is shown. The settings write it; the
// face-window component of the interface reads it every frame.
struct PlayerFaceConfigStatics {
    static inline bool faceON = true;
};
