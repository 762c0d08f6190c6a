/*
 * Finds drawn texts that do not belong to a chosen language. A TextTable takes the system texts of
 * a language suffix plus given data texts, and keeps plain ones as sorted strings and those with
 * placeholders as lists of literal pieces. Holds tries both, then splits the text at a colon or at
 * line breaks and asks itself again for the parts. DataTexts gathers the data side from the
 * server's model, content files and story scripts, and LabelsOutsideTable walks a screen and
 * reports what Holds refuses. The system texts are read when a language is added, so they must be
 * loaded before a table is built.
 */
#include "tests/app/tour/LabelChecks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "tests/app/tour/ScreenChecks.h"

namespace tour {

namespace {

using STM = SystemTextManager;

// A letter of any script the program writes in; digits, marks and symbols are not.
bool IsLetter(char32_t c) {
    // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 'a' (0x61), while '['
    // (0x5B) becomes 0x7B, just past 'z'.
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    // Both signs lie inside the 0xC0 to 0x24F range accepted below, so they have to be refused
    // first.
    if (c == 0xD7 || c == 0xF7) return false;  // x and division signs
    return (c >= 0xC0 && c <= 0x24F) || (c >= 0x370 && c <= 0x52F) || (c >= 0x600 && c <= 0x6FF) ||
           (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xFF21 && c <= 0xFF5A) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}

// Unit symbols read the same in every language.
std::string WithoutUnits(std::string text) {
    // Each unit is three bytes with its space, which is the count erased; a unit of another length
    // would need its own count. "0.85 MB / 9.96 MB" becomes "0.85 / 9.96", which has no letter
    // left.
    for (const char* unit : {" MB", " KB", " GB"})
        for (size_t at = text.find(unit); at != std::string::npos; at = text.find(unit, at)) text.erase(at, 3);
    return text;
}

bool HasLetter(const std::string& text) {
    const engine::Utf8::Decoded d = engine::Utf8::Decode(WithoutUnits(text));
    return std::any_of(d.text.begin(), d.text.end(), IsLetter);
}

// The literal pieces of a text between its placeholders ("[num]", "[キャラ名]") and word choices ("{one:..}").
std::vector<std::string> PiecesOf(const std::string& text) {
    // Starting with one empty piece means front() and back() exist even for an empty text. "Use
    // [num] now" gives "Use " and " now"; "[num]" alone gives two empty pieces.
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char open = text[i];
        const size_t close = open == '[' ? text.find(']', i) : open == '{' ? text.find('}', i) : std::string::npos;
        // Ordinary bytes and brackets that are never closed both end up here and stay literal.
        if (close == std::string::npos) {
            pieces.back() += open;
            continue;
        }
        // The placeholder itself is dropped: a new piece begins and the loop's own step moves past
        // the closing bracket. Two placeholders side by side leave an empty piece between them,
        // which matches anywhere.
        pieces.emplace_back();
        i = close;
    }
    return pieces;
}

// text is the pieces with anything between them.
bool Fills(const std::vector<std::string>& pieces, const std::string& text) {
    const std::string& first = pieces.front();
    const std::string& last = pieces.back();
    if (text.compare(0, first.size(), first) != 0) return false;
    // Keeps the first and last piece from sharing bytes: "ab" and "ba" must not accept "aba",
    // which is 3 long where 4 are needed. It also keeps the subtraction below from wrapping round.
    if (text.size() < first.size() + last.size()) return false;
    if (text.compare(text.size() - last.size(), last.size(), last) != 0) return false;
    size_t at = first.size();
    const size_t end = text.size() - last.size();
    // The middle pieces must follow in order before the last one begins. Taking the earliest place
    // for each leaves the most room for the rest, so no other placing needs to be tried. A
    // placeholder may be filled with nothing.
    for (size_t p = 1; p + 1 < pieces.size(); ++p) {
        at = text.find(pieces[p], at);
        if (at == std::string::npos || at + pieces[p].size() > end) return false;
        at += pieces[p].size();
    }
    return true;
}

// Adds the whole text first and then, if it has line breaks, each of its lines: "a\nb" gives
// "a\nb", "a" and "b", while "a" gives only itself. Holds relies on the whole text coming first.
void AddLines(const std::string& text, std::vector<std::string>& out) {
    out.push_back(text);
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (start > 0) out.push_back(text.substr(start));
}

// The entry's member of the language itself, without falling back to another.
const STM::SystemText* OwnMember(const STM::SystemLanguage& e, const std::string& suffix) {
    // Pointers into the entry, so nothing is copied and the result lives only as long as the entry
    // does.
    const std::pair<const char*, const std::optional<STM::SystemText>*> members[] = {
        {"_de", &e.de}, {"_fr", &e.fr}, {"_en", &e.en}, {"_pt", &e.pt}, {"_es", &e.es}, {"_ru", &e.ru},
        {"_id", &e.id}, {"_ko", &e.ko}, {"_ar", &e.ar}, {"_it", &e.it}, {"_ja", &e.ja}};
    // A listed language without a text of its own gives null, which lets the caller leave the
    // caption out.
    for (const auto& [name, member] : members)
        if (suffix == name) return *member ? &**member : nullptr;
    // A suffix outside the list is read as Japanese.
    return e.ja ? &*e.ja : nullptr;
}

// Takes title and body as SystemTextManager selects them for the suffix, unlike the captions,
// which go through OwnMember.
template <class Section>
void AddSection(Section& section, const std::string& suffix, const std::function<void(const std::string&)>& add) {
    for (auto& [name, entry] : section.Entries()) {
        add(STM::GetSystemTextLanguageSelect(*entry, suffix));
        add(STM::GetSystemTitleLanguageSelect(*entry, suffix));
    }
}

}  // namespace

