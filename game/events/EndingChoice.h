#pragma once
// The ending choice's decisions: the scenario each decide button starts,
// the required-point label and the point gate of the paired endings.
#include <optional>
#include <string>
#include <vector>

#include "game/events/NextScenario.h"

namespace events {

struct EventEndRoute {
    enum class Type { List = 0, Pair = 1 };

    static constexpr int kHappyStage = 100;
    static constexpr int kNormalStage = 200;

    // The last next scenario of `stage`; "" when there is none.
    static std::string StageScenarioID(const std::vector<NextScenario>& next, int stage);
    // The selected row's scenario; "" (and a log line) for a row out of range.
    static std::string RowScenarioID(const std::vector<NextScenario>& rows, int no);
    // "必要ポイント" + U+3000 + the point; the label alone when the point is absent.
    static std::string NeedPointText(const std::optional<int>& point);
    // An ending of the paired mode starts once the current mission point reaches its requirement.
    static bool CanStart(const std::optional<int>& required, int currentMissionPoint);
    // The form a route's branch needs: the pair for the happy and normal
    // stages (the later entry of a stage wins), the list once another stage is offered.
    static Type ModeFor(const std::vector<NextScenario>& next);
};

}  // namespace events
