#pragma once
// The music of each screen: a fixed table from scene name to track, read one
// frame after every scene load. "" means a scene that leaves the music to
// itself (the story and the error screen).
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

    // The track for a scene, or nullopt to keep the current one.
    static std::optional<std::string> TrackForScene(const std::string& scene,
                                                    const std::optional<std::string>& hubNext);
    // The same, asking the hub scene service where the hub leads.
    static std::optional<std::string> TrackForScene(const std::string& scene);
    static bool IsEventScene(const std::string& scene);
};
