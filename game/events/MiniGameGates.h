#pragma once
// The gate test of the mini-game result: a next scenario opens for a point
// value when one of its two routes needs a non-zero mission point that the
// value reaches.
#include <optional>
#include <vector>

namespace events {

template <class NextScenario>
bool MiniGateOpen(const NextScenario& next, std::optional<int> points) {
    if (!points) return false;
    auto reaches = [&](const std::optional<int>& need) { return need && *need != 0 && *need <= *points; };
    return reaches(next.route1RequiredMissionPoint) || reaches(next.route2RequiredMissionPoint);
}

template <class NextScenario>
bool AnyMiniGateOpen(const std::vector<NextScenario>& list, std::optional<int> points) {
    for (const auto& next : list)
        if (MiniGateOpen(next, points)) return true;
    return false;
}

}  // namespace events
