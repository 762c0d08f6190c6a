/*
 * Checks how JSON text becomes typed values and goes back again. Text goes through ParseJson or
 * Json::ParseRecord, while the conversion table and the nested vectors call Json::Read on values
 * that are already parsed. The records in namespace rec have defaults that differ from what the
 * inputs hold, so a field that was read can be told from one left alone. Failure shows as an empty
 * optional or a false return, and for malformed text as a log line too.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using nlohmann::json;

namespace rec {

// The default text "none" shows when an element was created but its "text" key was absent, as with
// the {} element in the answers below.
struct Answer {
    std::optional<int> questionNumber;
    std::string text = "none";
};
VELQ_JSON_FIELDS(Answer, questionNumber, text)

struct History {
    // The defaults -1 and 0.5 are not the zero values, so a reader that reset absent fields to
    // zero would be noticed.
    int id = -1;
    long long stamp = 0;
    float rate = 0.5f;
    double total = 0.0;
    bool enable = false;
    std::string date;
    std::optional<long long> big;
    std::optional<float> opt;
    std::optional<bool> flag;
    // Starts filled, unlike the other optionals, because only then do an absent key (keeps "keep")
    // and an explicit null (clears it) give different results.
    std::optional<std::string> memo = std::string("keep");
    std::vector<int> counts;
    std::vector<Answer> answers;
    std::map<std::string, int> points;
    std::optional<Answer> best;
    Answer last;
};
VELQ_JSON_FIELDS(History, id, stamp, rate, total, enable, date, big, opt, flag, memo, counts, answers, points, best,
                 last)

struct Single {
    // Covers containers inside containers: each map value is itself a list of records.
    std::map<std::string, std::vector<Answer>> byKey;
};
VELQ_JSON_FIELDS(Single, byKey)

}  // namespace rec

namespace {

using namespace engine;

// Only conversions that lose nothing: decimal text to int, "true"/"false"
// text and 0/1 to bool, an integer to its text, a whole double to an integer,
// integers widened and doubles narrowed.
TEST(JsonTest, OnlyConversionsThatLoseNothing) {
    // One JSON text and the result expected for each target type; nullopt means that Read must
    // refuse the conversion. The limits are chosen at the edges: 3e9 is over the int maximum of
    // 2147483647 but fits long long, 9223372036854775808.0 is one past the long long maximum, and
    // 18446744073709551615 fits neither, yet still reads as a double and as its own text. Text
    // converts to int and bool but not to long long or double.
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<long long> asLong;
        std::optional<double> asDouble;
        std::optional<bool> asBool;
        std::optional<std::string> asString;
    } cases[] = {
        {"12", 12, 12, 12.0, std::nullopt, "12"},
        {"0", 0, 0, 0.0, false, "0"},
        {"1", 1, 1, 1.0, true, "1"},
        {"2", 2, 2, 2.0, std::nullopt, "2"},
        {"5.0", 5, 5, 5.0, std::nullopt, std::nullopt},
        {"-3.0", -3, -3, -3.0, std::nullopt, std::nullopt},
        {"1.0", 1, 1, 1.0, true, std::nullopt},
        {"0.0", 0, 0, 0.0, false, std::nullopt},
        {"5.5", std::nullopt, std::nullopt, 5.5, std::nullopt, std::nullopt},
        {"0.5", std::nullopt, std::nullopt, 0.5, std::nullopt, std::nullopt},
        {"1e3", 1000, 1000, 1000.0, std::nullopt, std::nullopt},
        {"3e9", std::nullopt, 3000000000LL, 3e9, std::nullopt, std::nullopt},
        {"1e19", std::nullopt, std::nullopt, 1e19, std::nullopt, std::nullopt},
        {"9223372036854775808.0", std::nullopt, std::nullopt, 9223372036854775808.0, std::nullopt, std::nullopt},
        {"-1", -1, -1, -1.0, std::nullopt, "-1"},
        {"false", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt},
        {"\"5.0\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "5.0"},
        {"\"0\"", 0, std::nullopt, std::nullopt, std::nullopt, "0"},
        {"-7", -7, -7, -7.0, std::nullopt, "-7"},
        {"12.75", std::nullopt, std::nullopt, 12.75, std::nullopt, std::nullopt},
        {"\"12\"", 12, std::nullopt, std::nullopt, std::nullopt, "12"},
        {"\" -34 \"", -34, std::nullopt, std::nullopt, std::nullopt, " -34 "},
        {"\"1.5\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "1.5"},
        {"\"abc\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "abc"},
        {"\"true\"", std::nullopt, std::nullopt, std::nullopt, true, "true"},
        {"\" TRUE \"", std::nullopt, std::nullopt, std::nullopt, true, " TRUE "},
        {"\"False\"", std::nullopt, std::nullopt, std::nullopt, false, "False"},
        {"\"1\"", 1, std::nullopt, std::nullopt, std::nullopt, "1"},
        {"true", std::nullopt, std::nullopt, std::nullopt, true, std::nullopt},
        {"3000000000", std::nullopt, 3000000000LL, 3e9, std::nullopt, "3000000000"},
        {"\"3000000000\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "3000000000"},
        {"18446744073709551615", std::nullopt, std::nullopt, 1.8446744073709552e19, std::nullopt,
         "18446744073709551615"},
        {"[1]", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"{}", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"\"\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        json v = json::parse(c.text);
        // Start values that a refused Read must leave in place. For 5.5 the int read returns false
        // and i has to be -99 still, which the value_or(-99) comparison checks; the string does
        // the same with "unset".
        int i = -99;
        long long l = -99;
        double d = -99;
        bool b = false;
        std::string s = "unset";
        EXPECT_EQ(Json::Read(v, i), c.asInt.has_value());
        EXPECT_EQ(i, c.asInt.value_or(-99));
        EXPECT_EQ(Json::Read(v, l), c.asLong.has_value());
        EXPECT_EQ(l, c.asLong.value_or(-99));
        EXPECT_EQ(Json::Read(v, d), c.asDouble.has_value());
        EXPECT_DOUBLE_EQ(d, c.asDouble.value_or(-99));
        EXPECT_EQ(Json::Read(v, b), c.asBool.has_value());
        // The start value is false, so for a refused text this shows only that b was not turned to
        // true.
        EXPECT_EQ(b, c.asBool.value_or(false));
        EXPECT_EQ(Json::Read(v, s), c.asString.has_value());
        EXPECT_EQ(s, c.asString.value_or("unset"));
    }
}

TEST(JsonTest, RecordReadsAllFieldKinds) {
    // Mixes exact types with convertible ones, such as "12" for an int, "TRUE" for a bool and "2"
    // inside a list of ints, to show that the conversions also apply to fields, elements, map
    // values and nested records.
    auto h = Json::ParseRecord<rec::History>(R"({
        "id": "12", "stamp": 1700000000123, "rate": 1.25, "total": 2.5, "enable": "TRUE",
        "date": "2024-01-02 03:04:05", "big": 5, "opt": 0.1, "flag": "false", "memo": "m",
        "counts": [1, "2", 3], "points": {"a": 1, "b": "2"},
        "answers": [{"questionNumber": 3, "text": "yes"}, {"questionNumber": null}, {}],
        "best": {"text": 7}, "last": {"questionNumber": "4"}})");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->id, 12);
    EXPECT_EQ(h->stamp, 1700000000123LL);
    EXPECT_EQ(h->rate, 1.25f);
    EXPECT_EQ(h->total, 2.5);
    EXPECT_TRUE(h->enable);
    EXPECT_EQ(h->date, "2024-01-02 03:04:05");
    EXPECT_EQ(h->big, 5);
    // 0.1 is parsed as a double and narrowed, which gives the same float as the literal 0.1f, so
    // exact equality holds.
    EXPECT_EQ(h->opt, 0.1f);
    EXPECT_EQ(h->flag, false);
    EXPECT_EQ(h->memo, "m");
    EXPECT_EQ(h->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->points, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // The element {} still counts, so the list keeps three entries and later ones do not move up.
    ASSERT_EQ(h->answers.size(), 3u);
    EXPECT_EQ(h->answers[0].questionNumber, 3);
    EXPECT_EQ(h->answers[0].text, "yes");
    EXPECT_EQ(h->answers[1].questionNumber, std::nullopt);
    EXPECT_EQ(h->answers[2].text, "none");
    ASSERT_TRUE(h->best);
    // An integer becomes its decimal text, here 7 to "7", inside an optional record that had to be
    // created first.
    EXPECT_EQ(h->best->text, "7");
    EXPECT_EQ(h->last.questionNumber, 4);
}

TEST(JsonTest, AbsentAndNullKeepDefaults) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"absent", R"({})"},
        {"null", R"({"id": null, "rate": null, "date": null, "counts": null, "answers": null, "last": null,
                     "points": null, "enable": null})"},
    };
    // Both inputs must leave the same state: for fields that are not optional, null is treated
    // like an absent key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = Json::ParseRecord<rec::History>(c.text);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->id, -1);
        EXPECT_EQ(h->stamp, 0);
        EXPECT_EQ(h->rate, 0.5f);
        EXPECT_FALSE(h->enable);
        EXPECT_EQ(h->date, "");
        EXPECT_TRUE(h->counts.empty());
        EXPECT_TRUE(h->answers.empty());
        EXPECT_TRUE(h->points.empty());
        // A null for a nested record leaves that record's own defaults in place rather than
        // emptying its text.
        EXPECT_EQ(h->last.text, "none");
        EXPECT_EQ(h->memo, "keep");  // absent keeps the default
    }
    // An explicit null clears a nullable field.
    auto h = Json::ParseRecord<rec::History>(R"({"memo": null, "big": null})");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->memo, std::nullopt);
    EXPECT_EQ(h->big, std::nullopt);
}

// A value that does not convert fails the record; no default stands in for it.
TEST(JsonTest, AValueThatDoesNotConvertFailsTheRecord) {
    // Each text has one value that fails, some at the top level and others inside a list, a map or
    // a nested record. The near misses matter most: 5.000001 is not whole, 3e9 is whole but too
    // big for int, and "1" as text is no bool although the number 1 is.
    for (const char* text : {R"({"id": "x"})",
                             R"({"id": "12x"})",
                             R"({"id": 1.5})",
                             R"({"id": 5.000001})",
                             R"({"stamp": 2.5})",
                             R"({"id": 3e9})",
                             R"({"rate": "1.5"})",
                             R"({"enable": 2})",
                             R"({"enable": -1})",
                             R"({"enable": 0.5})",
                             R"({"enable": "1"})",
                             R"({"enable": "maybe"})",
                             R"({"date": {}})",
                             R"({"date": 2.5})",
                             R"({"stamp": "5"})",
                             R"({"counts": 5})",
                             R"({"counts": [1, "x"]})",
                             R"({"answers": [{"text": "a"}, "bad"]})",
                             R"({"last": {"questionNumber": "n"}})",
                             R"({"points": {"a": true}})",
                             R"({"best": 3})"}) {
        SCOPED_TRACE(text);
        // One bad element is enough: with [1, "x"] the caller gets no record at all, not one
        // holding the 1 that did convert.
        EXPECT_FALSE(Json::ParseRecord<rec::History>(text));
    }
}

TEST(JsonTest, NestedVectorsOfRecords) {
    // The outer list mixes a filled list, an empty one, a null and another filled one, so the
    // checks by index below would fail if the null were dropped.
    json j = json::parse(R"([[{"text": "a"}, {"text": 1}], [], null, [{"questionNumber": "2"}]])");
    std::vector<std::vector<rec::Answer>> grid;
    ASSERT_TRUE(Json::Read(j, grid));
    ASSERT_EQ(grid.size(), 4u);
    ASSERT_EQ(grid[0].size(), 2u);
    EXPECT_EQ(grid[0][1].text, "1");
    EXPECT_TRUE(grid[1].empty());
    EXPECT_TRUE(grid[2].empty());  // null: stays default, keeps its index
    EXPECT_EQ(grid[3][0].questionNumber, 2);
    // The string cannot become an inner list, so the whole read fails. The contents of grid are
    // not checked after that.
    EXPECT_FALSE(Json::Read(json::parse(R"([[], "bad"])"), grid));

    auto single = Json::ParseRecord<rec::Single>(R"({"byKey": {"a": [{"text": "t"}], "b": null}})");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->byKey.at("a").at(0).text, "t");
    // A null map value still creates its key with an empty list; at() would throw if the key had
    // been skipped.
    EXPECT_TRUE(single->byKey.at("b").empty());
    // nlohmann's default object keeps its keys sorted, so the text can be compared exactly. The
    // null given for "b" comes back as [], because the record holds an empty list and no trace of
    // the null.
    EXPECT_EQ(json(*single).dump(), R"({"byKey":{"a":[{"questionNumber":null,"text":"t"}],"b":[]}})");
}

TEST(JsonTest, WritesFloatsAsDoublesAndNullsForEmptyOptionals) {
    rec::History h;
    // 0.1f widened to double is about 0.10000000149, not 0.1, so the check below compares with the
    // widened float.
    h.rate = 0.1f;
    // Needed because memo starts as "keep"; without the reset there would be no null to write.
    h.memo.reset();
    h.answers = {{5, "x"}};
    json j = h;
    EXPECT_EQ(j["rate"].get<double>(), static_cast<double>(0.1f));
    EXPECT_TRUE(j["rate"].is_number_float());
    EXPECT_TRUE(j["memo"].is_null());
    EXPECT_EQ(j["answers"][0]["questionNumber"], 5);
    // And back through nlohmann's own get<>.
    auto back = j.get<rec::History>();
    // The widened double narrows back to the same float, so the round trip is exact.
    EXPECT_EQ(back.rate, 0.1f);
    EXPECT_EQ(back.answers[0].text, "x");
    EXPECT_EQ(back.memo, std::nullopt);
}

TEST(JsonTest, MalformedTextLogsAndGivesNothing) {
    Log::SetQuiet(true);
    // Covers empty text, a cut-off object, a trailing comma, a missing comma, a cut-off literal
    // and a byte, 0xff, that cannot occur in UTF-8.
    for (const char* bad : {"", "{", "{\"a\": 1,}", "[1 2]", "nul", "{\"a\": \"\xff\"}"}) {
        SCOPED_TRACE(bad);
        Log::ClearRecent();
        EXPECT_FALSE(ParseJson(bad, "reply of user/status"));
        EXPECT_TRUE(Log::Contains("json: malformed reply of user/status"));
    }
    // Bytes after the value are refused, a NUL among them or in front of them.
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length, so "{}\0"sv has three bytes. As a plain C string it
    // would end at the NUL and look like a valid {}.
    for (std::string_view bad : {"{} x"sv, "{}\0"sv, "{}\0garbage"sv, "{\"text\": \"a\"}\0{\"text\": 1}"sv,
                                 "{\"text\": \"a\0b\"}"sv, "\0{}"sv}) {
        SCOPED_TRACE(std::string(bad));
        Log::ClearRecent();
        EXPECT_FALSE(ParseJson(bad, "reply of user/status"));
        EXPECT_TRUE(Log::Contains("json: malformed reply of user/status"));
        // The record reader must refuse the same bytes. Otherwise "{\"text\": \"a\"}\0{\"text\":
        // 1}" could be accepted for its first object alone.
        EXPECT_FALSE(Json::ParseRecord<rec::Answer>(bad));
    }
    EXPECT_FALSE(Json::ParseRecord<rec::Answer>("[1, 2]"));  // well-formed but not an object
    // Whitespace around the value is allowed, unlike the other extra bytes above.
    EXPECT_TRUE(ParseJson(" {\"a\": [1, 2.5, null]} "));
}

}  // namespace
