#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"

using STM = SystemTextManager;

namespace {

STM::SystemLanguage Entry(const std::string& en, const std::string& ja) {
    STM::SystemLanguage e;
    e.en = STM::SystemText{"title " + en, en};
    e.ja = STM::SystemText{"title " + ja, ja};
    return e;
}

struct SuffixCase {
    const char* suffix;
    const char* expected;
};

class SuffixPickTest : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(SuffixPickTest, PicksTheMemberOrJapanese) {
    STM::SystemLanguage e = Entry("en", "ja");
    e.de = STM::SystemText{"", "de"};
    e.ko = STM::SystemText{"", "ko"};
    e.ar = STM::SystemText{"", "ar"};
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(e, GetParam().suffix), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Suffixes, SuffixPickTest,
                         ::testing::Values(SuffixCase{"_de", "de"}, SuffixCase{"_ko", "ko"}, SuffixCase{"_ar", "ar"},
                                           SuffixCase{"_en", "en"}, SuffixCase{"_ja", "ja"}, SuffixCase{"", "ja"},
                                           SuffixCase{"_xx", "ja"}, SuffixCase{"de", "ja"},
                                           // members missing from the table fall back to English
                                           SuffixCase{"_fr", "en"}, SuffixCase{"_it", "en"}));

TEST(SystemText, AutoLanguageFollowsConfig) {
    STM::SystemLanguage e = Entry("Hello", "こんにちは");
    Config::languageType = Config::English;
    EXPECT_EQ(STM::GetSystemTextAutoLanguageSelect(e), "Hello");
    EXPECT_EQ(STM::GetSystemTitleAutoLanguageSelect(e), "title Hello");
    Config::languageType = Config::Japanese;
    EXPECT_EQ(STM::GetSystemTextAutoLanguageSelect(e), "こんにちは");
    Config::languageType = 11;  // outside the table: the empty suffix reads Japanese
    EXPECT_EQ(STM::GetSystemTextAutoLanguageSelect(e), "こんにちは");
}

TEST(SystemText, TabsGoLineBreaksStay) {
    STM::SystemLanguage e;
    e.ja = STM::SystemText{"\tTi\ttle\t", "a\tb\nc\t"};
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(e, "_ja"), "ab\nc");
    EXPECT_EQ(STM::GetSystemTitleLanguageSelect(e, "_ja"), "Title");
}

TEST(SystemText, MissingEntryGivesEmptyText) {
    STM::SystemLanguage none;
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(none, "_en"), "");
    EXPECT_EQ(STM::GetSystemTitleLanguageSelect(none, "_ja"), "");
}

struct ReplaceCase {
    const char* text;
    const char* target;
    std::vector<std::string> values;
    const char* expected;
};

class TextReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(TextReplaceTest, Replaces) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(STM::TextReplace(c.text, c.target, c.values), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Placeholders, TextReplaceTest,
                         ::testing::Values(ReplaceCase{"[num] of [num]", "[num]", {"3"}, "3 of [num]"},
                                           ReplaceCase{"[num] of [num]", "[num]", {"3", "5"}, "3 of 5"},
                                           ReplaceCase{"[num] of [num]", "[num]", {}, "[num] of [num]"},
                                           ReplaceCase{"[num]", "[num]", {"1", "2", "3"}, "1"},
                                           ReplaceCase{"[hours]h[minutes]m", "[hours]", {"02"}, "02h[minutes]m"},
                                           // a value holding the target is found again by the next step
                                           ReplaceCase{"[num] [num]", "[num]", {"<[num]>", "x"}, "<x> [num]"},
                                           ReplaceCase{"abc", "", {"x"}, "abc"},
                                           ReplaceCase{"あと[num]個", "[num]", {"12"}, "あと12個"}));

TEST(SystemText, PrivacyPolicySplitsAtTheLimit) {
    // 13999 characters (multi-byte) stay whole.
    std::string shortText;
    for (int i = 0; i < 13998; ++i) shortText += "あ";
    shortText += "\n";
    auto [a, b] = STM::SplitPrivacyPolicy(shortText);
    EXPECT_EQ(a, shortText);
    EXPECT_EQ(b, "");

    // Exactly 14000 characters split at the last line break within them.
    std::string text = std::string(100, 'x') + "\n" + std::string(13000, 'y') + "\n" + std::string(898, 'z');
    ASSERT_EQ(text.size(), 14000u);
    auto [first, second] = STM::SplitPrivacyPolicy(text);
    EXPECT_EQ(first, std::string(100, 'x') + "\n" + std::string(13000, 'y'));
    EXPECT_EQ(second, "\n" + std::string(898, 'z'));
    EXPECT_EQ(first + second, text);

    // A line break after the limit does not count.
    std::string late = std::string(14500, 'q') + "\nend";
    auto [l1, l2] = STM::SplitPrivacyPolicy(late);
    EXPECT_EQ(l1, std::string(14000, 'q'));  // no break within: cut at the limit
    EXPECT_EQ(l1 + l2, late);
}

