#pragma once
// Remaining times of the event hub: days and hours above a day, hours and
// minutes below; the long form leads with the remaining-time caption.
#include <string>

namespace events {

std::string ShortRestTime(int seconds);
std::string LongRestTime(int seconds);

}  // namespace events
