#pragma once
// What the stress-check history shows of a stored result: its comments as
// one block and its tab label, the month and day of its date as stored.
#include <string>

#include "game/core/records/MiniGameRecords.h"

namespace events {

// comment + "\n" for each of A, B, C, D, all present, in that order (a
// stored result and a just finished one carry the same five parts).
template <class Result>
std::string StressCheckComments(const Result& result) {
    std::string text;
    for (const auto* part : {&result.A, &result.B, &result.C, &result.D, &result.all})
        if (part->has_value()) text += (*part)->comment + "\n";
    return text;
}
inline std::string StressCheckHistoryText(const ServerRecords::CheckGetHistory& result) {
    return StressCheckComments(result);
}
// "yyyy-MM-dd HH:mm:ss" read as universal time, not converted: "3 / 7".
// Empty when the date cannot be read.
std::string StressCheckDateLabel(const std::string& date);

// The server keeps the last three results; the history has a tab for each.
constexpr int kStressCheckHistoryTabs = 3;

}  // namespace events
