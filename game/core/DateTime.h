#pragma once
// A local date and time as the settings store keeps it (six integers) with
// the arithmetic the clocks need. Local time is taken as it stands: spans are
// plain wall-clock differences.
#include <cstdint>
#include <string>

struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Seconds since 0001-01-01 00:00:00 (out-of-range fields are normalised).
    int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(int64_t seconds);

    LocalDateTime AddSeconds(int64_t s) const { return FromSeconds(ToSeconds() + s); }
    LocalDateTime AddMinutes(int64_t m) const { return AddSeconds(m * 60); }
    LocalDateTime AddHours(int64_t h) const { return AddSeconds(h * 3600); }
    LocalDateTime AddDays(int64_t d) const { return AddSeconds(d * 86400); }
    // The same day at the given time.
    LocalDateTime At(int h, int m, int s) const { return LocalDateTime{year, month, day, h, m, s}; }

    // Reads the six keys prefix + "year" ... with the defaults below; the
    // suffix follows the part name ("velq_last_date_time_" + "year" + "_minigame").
    static LocalDateTime Load(const std::string& prefix, const std::string& suffix, const LocalDateTime& fallback);
    // Writes the six keys in one transaction and flushes the store.
    void Store(const std::string& prefix, const std::string& suffix) const;

    // The clock's current local time.
    static LocalDateTime Now();

    std::string ToString() const;  // "yyyy-MM-dd HH:mm:ss"

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Span from a to b (b - a) in seconds.
inline int64_t SecondsBetween(const LocalDateTime& a, const LocalDateTime& b) { return b.ToSeconds() - a.ToSeconds(); }
