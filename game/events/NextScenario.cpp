/*
 * Turns the server's next-scenario data into the hub's choices, holding no state of its own.
 */
#include "game/events/NextScenario.h"

#include <algorithm>

namespace events {
namespace {

// A missing requirement counts as needing points; only an explicit 0 is free.
bool NeedsPoints(const std::optional<int>& required) { return !required || *required != 0; }

}  // namespace

NextKind KindOf(const std::vector<NextScenario>* next) {
    if (!next || next->empty()) return NextKind::CommonFirst;
    return next->size() == 1 ? NextKind::Single : NextKind::EndingBranch;
}

std::string GateScene(const VELQMainSystem::EventScenarioStart& start) {
    // Mission points are tested first, so a scenario that needs both kinds goes to "EventMission".
    if (NeedsPoints(start.route1RequiredMissionPoint)) return "EventMission";
    if (NeedsPoints(start.route1RequiredStoryPoint)) return "EventAffection";
    return "Main";
}

std::optional<bool> MissionMarkerShown(const std::vector<NextScenario>* next) {
    // An absent list hides the marker, whereas an empty one leaves it alone.
    if (!next) return false;
    if (next->empty()) return std::nullopt;
    return std::any_of(next->begin(), next->end(), [](const NextScenario& n) {
        return NeedsPoints(n.route1RequiredMissionPoint) || NeedsPoints(n.route2RequiredMissionPoint);
    });
}

}  // namespace events
