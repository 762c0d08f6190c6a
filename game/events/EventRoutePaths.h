#pragma once
// Widget paths of the route choice, shared by its builder and its tests.
namespace events::route_paths {

constexpr const char* kScene = "EventRoute";
constexpr const char* kCanvas = "EventRouteCanvas";
constexpr const char* kBanner = "EventRouteCanvas/Banner";
// Tabs "Tab0".. below kTabs; "Tab0" is the second character of the list.
constexpr const char* kTabs = "EventRouteCanvas/Tabs";
constexpr const char* kStrip = "EventRouteCanvas/RouteStrip";
constexpr const char* kView = "EventRouteCanvas/RouteStrip/View";
constexpr const char* kContent = "EventRouteCanvas/RouteStrip/View/Content";
constexpr const char* kPrev = "EventRouteCanvas/RouteStrip/Prev";
constexpr const char* kNext = "EventRouteCanvas/RouteStrip/Next";
constexpr const char* kProgress = "EventRouteCanvas/Progress";
constexpr const char* kProgressText = "EventRouteCanvas/Progress/Value";
constexpr const char* kDecide = "EventRouteCanvas/DecideButton";

}  // namespace events::route_paths