// Walks arrays and objects to any depth. Only values are taken, not member names, and numbers,
// booleans and nulls add nothing.
void AddStringsOf(const nlohmann::json& doc, std::vector<std::string>& out) {
    if (doc.is_string()) AddLines(doc.get<std::string>(), out);
    if (!doc.is_structured()) return;
    for (const auto& member : doc) AddStringsOf(member, out);
    // A person's name as the screens write it, family name first or last.
    if (doc.is_object() && doc.contains("lastName") && doc.contains("firstName") && doc["lastName"].is_string() &&
        doc["firstName"].is_string()) {
        // The two parts were already added singly by the walk above, but an exact match needs the
        // joined form: "Minato" and "Aoba" give "Minato Aoba" and "Aoba Minato".
        const std::string last = doc["lastName"], first = doc["firstName"];
        out.push_back(last + " " + first);
        out.push_back(first + " " + last);
    }
}

// Data texts go in as they are, so a bracket in one is matched literally and not as a placeholder.
// They are unsorted until AddLanguage has run.
TextTable::TextTable(const std::string& suffix, const std::vector<std::string>& data) : exact_(data) {
    AddLanguage(suffix);
}

// Adds to what the table holds and replaces nothing, so after a second call a text of either
// language is held.
void TextTable::AddLanguage(const std::string& suffix) {
    auto& t = STM::systemTextJson;
    std::vector<std::string> texts;
    const auto add = [&](const std::string& text) { AddLines(text, texts); };
    AddSection(t.help, suffix, add);
    AddSection(t.faq, suffix, add);
    AddSection(t.eventfaq, suffix, add);
    AddSection(t.etc, suffix, add);
    AddSection(t.adv, suffix, add);
    // Only the captions written in the language: a staff tool's English fallback is not a Korean caption.
    for (const auto& [group, entries] : t.labels)
        for (const auto& [key, entry] : entries)
            if (const auto* own = OwnMember(entry, suffix)) add(own->text);
    // Texts the program writes the same in every language.
    for (const char* fixed : {"NEXT [title]"}) add(fixed);
    // Every line of a longer text is sorted in on its own, so a page with one placeholder still
    // gives exact strings for its other lines.
    for (const std::string& text : texts) {
        if (text.find_first_of("[{") == std::string::npos) {
            exact_.push_back(text);
            continue;
        }
        std::vector<std::string> pieces = PiecesOf(text);
        // A text that is only placeholders would take anything.
        if (std::any_of(pieces.begin(), pieces.end(), [](const std::string& p) { return HasLetter(p); }))
            patterns_.push_back(std::move(pieces));
    }
    // The binary search in Holds needs this order, and each call appends unsorted texts, so the
    // whole list is sorted again.
    std::sort(exact_.begin(), exact_.end());
}

