/*
 * Checks calendar arithmetic on DateTime values and the clock that hands them out. The date tests
 * work on plain values, mostly in tables that run forwards and backwards across month, year and
 * leap day borders. The clock tests change settings shared by the process, namely the fixed time,
 * the offset and the TZ variable, so each one first puts the setting it depends on into a known
 * state. Local time is derived from UTC by the offset in force at that moment.
 */
#include "engine/data/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>

namespace engine {
// Lets gtest show readable times when a check fails. It has to stand in the namespace of DateTime,
// where gtest finds it by argument-dependent lookup.
void PrintTo(const DateTime& t, std::ostream* os) { *os << t.Format("yyyy-MM-dd HH:mm:ss.fff"); }
}  // namespace engine

using namespace engine;

namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) { return {y, mo, d, h, mi, s, ms}; }

TEST(DateTimeTest, CalendarFacts) {
    // A century year is a leap year when 400 divides it, so 1900 has 28 days in February and 2000
    // has 29. Months 0 and 13 give 0 days.
    struct Case {
        int year, month, days;
    } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2023, 12, 31},
                 {2023, 4, 30}, {2023, 1, 31}, {2023, 13, 0}, {2023, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;

    EXPECT_EQ(At(1970, 1, 1).DayOfWeek(), 4);  // Thursday
    EXPECT_EQ(At(2024, 1, 1).DayOfWeek(), 1);  // Monday
    EXPECT_EQ(At(2000, 2, 29).DayOfWeek(), 2);  // Tuesday
    // This date is day -4 counted from 1970-01-01; adding the 4 of that Thursday gives 0, so dates
    // before the epoch need no special case.
    EXPECT_EQ(At(1969, 12, 28).DayOfWeek(), 0);  // Sunday
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
    EXPECT_FALSE(At(2023, 2, 29).IsValid());
    EXPECT_TRUE(At(2024, 2, 29, 23, 59, 59, 999).IsValid());
}

TEST(DateTimeTest, ArithmeticCrossesMonthsYearsAndLeapDays) {
    struct Case {
        DateTime from;
        long long seconds;
        DateTime to;
    } cases[] = {
        {At(2024, 12, 31, 23, 30), 5 * 3600 + 1800, At(2025, 1, 1, 5, 0)},
        {At(2023, 2, 28, 20, 0), 9 * 3600, At(2023, 3, 1, 5, 0)},
        {At(2024, 2, 28, 20, 0), 9 * 3600, At(2024, 2, 29, 5, 0)},
        {At(2024, 3, 1, 0, 0), -1, At(2024, 2, 29, 23, 59, 59)},
        {At(1970, 1, 1), -1, At(1969, 12, 31, 23, 59, 59)},
        {At(2024, 1, 31, 12), 86400LL * 366, At(2025, 1, 31, 12)},
    };
    // Each row is tested as a sum, as the difference back, and through epoch milliseconds, so an
    // error in one direction cannot hide in the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.Format());
        EXPECT_EQ(c.from.AddSeconds(c.seconds), c.to);
        EXPECT_EQ(c.to.SecondsSince(c.from), static_cast<double>(c.seconds));
        EXPECT_EQ(DateTime::FromEpochMilliseconds(c.to.ToEpochMilliseconds()), c.to);
    }
    EXPECT_EQ(At(2024, 3, 1).AddDays(-1), At(2024, 2, 29));
    // One hour leads back to midnight, and the extra millisecond crosses into the leap day.
    EXPECT_EQ(At(2024, 3, 1, 1).AddMilliseconds(-3600001), At(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(At(2024, 5, 6, 7, 8, 9, 10).Date(), At(2024, 5, 6));
    EXPECT_EQ(At(1969, 12, 31, 23, 59, 59, 999).ToEpochMilliseconds(), -1);
    // Seconds round down, not towards zero: -1 millisecond belongs to second -1, where plain
    // integer division would give 0.
    EXPECT_EQ(At(1969, 12, 31, 23, 59, 59, 999).ToEpochSeconds(), -1);
    EXPECT_EQ(At(2001, 9, 9, 1, 46, 40).ToEpochSeconds(), 1000000000);
}

TEST(DateTimeTest, ComparesFieldByField) {
    EXPECT_LT(At(2024, 1, 1, 4, 59, 59), At(2024, 1, 1, 5, 0, 0));
    EXPECT_LT(At(2023, 12, 31, 23), At(2024, 1, 1));
    // Seconds weigh more than milliseconds, so 0.001 comes before 1.000.
    EXPECT_LT(At(2024, 1, 1, 0, 0, 0, 1), At(2024, 1, 1, 0, 0, 1, 0));
    EXPECT_EQ(At(2024, 1, 1), DateTime::Parse("2024/01/01 00:00:00"));
}

TEST(DateTimeTest, ParseAndFormat) {
    // Outer white space is dropped, and both separators are accepted if they match. Digits of a
    // fraction past the third are cut, so .123456 gives 123 and .5 gives 500. A time needs its
    // seconds, and text left over at the end refuses the whole value.
    struct Case {
        const char* text;
        std::optional<DateTime> value;
    } cases[] = {
        {"2024/01/02 03:04:05", At(2024, 1, 2, 3, 4, 5)},
        {"2024-01-02 03:04:05", At(2024, 1, 2, 3, 4, 5)},
        {"2024-1-2 3:04:05", At(2024, 1, 2, 3, 4, 5)},
        {"2024-01-02", At(2024, 1, 2)},
        {"2024-01-02T03:04:05.5", At(2024, 1, 2, 3, 4, 5, 500)},
        {"2024-01-02 03:04:05.123456", At(2024, 1, 2, 3, 4, 5, 123)},
        {" 2024-12-31 23:59:59\r\n", At(2024, 12, 31, 23, 59, 59)},
        {"2024-02-29 00:00:00", At(2024, 2, 29)},
        {"2023-02-29 00:00:00", std::nullopt},
        {"2024-13-01 00:00:00", std::nullopt},
        {"2024-01-02 24:00:00", std::nullopt},
        {"2024/01-02 00:00:00", std::nullopt},
        {"2024-01-02 03:04", std::nullopt},
        {"2024-01-02 03:04:05Z", std::nullopt},
        {"2024-01-02 03:04:05.", std::nullopt},
        {"24-01-02", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateTime::Parse(c.text), c.value);
    }
    DateTime t = At(2024, 1, 2, 3, 4, 5, 67);
    EXPECT_EQ(t.Format(), "2024/01/02 03:04:05");
    EXPECT_EQ(t.Format("yyyy-MM-dd HH:mm:ss"), "2024-01-02 03:04:05");
    // Characters outside the known fields are copied as they are, and fff fills up to three
    // digits, so 67 prints as 067.
    EXPECT_EQ(t.Format("HH:mm:ss.fff (yyyy)"), "03:04:05.067 (2024)");
    EXPECT_EQ(DateTime::Parse(t.Format("yyyy-MM-dd HH:mm:ss.fff")), t);
}

TEST(ClockTest, FixedClockAndZone) {
    Clock::UseSystem();
    // The offset comes before SetNow because SetNow takes local time: 12:00 at nine hours ahead is
    // stored as 03:00 UTC.
    Clock::SetUtcOffset(9 * 3600);
    Clock::SetNow(At(2024, 5, 1, 12, 0, 0));
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), At(2024, 5, 1, 12, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), At(2024, 5, 1, 3, 0, 0));
    EXPECT_EQ(Clock::UtcOffsetSeconds(), 32400);
    EXPECT_EQ(Clock::Now(), Clock::Now());  // stays put
    Clock::Advance(90.5);
    EXPECT_EQ(Clock::Now(), At(2024, 5, 1, 12, 1, 30, 500));
    EXPECT_EQ(Clock::ToLocal(At(2024, 12, 31, 20)), At(2025, 1, 1, 5));
    EXPECT_EQ(Clock::ToUtc(At(2025, 1, 1, 5)), At(2024, 12, 31, 20));
    Clock::SetUtcNow(At(2030, 1, 1));
    EXPECT_EQ(Clock::Now(), At(2030, 1, 1, 9));
    EXPECT_EQ(Clock::UnixMilliseconds(), At(2030, 1, 1).ToEpochMilliseconds());
}

