/*
 * Loads the table of translated texts from JSON and hands out single strings in a chosen language.
 * InitSystemText must run first: until it succeeds, systemTextJson is empty and lookups give empty
 * strings or null. A lookup goes from a table entry through Pick, which settles the language, to a
 * copy with its tabs removed. The replace functions work on such copies, so formatting leaves the
 * shared table alone. Config supplies the current language for the Auto lookups and for the plural
 * words in CountReplace.
 */
#include "game/core/SystemTextManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/Config.h"

using engine::Log;
using nlohmann::json;

namespace {

// Tells an absent language from an empty one: a non-object gives nullopt, while an object without
// a string title or text still counts as present, with empty strings, and Pick will not fall back
// past it.
std::optional<SystemTextManager::SystemText> ReadMember(const json& entry, const char* lang) {
    auto it = entry.find(lang);
    if (it == entry.end() || !it->is_object()) return std::nullopt;
    SystemTextManager::SystemText t;
    if (auto title = it->find("title"); title != it->end() && title->is_string()) t.title = *title;
    if (auto text = it->find("text"); text != it->end() && text->is_string()) t.text = *text;
    return t;
}

void ReadMembers(const json& e, SystemTextManager::SystemLanguage& out) {
    out.en = ReadMember(e, "en");
    out.fr = ReadMember(e, "fr");
    out.de = ReadMember(e, "de");
    out.pt = ReadMember(e, "pt");
    out.es = ReadMember(e, "es");
    out.ru = ReadMember(e, "ru");
    out.id = ReadMember(e, "id");
    out.ko = ReadMember(e, "ko");
    out.ar = ReadMember(e, "ar");
    out.it = ReadMember(e, "it");
    out.ja = ReadMember(e, "ja");
}

// A missing entry only logs a warning and is cleared, so one gap does not stop the rest of the
// table from loading.
void ReadEntry(const json& section, const char* sectionName, const char* name, SystemTextManager::SystemLanguage& out) {
    auto it = section.find(name);
    if (it == section.end() || !it->is_object()) {
        Log::Warning(std::string("SystemText: missing entry ") + sectionName + "." + name);
        out = {};
        return;
    }
    ReadMembers(*it, out);
}

// "labels": group -> caption key -> entry; members that are not objects are notes.
void ReadLabels(const json& root,
                std::map<std::string, std::map<std::string, SystemTextManager::SystemLanguage>>& out) {
    auto it = root.find("labels");
    if (it == root.end() || !it->is_object()) {
        Log::Warning("SystemText: missing section labels");
        return;
    }
    for (auto group = it->begin(); group != it->end(); ++group) {
        if (!group->is_object()) continue;
        for (auto entry = group->begin(); entry != group->end(); ++entry)
            if (entry->is_object()) ReadMembers(*entry, out[group.key()][entry.key()]);
    }
}

// Fills a section by the names its Entries() gives; JSON keys that no entry names are ignored.
template <class Section>
void ReadSection(const json& root, const char* sectionName, Section& out) {
    // Used when the section is missing, so each entry is still visited, cleared and warned about.
    // Comparing addresses below tells this object from a section that is present but has no
    // members.
    static const json empty = json::object();
    auto it = root.find(sectionName);
    const json& section = (it != root.end() && it->is_object()) ? *it : empty;
    if (&section == &empty) Log::Warning(std::string("SystemText: missing section ") + sectionName);
    for (auto& [name, entry] : out.Entries()) ReadEntry(section, sectionName, name, *entry);
}

std::string WithoutTabs(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\t'), s.end());
    return s;
}

// Byte offset of the n-th UTF-8 character (or the size when shorter).
size_t ByteOffsetOfChar(const std::string& s, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. In "éa", é takes
        // two bytes, so n = 1 gives offset 2.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == n) return i;
            ++chars;
        }
    }
    return s.size();
}

}  // namespace

