/*
 * Keeps a local date and time in PlayerPrefs as six integers whose keys are built from a prefix,
 * the part's name and a suffix. Load and Store must be given the same prefix and suffix to meet.
 */
#include "game/core/DateTime.h"

#include "engine/data/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace StoredDateTime {

LocalDateTime Load(const std::string& prefix, const std::string& suffix, const LocalDateTime& fallback) {
    // Each part falls back on its own, so a partly filled store can mix dates: a stored day 31
    // with a fallback month 2 is no calendar date, and the whole fallback is returned.
    LocalDateTime t;
    t.year = PlayerPrefs::GetInt(prefix + "year" + suffix, fallback.year);
    t.month = PlayerPrefs::GetInt(prefix + "month" + suffix, fallback.month);
    t.day = PlayerPrefs::GetInt(prefix + "day" + suffix, fallback.day);
    t.hour = PlayerPrefs::GetInt(prefix + "hour" + suffix, fallback.hour);
    t.minute = PlayerPrefs::GetInt(prefix + "minute" + suffix, fallback.minute);
    t.second = PlayerPrefs::GetInt(prefix + "second" + suffix, fallback.second);
    // A damaged store could hold any numbers.
    return t.IsValid() ? t : fallback;
}

void Store(const LocalDateTime& t, const std::string& prefix, const std::string& suffix) {
    // The six keys change together, so Load does not find parts of two different times.
    PlayerPrefs::Transaction tx;
    PlayerPrefs::SetInt(prefix + "year" + suffix, t.year);
    PlayerPrefs::SetInt(prefix + "month" + suffix, t.month);
    PlayerPrefs::SetInt(prefix + "day" + suffix, t.day);
    PlayerPrefs::SetInt(prefix + "hour" + suffix, t.hour);
    PlayerPrefs::SetInt(prefix + "minute" + suffix, t.minute);
    PlayerPrefs::SetInt(prefix + "second" + suffix, t.second);
    tx.Commit();
    PlayerPrefs::Save();
}

LocalDateTime At(const LocalDateTime& day, int hour, int minute, int second) {
    LocalDateTime t = day.Date();
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

}  // namespace StoredDateTime
