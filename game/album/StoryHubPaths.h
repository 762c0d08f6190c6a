/*
 * Ties the builders of the hub screens to the code that looks their widgets up. The builders use
 * some of these constants as node names and spell other names out, and the wiring then searches
 * for the slash-separated paths, so a renamed node must be changed on both sides. Not every screen
 * has every widget, which is why the wiring tests a path before it uses it.
 */
#pragma once
// The story hub screens: scene names and widget paths, shared by the
// builders, the start-up road and the tests.
#include <string>

namespace hub_paths {

// kStory and kMission must match StoryManager::NameOf, under which these scenes are registered.
constexpr const char* kStory = "Story";
constexpr const char* kSelectRoute = "StorySelectRoute";
constexpr const char* kSelectEnd = "StorySelectEnd";
constexpr const char* kMission = "StoryMission";
constexpr const char* kMissionAffection = "StoryMissionAffection";
constexpr const char* kMissionClear = "MissionClear";

// The hub paths below are relative to this canvas.
constexpr const char* kCanvas = "StoryHubCanvas";
constexpr const char* kTitle = "Title";
// "Story"
constexpr const char* kNextStoryText = "NextStory/Title";
constexpr const char* kTrustText = "Points/Mission/Value";
constexpr const char* kPointText = "Points/Story/Value";
constexpr const char* kGaugeFill = "Gauge/Mask/Fill";
constexpr const char* kGaugeMask = "Gauge/Mask";
constexpr const char* kGaugeCount = "Gauge/Count";
constexpr const char* kGaugeRefillTime = "GaugeRefillTime";
constexpr const char* kStartButton = "StartButton";
constexpr const char* kSkipButton = "SkipButton";
// Numbers run from 0 to 6, and 0 has no portrait.
constexpr const char* kCharaPrefix = "Characters/Chara";  // + character number
constexpr const char* kCommonChara = "Characters/Common";
// The choice screens
constexpr const char* kHappyButton = "Happy/RouteButton";
constexpr const char* kHappyRefill = "Happy/RefillButton";
constexpr const char* kHappyRequired = "Happy/Required";
constexpr const char* kNormalButton = "Normal/RouteButton";
constexpr const char* kNormalRefill = "Normal/RefillButton";
constexpr const char* kNormalRequired = "Normal/Required";
constexpr const char* kCurrentValue = "Current/Value";
constexpr const char* kTextStory = "Caption/Story";
constexpr const char* kTextEnding = "Caption/Ending";
constexpr const char* kEndThumnail = "EndPicture";
// The refill pop-up hosts
constexpr const char* kReplenish = "ReplenishCanvas";
constexpr const char* kReplenishGauge = "ReplenishCanvas_StoryGauge";
// "MissionClear"
constexpr const char* kMissionClearCanvas = "MissionClearCanvas";
// Relative to the notice's "Shade" node, which callers put in front.
constexpr const char* kMissionClearClose = "Window/CloseButton";

constexpr const char* kLabels = "StoryHub";

inline std::string CharaPath(int number) { return kCharaPrefix + std::to_string(number); }

}  // namespace hub_paths
