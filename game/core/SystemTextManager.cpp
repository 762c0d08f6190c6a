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

std::optional<SystemTextManager::SystemText> ReadMember(const json& entry, const char* lang) {
    auto it = entry.find(lang);
    if (it == entry.end() || !it->is_object()) return std::nullopt;
    SystemTextManager::SystemText t;
    if (auto title = it->find("title"); title != it->end() && title->is_string()) t.title = *title;
    if (auto text = it->find("text"); text != it->end() && text->is_string()) t.text = *text;
    return t;
}

void ReadEntry(const json& section, const char* sectionName, const char* name, SystemTextManager::SystemLanguage& out) {
    auto it = section.find(name);
    if (it == section.end() || !it->is_object()) {
        Log::Warning(std::string("SystemText: missing entry ") + sectionName + "." + name);
        out = {};
        return;
    }
    const json& e = *it;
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

template <class Section>
void ReadSection(const json& root, const char* sectionName, Section& out) {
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
    SystemTextJson table;
    ReadSection(root, "help", table.help);
    ReadSection(root, "faq", table.faq);
    ReadSection(root, "eventfaq", table.eventfaq);
    ReadSection(root, "etc", table.etc);
    ReadSection(root, "adv", table.adv);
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
    for (const std::string& value : strArray) {
        size_t at = text.find(target);
        if (at == std::string::npos) break;
        text.replace(at, target.size(), value);
    }
    return text;
}

std::pair<std::string, std::string> SystemTextManager::SplitPrivacyPolicy(const std::string& text) {
    // Shorter than the limit: whole in the first element.
    if (ByteOffsetOfChar(text, kPrivacyPolicySplit - 1) == text.size()) return {text, std::string()};
    size_t limit = ByteOffsetOfChar(text, kPrivacyPolicySplit);  // end of the first 14000 characters
    size_t at = text.rfind('\n', limit - 1);
    // No line break in the first part: cut at the character limit instead.
    if (at == std::string::npos) at = limit;
    return {text.substr(0, at), text.substr(at)};
}

// The world reset between tests puts these back to their start-up values.
namespace {
[[maybe_unused]] const bool kSystemTextManagerStatics =
    engine::World::KeepStatics("SystemTextManager", SystemTextManager::systemTextJson);
}  // namespace