TEST(SystemText, MalformedTableLeavesTheLoadedOneInPlace) {
    engine::Log::SetQuiet(true);
    STM::SystemTextJson table;
    ASSERT_TRUE(STM::ParseSystemText(R"({"etc": {"connecting": {"en": {"title": "", "text": "Connecting"}}}})", table));
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.connecting, "_en"), "Connecting");
    EXPECT_FALSE(STM::ParseSystemText("{\"etc\": ", table));
    EXPECT_FALSE(STM::ParseSystemText("[]", table));
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.connecting, "_en"), "Connecting");
    EXPECT_TRUE(engine::Log::Contains("SystemText: missing entry etc.appName"));
}

TEST(SystemText, WrongTypesInTheTableReadAsMissing) {
    engine::Log::SetQuiet(true);
    STM::SystemTextJson table;
    ASSERT_TRUE(STM::ParseSystemText(
        R"({"etc": {"connecting": {"en": {"title": 5, "text": "ok"}, "ja": "not an object"}, "timeout": 3}})", table));
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.connecting, "_ja"), "ok");  // falls back to English
    EXPECT_EQ(STM::GetSystemTitleLanguageSelect(table.etc.connecting, "_en"), "");
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.timeout, "_en"), "");
}

// The shipped table: every section, entry and language member is present.
TEST(SystemTextResource, ShippedTableIsComplete) {
    engine::Log::ClearRecent();
    ASSERT_TRUE(STM::InitSystemText());
    EXPECT_FALSE(engine::Log::Contains("SystemText: missing"));
    auto& t = STM::systemTextJson;
    std::vector<std::pair<const char*, STM::SystemLanguage*>> all;
    for (auto& e : t.help.Entries()) all.push_back(e);
    for (auto& e : t.faq.Entries()) all.push_back(e);
    for (auto& e : t.eventfaq.Entries()) all.push_back(e);
    for (auto& e : t.etc.Entries()) all.push_back(e);
    for (auto& e : t.adv.Entries()) all.push_back(e);
    EXPECT_EQ(all.size(), 15u + 14u + 5u + 139u + 17u);
    for (auto& [name, e] : all) {
        for (auto* m : {&e->en, &e->fr, &e->de, &e->pt, &e->es, &e->ru, &e->id, &e->ko, &e->ar, &e->it, &e->ja})
            EXPECT_TRUE(m->has_value()) << name;
        if (std::string(name) != "dummy") {
            EXPECT_FALSE(e->ja->text.empty()) << name;
            EXPECT_FALSE(e->en->text.empty()) << name;
        }
    }
}

struct PlaceholderCase {
    const char* entry;
    std::vector<std::string> placeholders;
};

// Texts that callers fill must carry their placeholders in every language.
TEST(SystemTextResource, PlaceholdersInEveryLanguage) {
    ASSERT_TRUE(STM::InitSystemText());
    auto& etc = STM::systemTextJson.etc;
    const std::vector<std::pair<STM::SystemLanguage*, std::vector<std::string>>> cases = {
        {&etc.hourMinutesSimple, {"[hours]", "[minutes]"}},
        {&etc.timeText, {"[hours]", "[minutes]"}},
        {&etc.ballonTimeText, {"[hours]", "[minutes]"}},
        {&etc.possessionDiamond, {"[num]"}},
        {&etc.youHaveUsedGemsToReplenish, {"[num]"}},
        {&etc.theAffectionIncreased, {"[num]"}},
        {&etc.yourTrustIncreasedBy, {"[num]"}},
        {&etc.yourScoreIncreased, {"[num]"}},
        {&etc.youCanTakeOverAgainAfterHoursSinceTheLastTakeover, {"[num]"}},
        {&etc.DialogSelectSeason, {"[language]"}},
    };
    for (const char* suffix : {"_de", "_fr", "_en", "_pt", "_es", "_ru", "_id", "_ko", "_ar", "_it", "_ja"})
        for (auto& [entry, holders] : cases)
            for (auto& h : holders)
                EXPECT_NE(STM::GetSystemTextLanguageSelect(*entry, suffix).find(h), std::string::npos)
                    << suffix << " " << h << " in " << STM::GetSystemTextLanguageSelect(*entry, suffix);
}

}  // namespace
