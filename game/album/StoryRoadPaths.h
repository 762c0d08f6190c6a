#pragma once
// The screens on the roads around the story: the mission notice over the
// mission hub, the route choice after name entry, the prologue's end and the
// character list. Names and widget paths shared by the builders and tests.
#include <string>

namespace road_paths {

constexpr const char* kLabels = "StoryRoad";

// "MissionOccurrence": loaded over "StoryMission" by the hub.
constexpr const char* kMissionScene = "MissionOccurrence";
constexpr const char* kMissionCanvas = "MissionOccurrenceCanvas";
constexpr const char* kMissionRequired = "Shade/Window/Required/Value";
constexpr const char* kMissionCurrent = "Shade/Window/Current/Value";
constexpr const char* kMissionOk = "Shade/Window/OkButton";

// "RouteSelect": one button per character, caption in "Text".
constexpr const char* kRouteScene = "RouteSelect";
constexpr const char* kRouteCanvas = "RouteSelectCanvas";
constexpr const char* kRouteGreeting = "Greeting";
inline std::string RouteButton(int no) { return "Route" + std::to_string(no); }

// "PrologueEnd"
constexpr const char* kPrologueEndScene = "PrologueEnd";
constexpr const char* kPrologueEndCanvas = "PrologueEndCanvas";
constexpr const char* kPrologueEndMessage = "Message";
constexpr const char* kPrologueEndNext = "NextButton";

// "CharaList": one card per character; each leads to the introduction.
constexpr const char* kCharaListScene = "CharaList";
constexpr const char* kCharaListCanvas = "CharaListCanvas";
constexpr const char* kCharaListIntroduction = "IntroductionButton";
constexpr const char* kCharaListBack = "BackButton";
inline std::string CharaCard(int no) { return "Chara" + std::to_string(no); }

constexpr int kCharacters = 6;

}  // namespace road_paths
