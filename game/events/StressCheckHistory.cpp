/*
 * Turns a stored date into a short tab label.
 */
#include "game/events/StressCheckHistory.h"

#include <cstdio>

namespace events {

std::string StressCheckDateLabel(const std::string& date) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    // Accepts three or four matches: "2024-03-07" gives three, and a following time adds its
    // leading space as the fourth. Both give "3 / 7".
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) < 3) return "";
    if (month < 1 || month > 12 || day < 1 || day > 31) return "";
    return std::to_string(month) + " / " + std::to_string(day);
}

}  // namespace events
