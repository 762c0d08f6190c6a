#pragma once
// The current date and time, local and universal. Tests fix the clock with
// SetNow (it then moves only with Advance) and fix the zone with SetUtcOffset;
// UseSystem and UseSystemTimeZone return to the real ones.
#include "engine/data/DateTime.h"

namespace engine {

class Clock {
public:
    static DateTime Now();  // local
    static DateTime UtcNow();
    static long long UnixMilliseconds();

    // Local minus universal time, in seconds, now (or at a given universal time).
    static int UtcOffsetSeconds();
    static int UtcOffsetSecondsAt(const DateTime& utc);
    static DateTime ToLocal(const DateTime& utc);
    static DateTime ToUtc(const DateTime& local);

    static void SetNow(const DateTime& local);
    static void SetUtcNow(const DateTime& utc);
    static void Advance(double seconds);  // moves a fixed clock; ignored otherwise
    static void UseSystem();
    static bool IsFixed();

    static void SetUtcOffset(int seconds);
    static void UseSystemTimeZone();
};

}  // namespace engine
