// Every system text is written in each of the eleven languages: no member is
// missing and none is a copy of the English one, apart from names, marks,
// numbers, placeholders and the words a language shares with English.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/core/SystemTextManager.h"

using STM = SystemTextManager;

namespace {

// Texts written as in English; languages as suffixes without "_", or "*" for all.
struct SameAsEnglish {
    // Compared with the result of Words, so it is written without placeholders, a trailing number
    // or outer spaces: "Route" also covers "Route 2".
    const char* text;
    // Codes are separated by single spaces, because MayMatchEnglish looks for a code with one
    // space on either side.
    const char* languages;
};
// The comparison is case sensitive, which is why "START" and "Start" have rows of their own with
// different languages.
constexpr SameAsEnglish kSameAsEnglish[] = {
    // Marks and names every language writes so.
    {"OK", "*"},
    {"GET!", "*"},
    {"START", "*"},
    {"SKIP", "*"},
    {"NEXT", "*"},
    {"ON", "*"},
    {"OFF", "*"},
    {"FAQ", "*"},
    {"Ver", "*"},
    {"×", "*"},
    {"Hoshi", "*"},
    {"Sora", "*"},
    {"TAP TO START", "ja"},
    {"PRESS START", "ja"},
    // Words a language has from English or shares with it.
    {"Gacha", "fr de pt es id it"},
    {"Menu", "fr pt id it"},
    {"Album", "fr de id it"},
    {"Quiz", "fr de pt es it"},
    {"Café", "fr de pt"},
    {"Aquarium", "fr de"},
    {"Chat", "de pt es it"},
    {"Extras", "de pt es"},
    {"Download", "de pt"},
    {"Mission", "fr de"},
    {"Missions", "fr"},
    {"Route", "fr de"},
    {"Routes", "fr"},
    {"Notes", "fr"},
    {"Contact", "fr"},
    {"Affection", "fr"},
    {"Techniques", "fr"},
    {"Box", "de"},
    {"Event", "de"},
    {"Events", "de"},
    {"Name", "de"},
    {"News", "de"},
    {"Park", "de"},
    {"Start", "de"},
    {"Skip", "de"},
    {"Story", "de"},
    {"Text", "de"},
    {"Ticket", "de"},
    {"Updates", "de"},
    {"No", "es it"},
    {"Home", "it"},
    {"File", "it"},
    {"Password", "it"},
    {"Scenario", "it"},
    {"Stamina", "id"},
    {"Mini game", "id"},
    {"Log", "id"},
    {"No.", "id"},
};

// The text without its placeholders ("[num]", "{one:..|other:..}") and a trailing number.
std::string Words(const std::string& text) {
    // Builds the result in one pass that drops closed placeholders, then trims digits and spaces
    // from the end and spaces from the front. "[days] {one:day|other:days} left" leaves two spaces
    // and "left", and ends as "left".
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char close = text[i] == '[' ? ']' : text[i] == '{' ? '}' : '\0';
        // An opening bracket or brace without its closing mark gives npos here and is kept as
        // ordinary text.
        const size_t end = close ? text.find(close, i) : std::string::npos;
        if (end != std::string::npos) {
            // Moves to the closing mark; the loop's own increment then steps past it.
            i = end;
            continue;
        }
        out += text[i];
    }
    while (!out.empty() && (std::isdigit(static_cast<unsigned char>(out.back())) || out.back() == ' ')) out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    return out;
}

// Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as letters, so non-Latin
// scripts are seen as words. The sign "×" counts too, and therefore needs its row in
// kSameAsEnglish.
bool HasLetter(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

bool MayMatchEnglish(const std::string& text, const std::string& language) {
    const std::string words = Words(text);
    // Nothing is left to translate: "[num]" and "? ? ?" may look the same in any language.
    if (!HasLetter(words)) return true;
    for (const SameAsEnglish& same : kSameAsEnglish) {
        if (words != same.text) continue;
        // The outer spaces let the first and last code match like the middle ones, and let a code
        // match as a whole word only: " fr de " contains " de ".
        const std::string list = std::string(" ") + same.languages + " ";
        if (list == " * " || list.find(" " + language + " ") != std::string::npos) return true;
    }
    return false;
}

// Ties a language code to a pointer to member, so that one loop can read the same language from
// any entry.
struct Member {
    const char* language;
    std::optional<STM::SystemText> STM::SystemLanguage::*member;
};
// English is left out because the others are compared with it. The order decides the order of the
// reported faults, and the finder's test expects ko before ar.
constexpr Member kOthers[] = {{"fr", &STM::SystemLanguage::fr}, {"de", &STM::SystemLanguage::de},
                              {"pt", &STM::SystemLanguage::pt}, {"es", &STM::SystemLanguage::es},
                              {"ru", &STM::SystemLanguage::ru}, {"id", &STM::SystemLanguage::id},
                              {"ko", &STM::SystemLanguage::ko}, {"ar", &STM::SystemLanguage::ar},
                              {"it", &STM::SystemLanguage::it}, {"ja", &STM::SystemLanguage::ja}};

// "name.ar.text" for each missing or English-copied member of the entry.
void FindFaults(const std::string& name, const STM::SystemLanguage& entry, std::vector<std::string>& faults) {
    // Without English there is nothing to compare with, so the entry gets this single fault and
    // its other languages are not examined.
    if (!entry.en) {
        faults.push_back(name + ".en");
        return;
    }
    for (const Member& m : kOthers) {
        const std::optional<STM::SystemText>& own = entry.*m.member;
        const std::string at = name + "." + m.language;
        if (!own) {
            faults.push_back(at + " missing");
            continue;
        }
        // An empty text is a fault only where the English one has words; entries that are blank in
        // English may be blank everywhere.
        if (!entry.en->text.empty() && own->text.empty()) faults.push_back(at + ".text empty");
        if (!entry.en->title.empty() && own->title.empty()) faults.push_back(at + ".title empty");
        // The fault quotes at most the first 40 bytes of the copied text, while a copied title is
        // quoted whole.
        if (!entry.en->text.empty() && own->text == entry.en->text && !MayMatchEnglish(own->text, m.language))
            faults.push_back(at + ".text \"" + own->text.substr(0, 40) + "\"");
        if (!entry.en->title.empty() && own->title == entry.en->title && !MayMatchEnglish(own->title, m.language))
            faults.push_back(at + ".title \"" + own->title + "\"");
    }
}

// Serves the sections whose Entries() gives names with pointers to entries. The labels are nested
// maps instead, so the test on the table walks those itself.
template <class Section>
void FindSectionFaults(const char* sectionName, Section& section, std::vector<std::string>& faults) {
    for (auto& [name, entry] : section.Entries()) FindFaults(std::string(sectionName) + "." + name, *entry, faults);
}

// Stops after 30 faults to keep the failure message readable; the caller prints the full count
// beside it.
std::string FirstOf(const std::vector<std::string>& faults) {
    std::string out;
    for (size_t i = 0; i < faults.size() && i < 30; ++i) out += "\n  " + faults[i];
    return out;
}

TEST(SystemTextCopies, TheFinderKeepsMarksPlaceholdersAndSharedWordsAndFlagsTheRest) {
    struct Case {
        const char *text, *language;
        bool allowed;
    } cases[] = {{"OK", "ko", true},
                 {"[num]", "ar", true},
                 {"×[num]", "it", true},
                 {"? ? ?", "ru", true},
                 {"Ver [version]", "ja", true},
                 {"Route 2", "de", true},
                 {"Menu", "it", true},
                 {"Menu", "de", false},
                 {"Route 2", "ar", false},
                 {"Connecting...", "it", false},
                 {"Gems owned: [num]", "ar", false},
                 {"[days] {one:day|other:days} left", "it", false}};
    // "Menu" shows that the language matters as well as the word: it is listed for it and not for
    // de.
    for (const Case& c : cases)
        EXPECT_EQ(MayMatchEnglish(c.text, c.language), c.allowed) << c.text << " " << c.language;

    STM::SystemLanguage entry;
    entry.en = STM::SystemText{"Story", "Read on."};
    // All ten languages start out translated, so the faults found below can come only from the two
    // members changed next.
    for (const Member& m : kOthers) entry.*m.member = STM::SystemText{"Histoire", "Lisez."};
    entry.ar = STM::SystemText{"Story", "Read on."};
    entry.ko.reset();
    std::vector<std::string> faults;
    FindFaults("etc.x", entry, faults);
    EXPECT_EQ(faults,
              (std::vector<std::string>{"etc.x.ko missing", "etc.x.ar.text \"Read on.\"", "etc.x.ar.title \"Story\""}));
}

TEST(SystemTextCopies, EveryTextIsWrittenInEachLanguage) {
    ASSERT_TRUE(STM::InitSystemText());
    auto& table = STM::systemTextJson;
    std::vector<std::string> faults;
    FindSectionFaults("help", table.help, faults);
    FindSectionFaults("faq", table.faq, faults);
    FindSectionFaults("eventfaq", table.eventfaq, faults);
    FindSectionFaults("etc", table.etc, faults);
    FindSectionFaults("adv", table.adv, faults);
    for (const auto& [group, entries] : table.labels)
        for (const auto& [key, entry] : entries) FindFaults("labels." + group + "." + key, entry, faults);
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts missing or copied from English:" << FirstOf(faults);
}

}  // namespace