bool TextTable::Holds(const std::string& text) const {
    if (!HasLetter(text) || std::binary_search(exact_.begin(), exact_.end(), text)) return true;
    if (std::any_of(patterns_.begin(), patterns_.end(), [&](const auto& p) { return Fills(p, text); })) return true;
    // A caption and its value joined by the full-width colon the profile writes.
    const std::string colon = "\xEF\xBC\x9A";
    // Both sides must be held, and an empty value is, having no letter. A text with line breaks is
    // left for the step below, which brings each line back here on its own.
    if (const size_t at = text.find(colon); at != std::string::npos && at > 0 && text.find('\n') == std::string::npos)
        return Holds(text.substr(0, at)) && Holds(text.substr(at + colon.size()));
    // Lines the screen put together from texts of their own.
    if (text.find('\n') == std::string::npos) return false;
    // The first entry is the whole text again; asking about it would recurse without end, so the
    // check starts at the second.
    std::vector<std::string> lines;
    AddLines(text, lines);
    return std::all_of(lines.begin() + 1, lines.end(), [&](const std::string& l) { return Holds(l); });
}

std::vector<std::string> DataTexts(velq::testing::FakeGameServer& server) {
    std::vector<std::string> out;
    server.WithModel([&](velq::testing::Model& m) { AddStringsOf(m.data, out); });
    for (const char* content : {"Json/HomeCharacters", "Json/CharaIntroduction", "Json/stage"})
        if (auto text = engine::Resources::LoadText(content)) {
            // Parsing without exceptions gives a discarded value for malformed content, which is
            // then passed over.
            auto doc = nlohmann::json::parse(*text, nullptr, false);
            if (!doc.is_discarded()) AddStringsOf(doc, out);
        }
    // The story scripts: their lines and the quoted texts of their commands (choices, items).
    // Texts the game writes as given, in every language.
    out.emplace_back("\xE6\x9C\xAA\xE7\x99\xBB\xE9\x8C\xB2");  // the profile's "no birthday"
    // With an error code, a script folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code error;
    for (const char* folder : {"scenario", "scenario_en"})
        for (const auto& file : std::filesystem::directory_iterator(
                 std::filesystem::path(engine::Paths::ResourcesPath()) / folder, error)) {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);) {
                // Commands and comments are not taken whole, but the quote search below still runs
                // on them: [x a="Go"] gives only Go.
                if (!line.empty() && line[0] != '[' && line[0] != ';') out.push_back(line);
                for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
                    const size_t close = line.find('"', open + 1);
                    if (close == std::string::npos) break;
                    out.push_back(line.substr(open + 1, close - open - 1));
                    // Continues from the closing quote, so the text between two quoted strings is
                    // not mistaken for a third.
                    open = close;
                }
            }
        }
    // The languages' names, which their own table gives.
    for (const char* suffix : {"_de", "_fr", "_en", "_pt", "_es", "_ru", "_id", "_ko", "_ar", "_it", "_ja"})
        for (int type = 0; type <= 10; ++type) out.push_back(ConfigLanguageSelect::GetLangageText(type, suffix));
    return out;
}

std::vector<std::string> LabelsOutsideTable(const engine::GameObject* within, const TextTable& table) {
    std::vector<std::string> out;
    // Skips what a player cannot see: inactive objects, disabled or empty texts, and those made
    // fully transparent by their own colour or by a canvas group.
    const auto look = [&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        auto* text = go->GetComponent<engine::Text>();
        if (!go->activeInHierarchy() || !text || !text->enabled() || text->text.empty() || text->color.a <= 0 ||
            engine::CanvasGroup::AlphaFor(go) <= 0)
            return;
        if (!table.Holds(text->text)) out.push_back(PathOf(go) + ": \"" + text->text + "\"");
    };
    ForEachBelow(within, look);
    return out;
}

}  // namespace tour
