#pragma once
// Widget paths of the event data screen ("EventData"), shared by its builder
// and its tests.
namespace events::data_paths {

constexpr const char* kScene = "EventData";
constexpr const char* kCanvas = "EventDataCanvas";
constexpr const char* kRoute = "Route/Value";
constexpr const char* kPoint = "Point/Value";
constexpr const char* kProgress = "Progress/Value";
constexpr const char* kStrip = "Strip";
// Rows "header", then one route row "Row" per listed route, then "footer".
constexpr const char* kContent = "Strip/Content";
constexpr const char* kGems = "GemsButton";
constexpr const char* kAlbum = "AlbumButton";
constexpr const char* kEnd = "EventEndButton";
constexpr const char* kEndPOP = "EndPOP";
constexpr const char* kEndText = "EndPOP/Window/Text";
constexpr const char* kEndYes = "EndPOP/Window/YesButton";
constexpr const char* kEndNo = "EndPOP/Window/NoButton";
constexpr const char* kBack = "BackButton";

}  // namespace events::data_paths