bool SystemTextManager::ParseSystemText(const std::string& jsonText, SystemTextJson& out) {
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("SystemText: the table is not a JSON object");
        return false;
    }
    // Built aside and moved in at the end, so a failed parse leaves out untouched. Missing
    // sections or entries do not count as failure.
    SystemTextJson table;
    ReadSection(root, "help", table.help);
    ReadSection(root, "faq", table.faq);
    ReadSection(root, "eventfaq", table.eventfaq);
    ReadSection(root, "etc", table.etc);
    ReadSection(root, "adv", table.adv);
    ReadLabels(root, table.labels);
    // This destroys the old labels, so pointers that Label or Pick returned from the old table
    // must not be kept across a reload.
    out = std::move(table);
    return true;
}

bool SystemTextManager::InitSystemText() {
    auto text = engine::Resources::LoadText("Json/SystemText");
    if (!text) {
        Log::Error("SystemText: Json/SystemText not found");
        return false;
    }
    return ParseSystemText(*text, systemTextJson);
}

const SystemTextManager::SystemLanguage* SystemTextManager::Label(const std::string& group, const std::string& key) {
    auto g = systemTextJson.labels.find(group);
    if (g == systemTextJson.labels.end()) return nullptr;
    auto e = g->second.find(key);
    return e == g->second.end() ? nullptr : &e->second;
}

const SystemTextManager::SystemText* SystemTextManager::Pick(const SystemLanguage& entry, const std::string& suffix) {
    const std::optional<SystemText>* chosen = &entry.ja;
    if (suffix == "_de")
        chosen = &entry.de;
    else if (suffix == "_fr")
        chosen = &entry.fr;
    else if (suffix == "_en")
        chosen = &entry.en;
    else if (suffix == "_pt")
        chosen = &entry.pt;
    else if (suffix == "_es")
        chosen = &entry.es;
    else if (suffix == "_ru")
        chosen = &entry.ru;
    else if (suffix == "_id")
        chosen = &entry.id;
    else if (suffix == "_ko")
        chosen = &entry.ko;
    else if (suffix == "_ar")
        chosen = &entry.ar;
    else if (suffix == "_it")
        chosen = &entry.it;
    // With "_ko" and only ja filled, the first two tests fail and ja is returned. With only fr
    // filled the result is null, as no other language is tried.
    if (*chosen) return &**chosen;
    if (entry.en) return &*entry.en;
    if (entry.ja) return &*entry.ja;
    return nullptr;
}

std::string SystemTextManager::GetSystemTextLanguageSelect(const SystemLanguage& entry, const std::string& lang) {
    const SystemText* t = Pick(entry, lang);
    return t ? WithoutTabs(t->text) : std::string();
}

std::string SystemTextManager::GetSystemTitleLanguageSelect(const SystemLanguage& entry, const std::string& lang) {
    const SystemText* t = Pick(entry, lang);
    return t ? WithoutTabs(t->title) : std::string();
}

std::string SystemTextManager::GetSystemTextAutoLanguageSelect(const SystemLanguage& entry) {
    return GetSystemTextLanguageSelect(entry, Config::GetLanguage());
}

std::string SystemTextManager::GetSystemTitleAutoLanguageSelect(const SystemLanguage& entry) {
    return GetSystemTitleLanguageSelect(entry, Config::GetLanguage());
}

std::string SystemTextManager::TextReplace(std::string text, const std::string& target,
                                           const std::vector<std::string>& strArray) {
    // An empty target would match everywhere; there is nothing to replace.
    if (target.empty()) return text;
    // Each round replaces the first target still left: "x of x" with values 3 and 5 becomes "3 of
    // 5". Spare values are ignored and spare targets stay.
    for (const std::string& value : strArray) {
        size_t at = text.find(target);
        if (at == std::string::npos) break;
        text.replace(at, target.size(), value);
    }
    return text;
}

