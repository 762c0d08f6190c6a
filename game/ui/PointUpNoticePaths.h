#pragma once
// The point-increase notice templates and their widget paths, shared by the
// builder, the screens that create the notices, and the tests.
namespace pointup_paths {

constexpr const char* kAffectionTemplate = "Prefab/Canvas/IncreasedAffection";
constexpr const char* kEventAffectionTemplate = "Prefab/Canvas/IncreasedEventAffection";
constexpr const char* kMissionTemplate = "Prefab/Canvas/IncreasedMission";
constexpr const char* kEventMissionTemplate = "Prefab/Canvas/IncreasedEventMission";

constexpr const char* kRoot = "IncreasedNotice";  // the notice's canvas; the paths below are under it
constexpr const char* kHeadline = "Shade/Window/Headline";
constexpr const char* kBefore = "Shade/Window/Before";
constexpr const char* kNow = "Shade/Window/Now";
constexpr const char* kClose = "Shade/Window/CloseButton";

constexpr const char* kLabels = "PointUpNotice";

}  // namespace pointup_paths
