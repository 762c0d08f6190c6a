#pragma once
// Widget paths of the event list, shared by its builder and its tests.
namespace events::list_paths {

constexpr const char* kScene = "Event";
constexpr const char* kCanvas = "EventCanvas";
// Tabs "Tab0".. below kTabs; "Tab0" lists the events of every character.
constexpr const char* kTabView = "EventCanvas/TabView";
constexpr const char* kTabs = "EventCanvas/TabView/Tabs";
constexpr const char* kStrip = "EventCanvas/EventStrip";
constexpr const char* kView = "EventCanvas/EventStrip/View";
constexpr const char* kContent = "EventCanvas/EventStrip/View/Content";
constexpr const char* kPrev = "EventCanvas/EventStrip/Prev";
constexpr const char* kNext = "EventCanvas/EventStrip/Next";
constexpr const char* kCommingSoon = "EventCanvas/EventStrip/CommingSoon";
constexpr const char* kNeedCoin = "EventCanvas/Details/NeedCoin";
constexpr const char* kProgress = "EventCanvas/Details/Progress";
constexpr const char* kLimit = "EventCanvas/Details/Limit";
constexpr const char* kJoin = "EventCanvas/JoinButton";
constexpr const char* kJoining = "EventCanvas/JoiningButton";

}  // namespace events::list_paths
