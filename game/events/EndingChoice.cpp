/*
 * Answers the ending screen's questions from the list of next scenarios and the points held,
 * without any state of its own and with a default for each missing value.
 */
#include "game/events/EndingChoice.h"

#include "engine/core/Log.h"
#include "game/core/SystemTextManager.h"
#include "game/events/EventEndScenes.h"

namespace events {

std::string EventEndRoute::StageScenarioID(const std::vector<NextScenario>& next, int stage) {
    std::string id;
    // There is no break on a match, so stages 100, 200, 100 give the third entry's id for 100.
    for (const NextScenario& n : next)
        if (n.stage && *n.stage == stage) id = n.eventScenarioID;
    return id;
}

std::string EventEndRoute::RowScenarioID(const std::vector<NextScenario>& rows, int no) {
    if (no < 0 || no >= static_cast<int>(rows.size())) {
        engine::Log::Warning("ending choice: no row " + std::to_string(no));
        return "";
    }
    return rows[static_cast<size_t>(no)].eventScenarioID;
}

std::string EventEndRoute::NeedPointText(const std::optional<int>& point) {
    return SystemTextManager::TextReplace(EndLabel("NeedPoint"), "[num]", {point ? std::to_string(*point) : ""});
}

// An absent requirement counts as 0. Reaching the number is enough: 50 points pass a requirement
// of 50.
bool EventEndRoute::CanStart(const std::optional<int>& required, int currentMissionPoint) {
    return currentMissionPoint >= required.value_or(0);
}

EventEndRoute::Type EventEndRoute::ModeFor(const std::vector<NextScenario>& next) {
    // Entries without a stage are skipped, so an empty list or one without stages gives Pair.
    for (const NextScenario& n : next)
        if (n.stage && *n.stage != kHappyStage && *n.stage != kNormalStage) return Type::List;
    return Type::Pair;
}

}  // namespace events
