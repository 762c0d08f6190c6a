#pragma once
// A local date and time as the settings store keeps it: six integer keys
// (year, month, day, hour, minute, second).
#include <string>

#include "engine/data/Clock.h"
#include "engine/data/DateTime.h"

using LocalDateTime = engine::DateTime;

namespace StoredDateTime {

// Reads prefix + "year" + suffix ... prefix + "second" + suffix; missing keys
// take the fallback's parts, and a stored time that is no calendar time gives
// the fallback.
LocalDateTime Load(const std::string& prefix, const std::string& suffix, const LocalDateTime& fallback);
// Writes the six keys in one transaction and flushes the store.
void Store(const LocalDateTime& t, const std::string& prefix, const std::string& suffix);
// The same day at the given time.
LocalDateTime At(const LocalDateTime& day, int hour, int minute, int second);

}  // namespace StoredDateTime
