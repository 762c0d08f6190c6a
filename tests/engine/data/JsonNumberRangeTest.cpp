// Numbers outside the double range are unreadable input like any other
// malformed text: a clear error, never an exception out of the reader.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace {

struct Entry {
    // Both fields have defaults, so a text without "rate" still forms a valid record; only the bad
    // number can make it fail.
    int id = 0;
    double rate = 0;
};
VELQ_JSON_FIELDS(Entry, id, rate)

}  // namespace

TEST(JsonNumberRangeTest, OutOfRangeNumbersAreReportedAsUnreadable) {
    engine::Log::SetQuiet(true);
    for (const char* text : {R"({"id": 1, "rate": 1e400})", R"({"id": -1e400})", R"([1, 2, 1E+99999])",
                             R"({"list": [{"deep": [[[-2e308]]]}]})"}) {
        SCOPED_TRACE(text);
        engine::Log::ClearRecent();
        std::optional<nlohmann::json> parsed;
        // nlohmann's throwing parse raises out_of_range for a number such as 1e400, so the
        // no-throw check shows the reader turns that into an empty result and a log line.
        EXPECT_NO_THROW(parsed = engine::ParseJson(text, "reply of user/status"));
        EXPECT_FALSE(parsed);
        EXPECT_TRUE(engine::Log::Contains("json: malformed reply of user/status"));
        std::optional<Entry> record;
        EXPECT_NO_THROW(record = engine::Json::ParseRecord<Entry>(text, "reply"));
        EXPECT_FALSE(record);
    }
}

TEST(JsonNumberRangeTest, TheErrorLineNeverQuotesTheInput) {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    // The two texts fail differently, one on overflow after the token was read and one on a
    // cut-off object. The log is not cleared between them, so the single check below covers both
    // messages.
    EXPECT_FALSE(engine::ParseJson(R"({"userToken": "tok-SECRET-1", "x": 1e999})", "reply"));
    EXPECT_FALSE(engine::ParseJson(R"({"userToken": "tok-SECRET-2", )", "reply"));
    EXPECT_FALSE(engine::Log::Contains("SECRET"));
}

TEST(JsonNumberRangeTest, LargestDoublesStillRead) {
    auto record = engine::Json::ParseRecord<Entry>(R"({"id": 7, "rate": 1.7976931348623157e308})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, 7);
    // The value is the largest finite double, so it must pass while 1e400 above fails.
    EXPECT_GT(record->rate, 1e308);
}
