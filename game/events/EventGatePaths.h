#pragma once
// Widget paths of the mission and affection gates ("EventMission",
// "EventAffection": one design), shared by their builder and their tests.
namespace events::gate_paths {

constexpr const char* kMissionScene = "EventMission";
constexpr const char* kAffectionScene = "EventAffection";
constexpr const char* kCanvas = "EventGateCanvas";
constexpr const char* kBanner = "Banner";
constexpr const char* kRequired = "Required/Value";
constexpr const char* kCurrent = "Current/Value";
constexpr const char* kReplenish = "ReplenishButton";
constexpr const char* kCheck = "CheckButton";  // the mission gate only
constexpr const char* kClear = "ClearButton";
constexpr const char* kBack = "BackButton";

}  // namespace events::gate_paths
