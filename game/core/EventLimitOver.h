#pragma once
// Reports the end of the event being held to the server once the last event
// status says it is over, and remembers that event's title under
// "velq_event_limit_over" for the screens to tell the player.
#include "engine/core/Routine.h"

class EventLimitOver {
public:
    static constexpr const char* kStoredTitleKey = "velq_event_limit_over";

    // Last value: true when the end was reported, false when there was
    // nothing to report.
    static engine::Routine CheckEventLimitOver();
};
