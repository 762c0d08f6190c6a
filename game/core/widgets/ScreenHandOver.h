#pragma once
// What one screen hands to the next through process-wide statics: the hub
// scene's request, the movie scene's request and the back memory of the pad
// screens. They live here, below every screen that writes them; the story
// and the hub refer to the same storage.
#include <string>

// The hub scene "Stopover" reads these when it opens.
struct HubHandOver {
    static constexpr const char* kSceneName = "Stopover";
    static inline std::string nextScene;
    static inline bool nowloading = false;
};

// The movie scene "Movie" plays `filename`, then loads `nextscene`; "Cross"
// leaves early while `canskip` is set.
struct Movie {
    static constexpr const char* kSceneName = "Movie";
    static inline std::string filename = "test.mp4";
    static inline std::string nextscene = "Title";
    static inline bool canskip = true;
    static inline bool moviePlayerMode = false;
};

// Frames per second the interface's timings are converted at.
int TargetFrameRate();
// Milliseconds as frames at the target frame rate, or `time` itself when it
// is already a frame count.
float MillisecondsToFrames(float time, bool alreadyFrames = false);
