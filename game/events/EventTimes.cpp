/*
 * Turns a number of seconds into text by replacing the number marks in the current language's
 * wording.
 */
#include "game/events/EventTimes.h"

#include "game/core/SystemTextManager.h"

namespace events {
namespace {

std::string Fill(const SystemTextManager::SystemLanguage& entry, const char* first, int a, const char* second, int b) {
    std::string text = SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
    text = SystemTextManager::TextReplace(text, first, {std::to_string(a)});
    return SystemTextManager::TextReplace(text, second, {std::to_string(b)});
}

}  // namespace

// 86399 is the last second below a day. 90000 gives 1 day and 1 hour, 5400 gives 1 hour and 30
// minutes; what is left over is cut off, not rounded.
std::string ShortRestTime(int t) {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    if (t > 86399) return Fill(etc.daysHours, "[days]", t / 86400, "[hours]", (t % 86400) / 3600);
    return Fill(etc.hoursMinutes, "[hours]", (t % 86400) / 3600, "[minutes]", (t % 3600) / 60);
}

std::string LongRestTime(int t) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.remainingTime) +
           " " + ShortRestTime(t);
}

}  // namespace events
