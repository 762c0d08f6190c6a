#pragma once
// The music of each screen: a fixed table from scene name to track, read one
// frame after every scene load. "" means a scene that leaves the music to
// itself (the story and the error screen).
#include <functional>
#include <optional>
#include <string>

class SceneMusic {
public:
    static constexpr const char* kHomeTrack = "bgm008_d";
    static constexpr const char* kEventTrack = "bgm007_b";
    static constexpr const char* kFreeTrack = "bgm008_b";
    static constexpr const char* kGachaTrack = "bgm007_a";
    static constexpr const char* kHubScene = "Stopover";

    SceneMusic() = delete;

    // The hub scene's music depends on where it leads. The scene-flow layer
    // installs this so that the sound layer need not know the hub; unset (or
    // answering nullopt) counts as no next scene.
    static inline std::function<std::optional<std::string>()> hubNextScene;

    // The track for a scene, or nullopt to keep the current one.
    static std::optional<std::string> TrackForScene(const std::string& scene,
                                                    const std::optional<std::string>& hubNext);
    // The same, asking hubNextScene for the hub.
    static std::optional<std::string> TrackForScene(const std::string& scene);
    static bool IsEventScene(const std::string& scene);
};
