#pragma once
// Widget paths of the ending-after screen ("EventEndingAfter"), shared by
// its builder and its tests.
namespace events::endingafter_paths {

constexpr const char* kScene = "EventEndingAfter";
constexpr const char* kCanvas = "EventEndingAfterCanvas";
constexpr const char* kBanner = "Banner";
constexpr const char* kClearText = "ClearText";
constexpr const char* kClearText2 = "ClearText2";
constexpr const char* kItemSpace = "ItemSpace";
constexpr const char* kStrip = "ItemSpace/Strip";
// Rows "header", then reward rows "Reward" (Icon, Title, Description), then "footer".
constexpr const char* kContent = "ItemSpace/Strip/Content";
constexpr const char* kPresentBox = "PresentBoxButton";
constexpr const char* kScenarioCheck = "ScenarioCheckButton";
constexpr const char* kBack = "BackButton";

}  // namespace events::endingafter_paths
