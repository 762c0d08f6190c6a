#pragma once
// Widget paths of the ending choice ("EventEndRoute"), shared by its builder
// and its tests. The scene shows the paired endings; the list form is the
// same component in its other mode.
namespace events::endroute_paths {

constexpr const char* kScene = "EventEndRoute";
constexpr const char* kCanvas = "EventEndRouteCanvas";
constexpr const char* kBanner = "Banner";
constexpr const char* kPoint = "CurrentPoint/Value";
// The paired endings.
constexpr const char* kHappyPicture = "Happy/Thumnail";
constexpr const char* kHappyNeed = "Happy/Need";
constexpr const char* kDecideHappy = "Happy/DecideButton";
constexpr const char* kGems = "Happy/GemsButton";
constexpr const char* kMiniGame = "Happy/MiniGameButton";
constexpr const char* kNormalPicture = "Normal/Thumnail";
constexpr const char* kNormalNeed = "Normal/Need";
constexpr const char* kDecideNormal = "Normal/DecideButton";
constexpr const char* kGemsNormal = "Normal/GemsButton";
// The list form: stage tabs "Tab0".."Tab2" (stages 100, 200, 300), the row strip and one decide button.
constexpr const char* kTabs = "Tabs";
constexpr int kTabCount = 3;
constexpr const char* kStrip = "Strip";
constexpr const char* kContent = "Strip/Content";
constexpr const char* kNeedPoint = "NeedPoint";
constexpr const char* kNeedPointText = "NeedPoint/Text";
constexpr const char* kDecide = "DecideButton";
constexpr const char* kBack = "BackButton";

}  // namespace events::endroute_paths
