#pragma once
// A calendar date and wall-clock time without a zone (proleptic Gregorian
// calendar), with the arithmetic the refill and expiry rules need, and the
// "yyyy/MM/dd HH:mm:ss" / "yyyy-MM-dd HH:mm:ss" text forms. Clock says which
// zone a value is in.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;  // 1..DaysInMonth
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

    bool IsValid() const;
    int DayOfWeek() const;  // 0 = Sunday .. 6 = Saturday
    int DayOfYear() const;  // 1..366

    // Milliseconds from 1970-01-01 00:00:00 on the same wall clock.
    long long ToEpochMilliseconds() const;
    long long ToEpochSeconds() const;  // whole seconds, rounded down
    static DateTime FromEpochMilliseconds(long long ms);
    static DateTime FromEpochSeconds(long long seconds);

    DateTime AddMilliseconds(long long ms) const;
    DateTime AddSeconds(long long seconds) const;
    DateTime AddMinutes(long long minutes) const;
    DateTime AddHours(long long hours) const;
    DateTime AddDays(long long days) const;
    DateTime Date() const;  // the same day at 00:00:00.000
    // this - earlier, in seconds (negative when earlier is later).
    double SecondsSince(const DateTime& earlier) const;

    auto operator<=>(const DateTime&) const = default;

    // Tokens yyyy, MM, dd, HH, mm, ss and fff (milliseconds); anything else
    // is copied as it stands.
    std::string Format(std::string_view pattern = "yyyy/MM/dd HH:mm:ss") const;
    // "yyyy/MM/dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss" ("T" may stand for the
    // space); the time may be left out, and the seconds may carry a decimal
    // fraction (kept to the millisecond). nullopt for anything else or a date
    // that does not exist.
    static std::optional<DateTime> Parse(std::string_view text);
};

}  // namespace engine
