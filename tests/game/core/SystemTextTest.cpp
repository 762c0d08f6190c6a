/*
 * Tests how system texts are parsed from JSON, picked by language, split and filled with values,
 * first on small hand-made entries and then on the shipped table. Parsing fills a table, a select
 * function picks one language's text or its fallback, and TextReplace or CountReplace then puts
 * the values in. The current language, the loaded table and the recent log lines are static state
 * shared between tests. A test therefore sets the language itself before a lookup that depends on
 * it, and loads the table before reading from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/LabelFile.h"

using STM = SystemTextManager;

namespace {

// Sets only the two languages that the fallbacks lead to and leaves the other members absent. The
// "title " prefix makes a lookup that confuses title and text fail.
STM::SystemLanguage Entry(const std::string& en, const std::string& ja) {
    STM::SystemLanguage e;
    e.en = STM::SystemText{"title " + en, en};
    e.ja = STM::SystemText{"title " + ja, ja};
    return e;
}

struct SuffixCase {
    // The underscore is part of the suffix: "_de" picks German, while "de" is unknown and reads
    // Japanese.
    const char* suffix;
    const char* expected;
};

class SuffixPickTest : public ::testing::TestWithParam<SuffixCase> {};

// Two fallbacks are told apart here. A known suffix whose member is absent, such as "_fr", gives
// English; an unknown or empty suffix gives Japanese, even though English is present.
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
    // The automatic lookups take no language argument, so changing this value is enough to make
    // the same entry read differently on the next call.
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
    // Tabs stand at the start, middle and end to show that removal is not just trimming:
    // "a\tb\nc\t" becomes "ab\nc".
    e.ja = STM::SystemText{"\tTi\ttle\t", "a\tb\nc\t"};
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(e, "_ja"), "ab\nc");
    EXPECT_EQ(STM::GetSystemTitleLanguageSelect(e, "_ja"), "Title");
}

TEST(SystemText, MissingEntryGivesEmptyText) {
    // No member is set, so the fallback finds nothing either, and the lookup gives an empty string
    // instead of failing.
    STM::SystemLanguage none;
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(none, "_en"), "");
    EXPECT_EQ(STM::GetSystemTitleLanguageSelect(none, "_ja"), "");
}

struct ReplaceCase {
    const char* text;
    const char* target;
    // Used in order, one for each replacement. Values beyond the last occurrence are ignored, and
    // occurrences beyond the last value stay in the text.
    std::vector<std::string> values;
    const char* expected;
};

class TextReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(TextReplaceTest, Replaces) {
    const ReplaceCase& c = GetParam();
    // Each step replaces the first target in the text as it then stands. With "<[num]>" and "x",
    // "[num] [num]" becomes "<[num]> [num]" and then "<x> [num]": the second value goes into the
    // first one, and the last placeholder is left. An empty target changes nothing.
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
    // Each of these characters takes three bytes in UTF-8, 41994 bytes together, so the text stays
    // whole only if the limit counts characters and not bytes.
    for (int i = 0; i < 13998; ++i) shortText += "あ";
    // Offers a place to split, which must not be used while the text is below the limit.
    shortText += "\n";
    auto [a, b] = STM::SplitPrivacyPolicy(shortText);
    EXPECT_EQ(a, shortText);
    EXPECT_EQ(b, "");

    // Exactly 14000 characters split at the last line break within them.
    std::string text = std::string(100, 'x') + "\n" + std::string(13000, 'y') + "\n" + std::string(898, 'z');
    ASSERT_EQ(text.size(), 14000u);
    auto [first, second] = STM::SplitPrivacyPolicy(text);
    EXPECT_EQ(first, std::string(100, 'x') + "\n" + std::string(13000, 'y'));
    // The line break opens the second part instead of being dropped, so joining the two parts
    // gives the original text back.
    EXPECT_EQ(second, "\n" + std::string(898, 'z'));
    EXPECT_EQ(first + second, text);

    // A line break after the limit does not count.
    std::string late = std::string(14500, 'q') + "\nend";
    auto [l1, l2] = STM::SplitPrivacyPolicy(late);
    EXPECT_EQ(l1, std::string(14000, 'q'));  // no break within: cut at the limit
    EXPECT_EQ(l1 + l2, late);
}

TEST(SystemText, MalformedTableLeavesTheLoadedOneInPlace) {
    // Quiet mode does not stop the log from recording: the Contains check at the end of this test
    // still finds its message.
    engine::Log::SetQuiet(true);
    STM::SystemTextJson table;
    // One entry is enough for a successful parse. Entries that are absent are logged, as the last
    // check shows, and do not make the call fail.
    ASSERT_TRUE(STM::ParseSystemText(R"({"etc": {"connecting": {"en": {"title": "", "text": "Connecting"}}}})", table));
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.connecting, "_en"), "Connecting");
    // Both ways to fail are tried on the filled table: JSON that breaks off, and valid JSON whose
    // root is an array instead of an object. Neither may touch what was loaded before.
    EXPECT_FALSE(STM::ParseSystemText("{\"etc\": ", table));
    EXPECT_FALSE(STM::ParseSystemText("[]", table));
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.connecting, "_en"), "Connecting");
    EXPECT_TRUE(engine::Log::Contains("SystemText: missing entry etc.appName"));
}

TEST(SystemText, WrongTypesInTheTableReadAsMissing) {
    engine::Log::SetQuiet(true);
    STM::SystemTextJson table;
    // Three wrong types at three levels: a number as title reads as an empty title, a string in
    // place of ja reads as an absent member, and a number in place of timeout reads as an entry
    // without members. The parse still succeeds, and the sound text beside them is kept.
    ASSERT_TRUE(STM::ParseSystemText(
        R"({"etc": {"connecting": {"en": {"title": 5, "text": "ok"}, "ja": "not an object"}, "timeout": 3}})", table));
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.connecting, "_ja"), "ok");  // falls back to English
    EXPECT_EQ(STM::GetSystemTitleLanguageSelect(table.etc.connecting, "_en"), "");
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.etc.timeout, "_en"), "");
}

// The shipped table: every section, entry and language member is present.
TEST(SystemTextResource, ShippedTableIsComplete) {
    // Other tests parse incomplete tables and log missing entries too, so old lines have to go
    // before the load for the check below to speak of this table alone.
    engine::Log::ClearRecent();
    ASSERT_TRUE(STM::InitSystemText());
    EXPECT_FALSE(engine::Log::Contains("SystemText: missing"));
    auto& t = STM::systemTextJson;
    // Holds pointers into the static table, so the entries are not copied and the table must not
    // be reloaded while the list is in use.
    std::vector<std::pair<const char*, STM::SystemLanguage*>> all;
    for (auto& e : t.help.Entries()) all.push_back(e);
    for (auto& e : t.faq.Entries()) all.push_back(e);
    for (auto& e : t.eventfaq.Entries()) all.push_back(e);
    for (auto& e : t.etc.Entries()) all.push_back(e);
    for (auto& e : t.adv.Entries()) all.push_back(e);
    // The counts follow the order of the loops above: help, faq, eventfaq, etc and adv, 190
    // entries together. Adding an entry to a section means raising its number here.
    EXPECT_EQ(all.size(), 15u + 14u + 5u + 139u + 17u);
    for (auto& [name, e] : all) {
        for (auto* m : {&e->en, &e->fr, &e->de, &e->pt, &e->es, &e->ru, &e->id, &e->ko, &e->ar, &e->it, &e->ja})
            EXPECT_TRUE(m->has_value()) << name;
        // The entry named "dummy" needs all its members but may have blank texts.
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
    // The lookup falls back to English for an absent member, whose placeholders would satisfy this
    // check. That all languages are present is established by ShippedTableIsComplete.
    for (const char* suffix : {"_de", "_fr", "_en", "_pt", "_es", "_ru", "_id", "_ko", "_ar", "_it", "_ja"})
        for (auto& [entry, holders] : cases)
            for (auto& h : holders)
                EXPECT_NE(STM::GetSystemTextLanguageSelect(*entry, suffix).find(h), std::string::npos)
                    << suffix << " " << h << " in " << STM::GetSystemTextLanguageSelect(*entry, suffix);
}

}  // namespace

// --- the captions of our screens ------------------------------------------------------

namespace {

TEST(SystemTextLabels, GroupsAndEntriesAreReadNotesSkipped) {
    engine::Log::SetQuiet(true);
    STM::SystemTextJson table;
    ASSERT_TRUE(STM::ParseSystemText(
        R"({"labels": {"_comment": "x", "Home": {"Back": {"en": {"title": "", "text": "Back"}, "ko": {"title": "", "text": "뒤로"}},
            "Size": 3}, "Notes": "y"}})",
        table));
    // Of the three keys under labels, only "Home" holds an object. "_comment" and "Notes" hold
    // strings and are skipped, and so is the number "Size" inside the group, which leaves "Back"
    // as its one caption.
    ASSERT_EQ(table.labels.size(), 1u);
    ASSERT_EQ(table.labels.at("Home").size(), 1u);
    EXPECT_EQ(STM::GetSystemTextLanguageSelect(table.labels.at("Home").at("Back"), "_ko"), "뒤로");
    // The first parse logs missing sections as well, so the log is emptied to tie the message
    // below to the second parse.
    engine::Log::ClearRecent();
    // A successful parse replaces the labels of the table passed in: "Home" from the first parse
    // must be gone, not merged with the new content.
    ASSERT_TRUE(STM::ParseSystemText(R"({"etc": {}})", table));
    EXPECT_TRUE(table.labels.empty());
    EXPECT_TRUE(engine::Log::Contains("SystemText: missing section labels"));
}

// Returns the bracketed parts with their brackets, sorted. Repeats are kept, so a placeholder used
// twice in English has to appear twice in a translation as well.
std::vector<std::string> PlaceholdersOf(const std::string& text) {
    std::vector<std::string> out;
    // The search goes on just after the opening bracket, and a bracket that is never closed adds
    // nothing to the list.
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
        if (size_t end = text.find(']', at); end != std::string::npos) out.push_back(text.substr(at, end - at + 1));
    // Word order differs between languages. Sorting makes "[hours] [minutes]" and "[minutes]
    // [hours]" compare as equal.
    std::sort(out.begin(), out.end());
    return out;
}

// The staff tools' groups too: our staff read their tools in their own language.
TEST(SystemTextLabels, EveryCaptionIsInAllElevenLanguagesWithItsPlaceholders) {
    ASSERT_TRUE(STM::InitSystemText());
    const auto& labels = STM::systemTextJson.labels;
    // The loop further down visits just the groups it finds, so a group that is absent altogether
    // has to be noticed here.
    for (const char* group :
         {"Home", "Menu", "Dialog", "Title", "StoryMenu", "Shop", "Event", "Room", "StaffTool", "Authoring", "DevTool"})
        EXPECT_TRUE(labels.count(group)) << group;
    size_t captions = 0;
    for (const auto& [group, entries] : labels) {
        for (const auto& [key, e] : entries) {
            ++captions;
            // Must be an ASSERT, as the next line dereferences the optional. The same holds for
            // the check on each other language below.
            ASSERT_TRUE(e.en) << group << "." << key;
            const auto holders = PlaceholdersOf(e.en->text);
            for (const auto* m : {&e.fr, &e.de, &e.pt, &e.es, &e.ru, &e.id, &e.ko, &e.ar, &e.it, &e.ja}) {
                ASSERT_TRUE(m->has_value()) << group << "." << key;
                EXPECT_FALSE((*m)->text.empty()) << group << "." << key;
                EXPECT_EQ(PlaceholdersOf((*m)->text), holders) << group << "." << key << ": " << (*m)->text;
            }
        }
    }
    // A lower bound that fails if the loops ran over a nearly empty table, where the checks inside
    // them would have had little to test.
    EXPECT_GT(captions, 500u);
    // A few captions as a player reads them.
    auto text = [&](const char* group, const char* key, const char* lang) {
        // The at() calls throw for an unknown group or key, so a renamed caption fails the test
        // instead of comparing an empty text.
        return STM::GetSystemTextLanguageSelect(labels.at(group).at(key), lang);
    };
    EXPECT_EQ(text("Home", "Menu", "_ko"), "메뉴");
    EXPECT_EQ(text("Home", "Menu", "_ja"), "メニュー");
    EXPECT_EQ(text("Dialog", "Yes", "_ko"), "예");
    EXPECT_EQ(text("Dialog", "Yes", "_en"), "YES");
}

struct PluralCase {
    const char* suffix;
    long long n;
    // The name of the plural form, the same word that stands before the colon in a choice such as
    // "{one:gem|other:gems}".
    const char* cls;
};

class PluralClassTest : public ::testing::TestWithParam<PluralCase> {};

// The form does not follow from "is it 1" alone. French counts 0 as "one"; Russian takes 21 as
// "one" but 11 and 12 as "many"; Arabic has separate forms for 0 and 2. Japanese, Korean and the
// empty suffix give "other" even for 1.
TEST_P(PluralClassTest, AsAPersonCountsInThatLanguage) {
    EXPECT_EQ(STM::PluralClass(GetParam().suffix, GetParam().n), GetParam().cls)
        << GetParam().suffix << " " << GetParam().n;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PluralClassTest,
    ::testing::Values(PluralCase{"_en", 1, "one"}, PluralCase{"_en", 0, "other"}, PluralCase{"_en", 2, "other"},
                      PluralCase{"_de", 1, "one"}, PluralCase{"_fr", 0, "one"}, PluralCase{"_fr", 2, "other"},
                      PluralCase{"_pt", 1, "one"}, PluralCase{"_ru", 1, "one"}, PluralCase{"_ru", 21, "one"},
                      PluralCase{"_ru", 11, "many"}, PluralCase{"_ru", 3, "few"}, PluralCase{"_ru", 12, "many"},
                      PluralCase{"_ru", 5, "many"}, PluralCase{"_ar", 0, "zero"}, PluralCase{"_ar", 2, "two"},
                      PluralCase{"_ar", 7, "few"}, PluralCase{"_ar", 11, "many"}, PluralCase{"_ar", 100, "other"},
                      PluralCase{"_ja", 1, "other"}, PluralCase{"_ko", 1, "other"}, PluralCase{"", 1, "other"}));

struct CountCase {
    int language;
    const char* text;
    long long n;
    const char* expected;
};

class CountReplaceTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountReplaceTest, TheWordAfterTheCountAgreesWithIt) {
    // CountReplace takes no language argument and reads the plural rule from this setting, so it
    // has to be set before the call.
    Config::languageType = GetParam().language;
    // In Russian, 22 is "few", so "[num] {one:час|few:часа|many:часов}" becomes "22 часа". For 5
    // the form is "many"; a text that offers just one and other then uses other. A choice without
    // its closing brace is left as written, though the number before it is still filled in.
    EXPECT_EQ(STM::CountReplace(GetParam().text, "[num]", GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CountReplaceTest,
    ::testing::Values(CountCase{Config::English, "Use [num] {one:gem|other:gems}?", 1, "Use 1 gem?"},
                      CountCase{Config::English, "Use [num] {one:gem|other:gems}?", 2, "Use 2 gems?"},
                      CountCase{Config::English, "Use [num] {one:gem|other:gems}?", 0, "Use 0 gems?"},
                      CountCase{Config::Russian, "[num] {one:час|few:часа|many:часов}", 22, "22 часа"},
                      CountCase{Config::Russian, "[num] {one:час|few:часа|many:часов}", 11, "11 часов"},
                      // a class the text does not spell takes "other"; no choice leaves the text as it is
                      CountCase{Config::Russian, "[num] {one:x|other:y}", 5, "5 y"},
                      CountCase{Config::Japanese, "ジェム[num]個", 1, "ジェム1個"},
                      CountCase{Config::English, "no count here", 3, "no count here"},
                      CountCase{Config::English, "[num] {one:gem", 1, "1 {one:gem"}));

// The counted texts of the table read without a choice left over, in every language and count.
TEST(SystemTextResource, CountedTextsReadWithoutBraces) {
    ASSERT_TRUE(STM::InitSystemText());
    auto& etc = STM::systemTextJson.etc;
    const std::vector<std::pair<STM::SystemLanguage*, std::vector<std::string>>> cases = {
        {&etc.youHaveUsedGemsToReplenish, {"[num]"}},
        {&etc.youCanTakeOverAgainAfterHoursSinceTheLastTakeover, {"[num]"}},
        {&etc.toParticipateTheEventYouWillNeedGems, {"[num]"}},
        {&etc.hoursAvailableDaysHours, {"[days]", "[hours]"}},
        {&etc.remainingHoursDaysHours, {"[days]", "[hours]"}},
        {&etc.hoursAvailableDaysHoursMinute, {"[days]", "[hours]", "[minutes]"}},
        {&etc.remainingHoursDaysHoursMinute, {"[days]", "[hours]", "[minutes]"}},
    };
    // Counts through the languages as integers, so the values from German to Italian must stay
    // consecutive, and a language added outside that range would not be tested.
    for (int lang = Config::German; lang <= Config::Italian; ++lang) {
        Config::languageType = lang;
        // The counts are spread over the plural forms: in Russian 1, 2 and 5 give "one", "few" and
        // "many", and 21 gives "one" again although it is not 1.
        for (long long n : {0, 1, 2, 5, 21})
            for (auto& [entry, holders] : cases) {
                std::string text = STM::GetSystemTextAutoLanguageSelect(*entry);
                // Each call fills one placeholder and settles the choice that belongs to it, so
                // the result is passed on until every placeholder has had its turn.
                for (const auto& h : holders) text = STM::CountReplace(text, h, n);
                // A leftover brace means an unsettled choice, and a leftover bracket means a
                // placeholder missing from the list above or misspelled in that language.
                EXPECT_EQ(text.find_first_of("{}[]"), std::string::npos) << lang << " " << n << ": " << text;
            }
    }
    Config::languageType = Config::English;
    // After this call "[hours]" and its own choice are still in the text, so days and hours can
    // take different counts and each noun agrees with its own number.
    std::string one = STM::CountReplace(STM::GetSystemTextAutoLanguageSelect(etc.remainingHoursDaysHours), "[days]", 1);
    EXPECT_EQ(STM::CountReplace(one, "[hours]", 1), "1 day 1 hour left");
    EXPECT_EQ(STM::CountReplace(STM::GetSystemTextAutoLanguageSelect(etc.youHaveUsedGemsToReplenish), "[num]", 1),
              "Use 1 gem to refill?");
}

// The counts of the table as a person writes them: English, and Russian with its three forms.
struct TableCount {
    int language;
    // A pointer to member names the entry without reading it; the text is looked up in the loop,
    // after the language of the row has been set.
    STM::SystemLanguage STM::SystemTextItem_ETC::*entry;
    long long n;
    const char* expected;
};

TEST(SystemTextResource, CountsOfTheTableAgreeWithTheirNoun) {
    ASSERT_TRUE(STM::InitSystemText());
    using E = STM::SystemTextItem_ETC;
    const TableCount cases[] = {
        {Config::English, &E::youHaveUsedGemsToReplenish, 1, "Use 1 gem to refill?"},
        {Config::English, &E::youHaveUsedGemsToReplenish, 3, "Use 3 gems to refill?"},
        {Config::English, &E::toParticipateTheEventYouWillNeedGems, 1, "You need 1 gem to join the event."},
        {Config::English, &E::toParticipateTheEventYouWillNeedGems, 10, "You need 10 gems to join the event."},
        {Config::English, &E::youCanTakeOverAgainAfterHoursSinceTheLastTakeover, 1,
         "You can transfer again in 1 hour."},
        {Config::English, &E::youCanTakeOverAgainAfterHoursSinceTheLastTakeover, 24,
         "You can transfer again in 24 hours."},
        {Config::Russian, &E::youHaveUsedGemsToReplenish, 1, "Потратить 1 самоцвет на восстановление?"},
        {Config::Russian, &E::youHaveUsedGemsToReplenish, 3, "Потратить 3 самоцвета на восстановление?"},
        {Config::Russian, &E::youHaveUsedGemsToReplenish, 5, "Потратить 5 самоцветов на восстановление?"},
        {Config::Russian, &E::toParticipateTheEventYouWillNeedGems, 21, "Для участия нужно 21 самоцвет."},
        {Config::Russian, &E::toParticipateTheEventYouWillNeedGems, 11, "Для участия нужно 11 самоцветов."},
        {Config::Russian, &E::toParticipateTheEventYouWillNeedGems, 22, "Для участия нужно 22 самоцвета."},
    };
    for (const TableCount& c : cases) {
        // Has to come before both calls below: the first picks the text by this language and the
        // second picks the plural form by it.
        Config::languageType = c.language;
        const std::string text = STM::GetSystemTextAutoLanguageSelect(STM::systemTextJson.etc.*c.entry);
        EXPECT_EQ(STM::CountReplace(text, "[num]", c.n), c.expected);
    }
    // The setting outlives the test, so English is put back for whatever runs next in the same
    // process.
    Config::languageType = Config::English;
}

}  // namespace

namespace {

// Each lookup reads the language of the moment; the start-up's table is read on first use.
TEST(SystemTextLabels, ACaptionFollowsTheLanguageAndAMissingOneShowsItsKey) {
    engine::Log::SetQuiet(true);
    // Empties the table that earlier tests may have loaded, so the first LabelFrom call has to
    // load it by itself.
    STM::systemTextJson = {};
    Config::languageType = Config::Korean;
    EXPECT_EQ(screens::LabelFrom("Menu", "MenuConfig"), "설정");
    // Just the setting changes between the lookups. A caption that was remembered from the Korean
    // call would fail here.
    Config::languageType = Config::Japanese;
    EXPECT_EQ(screens::LabelFrom("Menu", "MenuConfig"), "設定");
    Config::languageType = Config::Italian;
    EXPECT_EQ(screens::LabelFrom("Menu", "MenuConfig"), "Impostazioni");
    engine::Log::ClearRecent();
    // An unknown caption shows its key in place of an empty text, and the key is also logged, so
    // the gap can be seen both on screen and in the log.
    EXPECT_EQ(screens::LabelFrom("Menu", "NoSuchCaption"), "NoSuchCaption");
    EXPECT_TRUE(engine::Log::Contains("NoSuchCaption"));
    Config::languageType = Config::English;
}

}  // namespace
