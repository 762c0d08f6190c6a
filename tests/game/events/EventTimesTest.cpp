// The hub's remaining times switch from hours and minutes to days and hours
// above 86399 seconds.
#include <gtest/gtest.h>

#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/events/EventTimes.h"

namespace {

TEST(EventTimesTest, ShortAndLongForms) {
    ASSERT_TRUE(SystemTextManager::InitSystemText());
    Config::SetLanguageType(Config::English);
    EXPECT_EQ(events::ShortRestTime(86399), "23h 59m");
    EXPECT_EQ(events::ShortRestTime(86400), "1d 0h");
    EXPECT_EQ(events::ShortRestTime(3 * 86400 + 7 * 3600 + 59), "3d 7h");
    EXPECT_EQ(events::ShortRestTime(0), "0h 0m");
    EXPECT_EQ(events::LongRestTime(3661), "Time left 1h 1m");
}

}  // namespace
