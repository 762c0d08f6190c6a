/*
 * Gives the current time from a UTC millisecond count and a zone offset in seconds, each read from
 * the system unless a fixed value has been set. The public methods take one shared mutex and then
 * call the Locked helpers, which expect it to be held already. The mutex is not recursive, so a
 * public method that called another would deadlock. Local time is worked out at each read, so a
 * new offset changes Now but not the stored UTC instant.
 */
#include "engine/data/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::optional<long long> fixedUtcMs;
    std::optional<int> fixedOffset;
};

State& S() {
    static State s;
    return s;
}

long long SystemUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemOffsetAt(long long utcMs) {
    // Rounds down for times before 1970 too: -1 ms gives second -1, where plain division would
    // give 0.
    std::time_t t = static_cast<std::time_t>(utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

int OffsetAtLocked(long long utcMs) { return S().fixedOffset ? *S().fixedOffset : SystemOffsetAt(utcMs); }

long long NowUtcMsLocked() { return S().fixedUtcMs ? *S().fixedUtcMs : SystemUtcMs(); }

long long LocalToUtcMsLocked(const DateTime& local) {
    long long wall = local.ToEpochMilliseconds();
    if (S().fixedOffset) return wall - *S().fixedOffset * 1000LL;
    // The zone's rules decide; a wall time in a spring-forward gap moves on.
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // -1 lets mktime work out whether summer time applies; 0 would read a summer wall time as
    // standard time.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // mktime reports failure as -1; the offset is then looked up as if the wall time were UTC.
    if (t == static_cast<std::time_t>(-1)) return wall - SystemOffsetAt(wall) * 1000LL;
    return static_cast<long long>(t) * 1000LL + local.millisecond;
}

}  // namespace

DateTime Clock::Now() {
    std::lock_guard lock(S().mutex);
    long long utc = NowUtcMsLocked();
    return DateTime::FromEpochMilliseconds(utc + OffsetAtLocked(utc) * 1000LL);
}

DateTime Clock::UtcNow() {
    std::lock_guard lock(S().mutex);
    return DateTime::FromEpochMilliseconds(NowUtcMsLocked());
}

long long Clock::UnixMilliseconds() {
    std::lock_guard lock(S().mutex);
    return NowUtcMsLocked();
}

int Clock::UtcOffsetSeconds() {
    std::lock_guard lock(S().mutex);
    return OffsetAtLocked(NowUtcMsLocked());
}

int Clock::UtcOffsetSecondsAt(const DateTime& utc) {
    std::lock_guard lock(S().mutex);
    return OffsetAtLocked(utc.ToEpochMilliseconds());
}

DateTime Clock::ToLocal(const DateTime& utc) {
    std::lock_guard lock(S().mutex);
    long long ms = utc.ToEpochMilliseconds();
    return DateTime::FromEpochMilliseconds(ms + OffsetAtLocked(ms) * 1000LL);
}

DateTime Clock::ToUtc(const DateTime& local) {
    std::lock_guard lock(S().mutex);
    return DateTime::FromEpochMilliseconds(LocalToUtcMsLocked(local));
}

void Clock::SetNow(const DateTime& local) {
    std::lock_guard lock(S().mutex);
    // The offset in force now decides the instant, so a test that fixes both sets the zone first:
    // 09:00 at offset 32400 is stored as 00:00 UTC.
    S().fixedUtcMs = LocalToUtcMsLocked(local);
}

void Clock::SetUtcNow(const DateTime& utc) {
    std::lock_guard lock(S().mutex);
    S().fixedUtcMs = utc.ToEpochMilliseconds();
}

void Clock::Advance(double seconds) {
    std::lock_guard lock(S().mutex);
    if (S().fixedUtcMs) *S().fixedUtcMs += std::llround(seconds * 1000.0);
}

void Clock::UseSystem() {
    std::lock_guard lock(S().mutex);
    S().fixedUtcMs.reset();
}

bool Clock::IsFixed() {
    std::lock_guard lock(S().mutex);
    return S().fixedUtcMs.has_value();
}

void Clock::SetUtcOffset(int seconds) {
    std::lock_guard lock(S().mutex);
    S().fixedOffset = seconds;
}

void Clock::UseSystemTimeZone() {
    std::lock_guard lock(S().mutex);
    S().fixedOffset.reset();
}

}  // namespace engine