TEST(ClockTest, SystemClockAndZone) {
    // Drops the fixed offset that the previous test may have left, since otherwise TZ would have
    // no effect. In the POSIX form below, CET-1 means one hour ahead of UTC, and summer time adds
    // another.
    Clock::UseSystemTimeZone();
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    EXPECT_EQ(Clock::UtcOffsetSecondsAt(At(2024, 1, 15, 12)), 3600);
    EXPECT_EQ(Clock::UtcOffsetSecondsAt(At(2024, 7, 15, 12)), 7200);
    EXPECT_EQ(Clock::ToLocal(At(2024, 7, 15, 22)), At(2024, 7, 16, 0));
    EXPECT_EQ(Clock::ToUtc(At(2024, 7, 16, 0)), At(2024, 7, 15, 22));
    EXPECT_EQ(Clock::ToUtc(At(2024, 1, 16, 0, 0, 0, 250)), At(2024, 1, 15, 23, 0, 0, 250));

    // The offset used is that of the July date being set, two hours, whatever the season is when
    // the test runs.
    Clock::SetNow(At(2024, 7, 16, 0));
    EXPECT_EQ(Clock::UtcNow(), At(2024, 7, 15, 22));
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    Clock::Advance(1e6);  // ignored on the system clock
    // Had the advance counted, the drift would be about eleven and a half days. Five seconds leave
    // room for a slow machine.
    double drift = Clock::UtcNow().SecondsSince(DateTime::FromEpochSeconds(static_cast<long long>(std::time(nullptr))));
    EXPECT_LT(std::abs(drift), 5.0);
    DateTime local = Clock::Now(), utc = Clock::UtcNow();
    double offset = local.SecondsSince(utc);
    // Now and UtcNow are two separate readings, so their difference can be slightly off the exact
    // offset.
    EXPECT_NEAR(offset, Clock::UtcOffsetSeconds(), 5.0);
    EXPECT_TRUE(local.IsValid());
}

}  // namespace
