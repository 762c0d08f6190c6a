// Read marks answer as the map of keys they replace: every key marked reads
// back marked, no other key does, whatever its form.
#include "game/core/ReadMarks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Plain number suffixes are mixed with near-numbers such as "0_007", "0_+4" and "0_1e3", and with
// keys lacking a number. No key is repeated, so the sizes can be compared directly.
const char* const kKeys[] = {"0_0",          "0_1",       "0_12",  "7_3",  "-1_*up3", "event:a_b_4", "side:x_2",
                             "0_007",        "nounder",   "0_",    "_5",   "0_-3",    "0_4194304",   "0_99999999999",
                             "main:ch_01_0", "-1_target", "0_1e3", "0_+4", "",        "2_ 1"};

TEST(ReadMarksTest, EveryMarkedKeyReadsBackAndNoOtherDoes) {
    ReadMarks marks;
    std::map<std::string, int> expected;
    for (const char* key : kKeys) {
        marks[key] = 1;
        expected[key] = 1;
    }
    marks.insert("0_1");  // twice is once
    EXPECT_EQ(marks.size(), expected.size());
    for (const char* key : kKeys) EXPECT_EQ(marks.count(key), 1u) << key;
    // Keys are told apart by their text, not their numeric value: "0_1" is marked but "0_01" is
    // not, and "side:x_2" does not answer for "side:x_02".
    for (const char* key : {"0_2", "0_01", "7_0", "1_3", "event:a_4", "event:a_b", "side:x_02", "0_4194303", "0"})
        EXPECT_EQ(marks.count(key), 0u) << key;
    EXPECT_EQ(static_cast<int>(marks["0_12"]), 1);
    // Reading an unmarked key must not mark it. std::map would insert "0_13" here, and the
    // conversion below would then differ from expected.
    EXPECT_EQ(static_cast<int>(marks["0_13"]), 0);
    const std::map<std::string, int> back = marks;
    EXPECT_EQ(back, expected);
}

TEST(ReadMarksTest, ConvertsFromAndToTheMapOfKeysAndCompares) {
    const std::map<std::string, int> map{{"0_5", 1}, {"0_40000", 1}, {"3_0", 1}, {"x_07", 1}, {"plain", 1}};
    const ReadMarks marks = map;
    EXPECT_EQ(marks.size(), map.size());
    const std::map<std::string, int> back = marks;
    EXPECT_EQ(back, map);
    ReadMarks same;
    // Marks built by insertion must equal marks built by conversion from the map.
    for (const auto& [key, value] : map) same.insert(key);
    EXPECT_TRUE(same == marks);
    same.insert("0_6");
    EXPECT_FALSE(same == marks);
    // The copy owns its marks: clearing it leaves the source as it was.
    ReadMarks copy = marks;
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.count("0_5"), 0u);
    EXPECT_EQ(marks.count("0_5"), 1u);
}

}  // namespace
