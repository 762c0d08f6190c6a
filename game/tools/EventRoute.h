#pragma once
// Event and route authoring: the event list opens the route list of one
// event, the route list the scenario list of one route. The choices travel
// between the scenes in these statics.
#include <optional>
#include <string>

#include "game/tools/Record.h"

namespace tools {

struct CreateEventManager {
    static constexpr const char* kSceneName = "EventManager";
    static inline std::optional<Record> static_data;  // the event to edit
};
struct CreateEventList {
    static constexpr const char* kSceneName = "EventList";
};

struct CreateEventRoot_Manager {
    static constexpr const char* kSceneName = "EventRoute_Manager";
    static inline std::optional<Record> static_data;  // the route to edit
};
struct CreateEventRoot_List {
    static constexpr const char* kSceneName = "EventRoute_List";
    // The event whose routes are listed: its entry of the event path list.
    static inline std::string static_dirname;
};

const RecordDescription& EventDescription();
const RecordDescription& EventRouteDescription();

}  // namespace tools
