#pragma once
// The count of localised pictures still loading, kept below the scene change
// and the faders that wait for them; the picture component itself
// (ChangeImageLanguageType) refers to the same storage.
struct LocalisedImageLoads {
    static inline bool isProcessing = false;
    static inline int count = 0;

    // True while a scene change or a fader must keep waiting.
    static bool Busy() { return isProcessing; }
    // A scene's pictures start counting afresh when its objects are created.
    static void ResetCount();
};