std::string SystemTextManager::PluralClass(const std::string& suffix, long long n) {
    // The sign is dropped first, so -1 is classed like 1.
    const long long a = n < 0 ? -n : n, mod10 = a % 10, mod100 = a % 100;
    if (suffix == "_en" || suffix == "_de" || suffix == "_it" || suffix == "_es") return a == 1 ? "one" : "other";
    if (suffix == "_fr" || suffix == "_pt") return a <= 1 ? "one" : "other";
    if (suffix == "_ru") {
        // 21 gives one and 22 few, but 11 and 12 fall through to many because of their last two
        // digits.
        if (mod10 == 1 && mod100 != 11) return "one";
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return "few";
        return "many";
    }
    if (suffix == "_ar") {
        if (a <= 2) return a == 0 ? "zero" : a == 1 ? "one" : "two";
        // Judged by the last two digits: 103 is few, 111 is many, while 100 and 102 are other.
        if (mod100 >= 3 && mod100 <= 10) return "few";
        return mod100 >= 11 ? "many" : "other";
    }
    return "other";  // Japanese, Korean and Indonesian do not inflect for number
}

namespace {

// The word of class in "{one:day|other:days}"; "other" when class has none.
std::string WordOf(const std::string& choice, const std::string& cls) {
    std::string other;
    size_t at = 0;
    while (at <= choice.size()) {
        size_t bar = choice.find('|', at);
        if (bar == std::string::npos) bar = choice.size();
        const std::string option = choice.substr(at, bar - at);
        // An option without a colon is skipped. Only the first colon splits, so the word may
        // itself hold one.
        if (size_t colon = option.find(':'); colon != std::string::npos) {
            const std::string name = option.substr(0, colon), word = option.substr(colon + 1);
            if (name == cls) return word;
            if (name == "other") other = word;
        }
        at = bar + 1;
    }
    return other;
}

}  // namespace

// In English, "{n} {one:day|other:days}" with target "{n}" and n = 2 first becomes "2
// {one:day|other:days}", then "2 days".
std::string SystemTextManager::CountReplace(std::string text, const std::string& target, long long n) {
    const size_t at = target.empty() ? std::string::npos : text.find(target);
    if (at == std::string::npos) return text;
    const std::string number = std::to_string(n);
    text.replace(at, target.size(), number);
    // Spaces between the number and the brace are skipped over but stay in the text.
    size_t open = at + number.size();
    while (open < text.size() && text[open] == ' ') ++open;
    if (open >= text.size() || text[open] != '{') return text;
    const size_t close = text.find('}', open);
    if (close == std::string::npos) return text;
    const std::string word = WordOf(text.substr(open + 1, close - open - 1), PluralClass(Config::GetLanguage(), n));
    text.replace(open, close - open + 1, word);
    return text;
}

// Counts characters, not bytes: a text of 13999 is kept whole, one of 14000 already goes on to the
// split.
std::pair<std::string, std::string> SystemTextManager::SplitPrivacyPolicy(const std::string& text) {
    // Shorter than the limit: whole in the first element.
    if (ByteOffsetOfChar(text, kPrivacyPolicySplit - 1) == text.size()) return {text, std::string()};
    // At least 14000 bytes at this point, so limit - 1 below cannot wrap around, and the search
    // back from there finds only breaks within the limit.
    size_t limit = ByteOffsetOfChar(text, kPrivacyPolicySplit);  // end of the first 14000 characters
    size_t at = text.rfind('\n', limit - 1);
    // No line break in the first part: cut at the character limit instead.
    if (at == std::string::npos) at = limit;
    // The line break opens the second part, so the two parts joined give the full text.
    return {text.substr(0, at), text.substr(at)};
}

// The world reset between tests puts these back to their start-up values.
namespace {
// Nothing reads the flag; it exists so that its initializer makes the call at start-up.
[[maybe_unused]] const bool kSystemTextManagerStatics =
    engine::World::KeepStatics("SystemTextManager", SystemTextManager::systemTextJson);
}  // namespace
