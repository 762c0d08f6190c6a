#pragma once
// The hub's decisions for its NEXT button: what the route's next-scenario list
// leads to, which gate a started scenario needs, and the mission marker.
#include <optional>
#include <string>
#include <vector>

#include "game/core/VELQMainSystem.h"

namespace events {

using NextScenario = VELQMainSystem::EventStatusScenarioStatusNextScenario;

enum class NextKind {
    CommonFirst,  // no next scenario: the route's "common" stage begins
    Single,  // exactly one: that scenario
    EndingBranch  // two or more: the ending choice
};

// An empty list counts as none, like an absent one.
NextKind KindOf(const std::vector<NextScenario>* next);

// "EventMission", "EventAffection", or "Main" for a free scenario.
std::string GateScene(const VELQMainSystem::EventScenarioStart& start);

// Shown when some next scenario may need mission points; nullopt leaves the marker as it is.
std::optional<bool> MissionMarkerShown(const std::vector<NextScenario>* next);

}  // namespace events
