/*
 * Maps a scene name to a music track by looking it up in two name lists and then among a few
 * single names. The answer has three forms: a track name, an empty string for two of the scenes,
 * and nullopt for a name found nowhere. The one-argument overload only supplies the hub's next
 * scene and leaves the choice to the other one, which depends on its arguments alone.
 */
#include "game/assets/SceneMusic.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/assets/IHubScene.h"

namespace {

// Names must match exactly, case included. The count has to grow with the list: more than 21 names
// do not compile, and fewer leave empty entries that would match an empty scene name.
constexpr std::array<std::string_view, 21> kHomeScenes = {"Menu",
                                                          "DateTransfer",
                                                          "Top",
                                                          "ImageAlbum",
                                                          "MyPage",
                                                          "StorySelectEnd",
                                                          "FAQ",
                                                          "Loading",
                                                          "SelectCharacter",
                                                          "StoryMissionAffection",
                                                          "Story",
                                                          "MiniGame",
                                                          "LoginBonus",
                                                          "DownloadAssets",
                                                          "ChangeName",
                                                          "MyDate",
                                                          "StorySelectRoute",
                                                          "StoryMission",
                                                          "Help",
                                                          "CharacterIntroduction",
                                                          "ScenarioAlbum"};

constexpr std::array<std::string_view, 9> kEventScenes = {"Event",         "EventMain",       "EventRoute",
                                                          "EventMission",  "EventData",       "EventFAQ",
                                                          "EventEndRoute", "EventEndMission", "EventEndingAfter"};

template <size_t N>
bool In(const std::array<std::string_view, N>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

bool SceneMusic::IsEventScene(const std::string& scene) { return In(kEventScenes, scene); }

std::optional<std::string> SceneMusic::TrackForScene(const std::string& scene,
                                                     const std::optional<std::string>& hubNext) {
    if (In(kHomeScenes, scene)) return kHomeTrack;
    if (In(kEventScenes, scene)) return kEventTrack;
    if (scene == "FREE") return kFreeTrack;
    if (scene == "Gacha") return kGachaTrack;
    if (scene == "Main" || scene == "Error") return "";
    // The hub takes the music of the screen it leads to: with "EventMain" next it gives bgm007_b,
    // with "MyPage" or no next scene bgm008_d.
    if (scene == kHubScene) return hubNext && IsEventScene(*hubNext) ? kEventTrack : kHomeTrack;
    return std::nullopt;
}

std::optional<std::string> SceneMusic::TrackForScene(const std::string& scene) {
    std::optional<std::string> next;
    // Only the hub's answer depends on the next scene, so the service is not asked for other
    // names.
    if (scene == kHubScene) next = HubSceneService::Get().NextScene();
    return TrackForScene(scene, next);
}
