#pragma once
// Parts that a screen lays over itself in its first frames (scenes loaded
// beside it): while any is still coming up, input stays blocked and the
// scene change does not give it back, so the first tap after arrival lands
// on what the player then sees.
struct ArrivalHold {
    static inline int pending = 0;

    static bool Busy() { return pending > 0; }
};
