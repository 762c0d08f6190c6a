/*
 * Reads story scripts: it checks and trims the raw text, splits it into lines, sorts lines by
 * kind, and takes labels, macros, tag attributes and names out of them. A text normally goes
 * through PrepareScriptText first, then a ScriptReader hands out its lines, while LabelIndex and
 * MacroTable remember byte positions so that jumps and macro calls need no new scan. Readers and
 * the macro table share one immutable text through a shared pointer. Choice labels make a round
 * trip: WriteChoiceLabel escapes them for a tag attribute, and ChoiceLabelOf restores them by
 * undoing the quotes first and the other escapes after.
 */
#include "game/story/ScriptText.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/data/Encoding.h"

namespace story {

ScriptReader::ScriptReader(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}

// Starts in the middle of a text that is already shared, without copying it; MacroTable uses this
// to read a body from its stored position.
ScriptReader::ScriptReader(std::shared_ptr<const std::string> text, size_t pos) : text_(std::move(text)), pos_(pos) {}

std::optional<std::string> ScriptReader::ReadLine() {
    auto line = ReadLineView();
    if (!line) return std::nullopt;
    return std::string(*line);
}

size_t LineEnd(std::string_view text, size_t pos) {
    // Two byte searches (find_first_of with a set searches the set once per
    // byte): the next "\n", then a "\r" before it.
    if (pos >= text.size()) return pos;
    const char* d = text.data();
    const size_t n = text.size();
    const void* nl = std::memchr(d + pos, '\n', n - pos);
    const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - d) : n;
    // The search stops at the "\n", so a "\r" of a later line is never taken. For "ab\r\ncd" from
    // 0 the "\n" is at 3 and the "\r" at 2, and the result is 2.
    const void* cr = std::memchr(d + pos, '\r', end - pos);
    return cr ? static_cast<size_t>(static_cast<const char*>(cr) - d) : end;
}

// The view points into the shared text, so it must not outlive the last holder of that text.
// ReadLine is the copying form for callers that keep the line.
std::optional<std::string_view> ScriptReader::ReadLineView() {
    if (AtEnd()) return std::nullopt;
    std::string_view t = *text_;
    size_t end = LineEnd(t, pos_);
    std::string_view line = t.substr(pos_, end - pos_);
    pos_ = NextLineStart(t, end);
    return line;
}

std::string ScriptReader::ReadToEnd() {
    if (AtEnd()) return {};
    std::string rest = text_->substr(pos_);
    pos_ = text_->size();
    return rest;
}

// Two passes: the first notes every label line with its place and line number, the second enters
// the labels into an open-addressed hash table. The label names are copied into heads_, so a
// lookup by name does not need the script text.
LabelIndex::LabelIndex(std::string_view text) : textSize_(text.size()) {
    // Places are kept in 32 bits: a text past that is indexed up to there.
    constexpr size_t kMaxPlace = UINT32_MAX;
    size_t pos = 0;
    bool cut = false;
    // Without any "\r" a line ends at the next "\n": one byte search a line.
    const bool anyReturn = !text.empty() && std::memchr(text.data(), '\r', text.size()) != nullptr;
    while (pos < text.size()) {
        size_t end;
        if (anyReturn) {
            end = LineEnd(text, pos);
        } else {
            const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
            end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
        }
        size_t next = NextLineStart(text, end);
        // Every line is counted, labels or not, which makes the stored number the 1-based line in
        // the script.
        ++lines_;
        if (end < text.size() && text[end] == '\r') carriageReturns_ = true;
        // Only a "*" in the very first byte makes a label; an indented one is not indexed. Both
        // the line start and the start of the next line must fit in 32 bits, because both are
        // stored.
        if (text[pos] == '*' && next <= kMaxPlace) {
            std::string_view line = text.substr(pos, end - pos);
            std::string_view head = line.substr(0, line.find('|'));
            entries_.push_back({static_cast<uint32_t>(pos), static_cast<uint32_t>(next), lines_,
                                static_cast<uint32_t>(heads_.size()), static_cast<uint32_t>(head.size()), 0});
            heads_.append(head);
        } else if (text[pos] == '*' && !cut) {
            cut = true;
            engine::Log::Error("script error: the labels after byte " + std::to_string(kMaxPlace) +
                               " of a script are not indexed");
        }
        pos = next;
    }
    heads_.shrink_to_fit();
    entries_.shrink_to_fit();
    // A table of at least twice the labels keeps the probes short.
    size_t size = 16;
    while (size < entries_.size() * 2) size *= 2;
    table_.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string_view head = Head(entries_[i]);
        size_t slot = Hash(head) & mask;
        bool known = false;
        // A slot holds the entry's index plus 1, so that 0 can mean free.
        while (table_[slot] != 0) {
            if (Head(entries_[table_[slot] - 1]) == head) {
                known = true;
                break;
            }
            slot = (slot + 1) & mask;
        }
        // A repeated label stays out of the table and keeps first at 0, so a lookup by name gives
        // its topmost place.
        if (known) continue;
        table_[slot] = static_cast<uint32_t>(i + 1);
        entries_[i].first = true;
    }
}

std::optional<LabelIndex::Place> LabelIndex::Find(std::string_view label) const {
    const size_t mask = table_.size() - 1;
    // Follows the same probe order as the constructor. The first free slot proves that the label
    // is absent, since entries are never taken out of the table.
    for (size_t slot = Hash(label) & mask; table_[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& e = entries_[table_[slot] - 1];
        if (Head(e) == label) return Place{e.after, e.line};
    }
    return std::nullopt;
}

// Tries the label lines at or after `from` before the hash table, as a jump often goes a short way
// down. The answer is the same as Find gives for the indexed text; only the way to it differs.
std::optional<LabelIndex::Place> LabelIndex::FindNear(std::string_view text, std::string_view label,
                                                      size_t from) const {
    // A few label lines: past them the table is as quick.
    constexpr size_t kNear = 16;
    // The stored offsets fit only the text that was indexed, so a text of another size is not read
    // through them.
    if (text.size() != textSize_) return Find(label);
    // Entries were added from top to bottom and so are sorted by position; this finds the first
    // label line that starts at or after `from`.
    const size_t i = static_cast<size_t>(
        std::lower_bound(entries_.begin(), entries_.end(), from, [](const Entry& e, size_t at) { return e.at < at; }) -
        entries_.begin());
    for (size_t k = i; k < entries_.size() && k < i + kNear; ++k) {
        const Entry& e = entries_[k];
        // The name is compared in the script text itself; the cheap size test turns most other
        // labels away first.
        if (e.headSize != label.size() || text.compare(e.at, e.headSize, label) != 0) continue;
        // A label written twice: the first from the top counts.
        if (!e.first) break;
        return Place{e.after, e.line};
    }
    return Find(label);
}

std::string_view TrimStart(std::string_view s) {
    size_t i = 0;
    while (i < s.size() &&
           (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    // The ideographic space counts as white space too.
    while (i + 3 <= s.size() && s[i] == '\xE3' && s[i + 1] == '\x80' && s[i + 2] == '\x80') {
        // After an ideographic space only spaces, tabs and further ideographic spaces are skipped,
        // not line breaks.
        i += 3;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    return s.substr(i);
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty search text would match at every position and the loop would not end.
    if (from.empty()) return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Goes on behind the inserted text, so a replacement that contains `from` is not replaced
        // again.
        pos += to.size();
    }
    return s;
}

// True for one of three closed placeholders of the player's name. The closing bracket is part of
// the test, so a longer word with the same beginning does not count.
bool CheckTextInPlayerName(std::string_view text) {
    static constexpr std::string_view kStem = "[主人公";
    for (size_t at = text.find(kStem); at != std::string_view::npos; at = text.find(kStem, at + 1)) {
        std::string_view rest = text.substr(at + kStem.size());
        if (StartsWith(rest, "]") || StartsWith(rest, "氏名]") || StartsWith(rest, "苗字]")) return true;
    }
    return false;
}

// The blank test ignores leading white space, but the kind comes from the line's first byte as it
// stands: an indented "[" line is text. A "[" line that holds a name placeholder anywhere is also
// text, otherwise a sentence opening with the player's name would be taken for a tag.
LineKind ClassifyLine(std::string_view line) {
    if (TrimStart(line).empty()) return LineKind::Empty;
    switch (line[0]) {
        case ';': return LineKind::Comment;
        case '*': return LineKind::Label;
        case '#': return LineKind::Ignored;
        case '@': return LineKind::System;
        case '[': return CheckTextInPlayerName(line) ? LineKind::Text : LineKind::Tag;
        default: break;
    }
    if (StartsWith(line, "【")) return LineKind::Speaker;
    return LineKind::Text;
}

// Reads the value behind the first key in `str`. Type 0 ends the word at the first space, any
// other type keeps the spaces: text="a b" gives a for type 0 and a b for type 1.
std::string GetNameEqual(std::string_view str, int type) {
    std::string s(TrimStart(str));
    if (type == 0) {
        size_t sp = s.find(' ');
        if (sp != std::string::npos) s.resize(sp);
    }
    // A value of two quotes is empty, not an opening quote left open.
    if (size_t eq = s.find('='); eq != std::string::npos && s.compare(eq + 1, 2, "\"\"") == 0 &&
                                 (eq + 3 == s.size() || s[eq + 3] == ']' || s[eq + 3] == ' '))
        return {};
    // Doubled quotes count as single ones, so text=""x"" reads as x.
    s = ReplaceAll(std::move(s), "\"\"", "\"");
    std::string value;
    size_t q1 = s.find('"');
    if (q1 != std::string::npos) {
        size_t q2 = s.find('"', q1 + 1);
        if (q2 != std::string::npos) {
            value = s.substr(q1 + 1, q2 - q1 - 1);
        } else {
            // A quote that is never closed runs to the end of the text.
            value = s.substr(q1 + 1);
        }
    } else {
        size_t eq = s.find('=');
        if (eq == std::string::npos) return {};
        // Without quotes the value lies between the first and second "=", and a "]" cuts it
        // earlier.
        size_t next = s.find('=', eq + 1);
        value = s.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        size_t br = value.find(']');
        if (br != std::string::npos) value.resize(br);
    }
    // Written quotes come back only after the value has been cut out, so they cannot be taken for
    // its end.
    return ReplaceAll(std::move(value), "@=@", "\"");
}

// Reads a value without copying. No result means either that the key is absent or that the word
// needs the quote handling, so a caller has to ask Attribute before it treats the key as missing.
// In "[wait time=200]" the key "time" gives 200: the "=" opens the value and the "]" ends it.
std::optional<std::string_view> PlainAttribute(std::string_view line, std::string_view key) {
    size_t at = std::string_view::npos;
    for (size_t p = line.find(key); p != std::string_view::npos; p = line.find(key, p + 1))
        if (p > 0 && line[p - 1] == ' ') {
            at = p;
            break;
        }
    if (at == std::string_view::npos) return std::nullopt;
    // One pass over the word from the key to the next space: the first "="
    // opens the value, the next "=" or a "]" ends it; a quote or "@=@"
    // anywhere in the word needs Attribute.
    const size_t n = line.size();
    size_t eq = std::string_view::npos, valueEnd = std::string_view::npos, p = at;
    for (; p < n && line[p] != ' '; ++p) {
        const char c = line[p];
        if (c == '"') return std::nullopt;
        if (c == '@' && p + 2 < n && line[p + 1] == '=' && line[p + 2] == '@') return std::nullopt;
        if (c == '=') {
            if (eq == std::string_view::npos)
                eq = p;
            else if (valueEnd == std::string_view::npos)
                valueEnd = p;
        } else if (c == ']' && eq != std::string_view::npos && valueEnd == std::string_view::npos) {
            valueEnd = p;
        }
    }
    // A key without "=" is present with an empty value, as in GetNameEqual.
    if (eq == std::string_view::npos) return std::string_view();
    return line.substr(eq + 1, (valueEnd == std::string_view::npos ? p : valueEnd) - eq - 1);
}

// Reuses the capacity of `out` for plain values, and leaves `out` untouched when the key is
// absent.
bool AttributeInto(std::string_view line, std::string_view key, std::string& out) {
    if (auto plain = PlainAttribute(line, key)) {
        out.assign(plain->data(), plain->size());
        return true;
    }
    auto v = Attribute(line, key);
    if (!v) return false;
    out = std::move(*v);
    return true;
}

std::optional<std::string> Attribute(std::string_view line, std::string_view key, int type) {
    // Most values are plain: read in place, without the quote handling's copies.
    if (type == 0)
        if (auto plain = PlainAttribute(line, key)) return std::string(*plain);
    std::string needle = " ";
    needle += key;
    size_t at = line.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    return GetNameEqual(line.substr(at + 1), type);
}

namespace {

// The characters a label cannot hold as they are, and their written forms.
struct LabelEscape {
    char ch;
    std::string_view form;
};
// The quote is missing here because GetNameEqual already turns its form "@=@" back.
constexpr LabelEscape kLabelEscapes[] = {{'[', "@(@"}, {']', "@)@"}, {'\n', "@n@"}, {'\r', "@r@"}, {' ', "@_@"}};
// Keys the choice step finds as " " + key anywhere in its line.
constexpr std::string_view kChoiceKeys[] = {"text", "target", "effect", "trustadd", "trustno"};

// A prefix is enough, because the attribute search also stops at " text" in " textbook"; such a
// space has to be escaped too.
bool KeyFollows(std::string_view rest) {
    for (std::string_view k : kChoiceKeys)
        if (StartsWith(rest, k)) return true;
    return false;
}

}  // namespace

// Escapes what would end the tag, the line or the attribute, or look like a new key. "Yes [A]
// text" becomes "Yes @(@A@)@@_@text": the first space stays, the one before the key "text" does
// not.
std::string WriteChoiceLabel(std::string_view label) {
    std::string out;
    out.reserve(label.size() + 8);
    for (size_t i = 0; i < label.size(); ++i) {
        const char ch = label[i];
        if (ch == '"') {
            out += "@=@";
            continue;
        }
        // Only a space that would start a key: other spaces are plain text.
        if (ch == ' ' && !KeyFollows(label.substr(i + 1))) {
            out += ch;
            continue;
        }
        const LabelEscape* e = nullptr;
        // No character stands in the table twice, so the order of its rows does not matter.
        for (const LabelEscape& x : kLabelEscapes)
            if (x.ch == ch) e = &x;
        if (e)
            out += e->form;
        else
            out += ch;
    }
    return out;
}

// Undoes the table's escapes from left to right; an "@" that begins none of the forms is kept as
// text.
std::string ReadChoiceLabel(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const LabelEscape* e = nullptr;
        if (value[i] == '@')
            for (const LabelEscape& x : kLabelEscapes)
                if (value.substr(i, x.form.size()) == x.form) e = &x;
        if (e) {
            out += e->ch;
            // Skips the whole form together with the loop's own step, so its closing "@" is not
            // read as the start of another one.
            i += e->form.size() - 1;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Type 1 keeps the plain spaces of a label, which type 0 would cut at the first one. A line
// without the attribute gives an empty label.
std::string ChoiceLabelOf(std::string_view line) { return ReadChoiceLabel(Attribute(line, "text=", 1).value_or("")); }

std::optional<int> ParseInt(std::string_view s) {
    s = TrimStart(s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be the number: "12a" and values outside the range of int give no result,
    // while " +7 " gives 7.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = TrimStart(s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // Empty text has to be refused here: strtof would stop at once, which is also the end of the
    // text, and the test below would accept it as 0.
    if (s.empty() || s.size() > 64) return std::nullopt;
    // strtof needs a terminated string, which a view does not promise.
    std::string copy(s);
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return v;
}

namespace {

// Cuts at the first occurrence of any of the characters.
std::string_view CutAt(std::string_view s, char c) {
    size_t at = s.find(c);
    return at == std::string_view::npos ? s : s.substr(0, at);
}

// The caller passes a trimmed line that begins with "[". [macro name="abc"] gives abc: the tag
// word must be exactly "macro", and the value ends at a space or "]" before its quotes are
// removed.
std::optional<std::string> MacroDefinitionName(std::string_view line) {
    size_t open = line.find('[');
    std::string_view head = line.substr(open + 1);
    head = CutAt(head, '[');
    head = CutAt(TrimStart(head), ' ');
    if (head != "macro") return std::nullopt;
    size_t at = line.find("name=");
    if (at == std::string_view::npos) return std::nullopt;  // a definition without a name defines nothing
    std::string_view rest = line.substr(at);
    rest = rest.substr(rest.find('=') + 1);
    rest = CutAt(CutAt(TrimStart(rest), ' '), ']');
    return ReplaceAll(std::string(rest), "\"", "");
}

}  // namespace

namespace {

// The lines after a definition line up to its "endmacro" line.
std::string CollectMacroBody(ScriptReader& reader) {
    std::string body;
    while (auto bodyLine = reader.ReadLine()) {
        std::string_view trimmed = TrimStart(*bodyLine);
        if (!trimmed.empty() && Contains(trimmed, "endmacro")) return body;
        if (trimmed.empty())
            body += *bodyLine;
        else
            body += trimmed;
        body += '\n';
    }
    return body;
}

std::optional<std::string> DefinitionLineName(const std::string& raw) {
    std::string_view line = TrimStart(raw);
    if (line.empty() || line[0] != '[') return std::nullopt;
    return MacroDefinitionName(line);
}

}  // namespace

// Scans from the top for one macro, and the first definition of the name wins; MacroTable is for
// repeated lookups in the same text.
std::string ParseMacroText(std::string_view macroText, std::string_view name) {
    ScriptReader reader{std::string(macroText)};
    while (auto raw = reader.ReadLine()) {
        auto defined = DefinitionLineName(*raw);
        if (!defined || *defined != name) continue;
        return CollectMacroBody(reader);
    }
    return {};
}

// Folds a name into a small number from its length and its first and last byte. Equal names have
// equal signs, so an unset bit proves a name absent, while a set bit proves nothing because
// different names can share it.
size_t MacroTable::Sign(std::string_view name) {
    if (name.empty()) return 0;
    const auto first = static_cast<unsigned char>(name.front());
    const auto last = static_cast<unsigned char>(name.back());
    return (name.size() * 131 + first * 31 + last) % kSigns;
}

// Notes only where each body starts; the bodies are cut out when they are first asked for.
MacroTable::MacroTable(std::string text) {
    ScriptReader reader{std::move(text)};
    text_ = reader.text();
    while (auto raw = reader.ReadLine()) {
        auto defined = DefinitionLineName(*raw);
        if (!defined) continue;
        signs_.set(Sign(*defined));
        if (!defined->empty()) firstBytes_.set(static_cast<unsigned char>(defined->front()));
        // emplace keeps an existing entry, so the first definition wins as in ParseMacroText. The
        // name is moved away here, so the sign and first byte must be taken before. The position
        // is already behind the definition line, where CollectMacroBody has to begin.
        starts_.emplace(std::move(*defined), reader.position());
    }
}

std::string MacroTable::Body(std::string_view name) {
    if (!MayHold(name)) return {};
    auto start = starts_.find(name);
    if (start == starts_.end()) return {};
    auto known = bodies_.find(name);
    if (known != bodies_.end()) return known->second;
    ScriptReader reader(text_, start->second);
    // The finished body is kept, so the text is read once for each macro in use.
    return bodies_.emplace(start->first, CollectMacroBody(reader)).first->second;
}

std::string_view MacroTable::BodyView(std::string_view name) {
    if (!MayHold(name)) return {};
    auto start = starts_.find(name);
    if (start == starts_.end()) return {};
    auto known = bodies_.find(name);
    if (known == bodies_.end()) {
        ScriptReader reader(text_, start->second);
        known = bodies_.emplace(start->first, CollectMacroBody(reader)).first;
    }
    // Map nodes stay where they are when the map grows.
    return known->second;
}

const std::string& MacroTable::text() const {
    static const std::string empty;
    // A table built without a text has no pointer to follow.
    return text_ ? *text_ : empty;
}

std::string TagFirstWord(std::string_view line) { return std::string(TagFirstWordView(line)); }

// Gives the word right behind the first "[", up to a space, a "]" or the end of the line: [seladd
// text="a"] gives seladd. The result points into `line`.
std::string_view TagFirstWordView(std::string_view line) {
    line = TrimStart(line);
    size_t open = line.empty() || line[0] != '[' ? line.find('[') : 0;
    if (open == std::string_view::npos) return {};
    size_t end = open + 1;
    while (end < line.size() && line[end] != ' ' && line[end] != ']') ++end;
    return line.substr(open + 1, end - open - 1);
}

std::string SpeakerName(std::string_view line, const std::string& playername, const std::string& playerlastnames) {
    size_t open = line.find("【");
    // The bracket takes three bytes in UTF-8.
    std::string_view name = open == std::string_view::npos ? line : line.substr(open + 3);
    size_t close = name.find("】");
    if (close != std::string_view::npos) name = name.substr(0, close);
    std::string out(name);
    // The longer words are tested first because both contain "player"; the plain replacement would
    // otherwise break them apart. Only one of the three replacements is made for a name.
    if (Contains(out, "player_firstname"))
        out = ReplaceAll(out, "player_firstname", playername);
    else if (Contains(out, "player_lastname"))
        out = ReplaceAll(out, "player_lastname", playerlastnames);
    else
        out = ReplaceAll(out, "player", playerlastnames + playername);
    size_t slash = out.find('/');
    if (slash != std::string::npos) {
        // With a slash, the part between the first and second one is the name: "A/B/C" gives B and
        // "A/B" gives B.
        size_t next = out.find('/', slash + 1);
        out = out.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    }
    return out;
}

// None of the placeholders contains another, since each includes its closing bracket, so the short
// one cannot damage the longer ones.
std::string ReplacePlayerNames(std::string text, const std::string& playername, const std::string& playerlastnames) {
    text = ReplaceAll(std::move(text), "[主人公]", playername);
    text = ReplaceAll(std::move(text), "[主人公苗字]", playerlastnames);
    text = ReplaceAll(std::move(text), "[主人公氏名]", playerlastnames + " " + playername);
    return text;
}

// The ending is compared without regard to case: "a.WAV" stays as it is, while "a.ogg" becomes
// "a.ogg.wav".
std::string SoundFileName(std::string name) {
    if (name.size() >= 4) {
        const char* ext = name.data() + name.size() - 4;
        auto is = [](char c, char lower) { return c == lower || c == lower - ('a' - 'A'); };
        if (ext[0] == '.' && is(ext[1], 'w') && is(ext[2], 'a') && is(ext[3], 'v')) return name;
    }
    name += ".wav";
    return name;
}

bool HasExtension(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    // Only the last path part counts, so a dot in a folder name is no extension.
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    return path.find('.') != std::string_view::npos;
}

std::string FileStem(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    size_t dot = path.rfind('.');
    // Only the last ending goes, so "b.c.d" gives "b.c", and a name that begins with its only dot
    // stays whole.
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return std::string(path);
}

std::optional<Rgba> ParseHtmlColor(std::string_view text) {
    text = TrimStart(text);
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Six digits leave alpha at 1: "#FF8000" gives 1, about 0.502, 0 and 1.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        unsigned v = 0;
        auto [ptr, ec] = std::from_chars(text.data() + i * 2, text.data() + i * 2 + 2, v, 16);
        // Both digits must be used up; for "1G" from_chars succeeds with 1 but stops one character
        // short.
        if (ec != std::errc() || ptr != text.data() + i * 2 + 2) return std::nullopt;
        parts[i] = static_cast<float>(v) / 255.0f;
    }
    return Rgba{parts[0], parts[1], parts[2], parts[3]};
}

namespace {

// Same verdict as the engine's sequence walk, in one pass with ASCII runs
// taken eight bytes at a time: scripts are checked whole when they load.
bool ValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            // A set high bit marks a byte outside ASCII; the byte steps below then find it.
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length. Continuation bytes and leads that no valid sequence uses
        // get 0 and fail.
        size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        for (size_t k = 1; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        const unsigned char second = p[i + 1];
        // The second byte rules out overlong forms, the surrogate range and values above U+10FFFF,
        // which the length and continuation tests let through.
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second >= 0x90))
            return false;
        i += len;
    }
    return true;
}

// One pass over the bytes, eight at a time: a set search per line end
// costs several times more.
bool HasLineOver(std::string_view text, size_t limit) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    // The high bit of each byte of w that is b, exactly.
    auto where = [](std::uint64_t w, std::uint64_t b) {
        const std::uint64_t x = w ^ (kOnes * b);
        // A matching byte is 0 after the XOR. Adding 0x7F to the low seven bits sets the high bit
        // of any other byte and cannot carry into its neighbour, so after the inversion only
        // matches keep theirs.
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    };
    const char* p = text.data();
    const size_t n = text.size();
    // `run` is the number of bytes since the last break, carried from word to word.
    size_t i = 0, run = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        // Puts the first byte of the text into the lowest bits, which the bit counts below rely
        // on.
        if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
        const std::uint64_t breaks = where(word, '\n') | where(word, '\r');
        if (breaks == 0) {
            run += 8;
        } else {
            // The run goes on up to the first break, starts again after the last.
            run += static_cast<size_t>(std::countr_zero(breaks)) / 8;
            if (run > limit) return true;
            // For "ab\ncdefg" the run grows by 2 before the break and restarts at 5 after it. A
            // piece between two breaks of one word has at most 6 bytes and is not measured, so the
            // limit must be at least 6.
            run = 7 - static_cast<size_t>(63 - std::countl_zero(breaks)) / 8;
        }
        if (run > limit) return true;
    }
    for (; i < n; ++i) {
        if (p[i] == '\n' || p[i] == '\r') {
            run = 0;
        } else if (++run > limit) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsValidScriptUtf8(std::string_view text) { return ValidUtf8(text); }

std::string PrepareScriptText(std::string text, std::string_view scriptName) {
    // Repair comes before the length test: it can change the length of a line, and the cut below
    // relies on well-formed sequences.
    if (!ValidUtf8(text)) {
        engine::Log::Error("script error: " + std::string(scriptName) +
                           " is not valid UTF-8; bad bytes are shown as U+FFFD");
        text = engine::Encoding::SanitizeUtf8(text);
    }
    // Nearly every script is taken as it is, without a copy.
    if (!HasLineOver(text, kMaxLineBytes)) return text;
    const std::string& clean = text;
    std::string out;
    out.reserve(clean.size());
    size_t lineStart = 0;
    int lineNo = 1;
    // When the text ends in a line break, one more empty line is handled, and the missing break
    // then ends the loop.
    while (lineStart <= clean.size()) {
        size_t end = clean.find_first_of("\r\n", lineStart);
        size_t stop = end == std::string::npos ? clean.size() : end;
        size_t len = stop - lineStart;
        if (len > kMaxLineBytes) {
            engine::Log::Error("script error: " + std::string(scriptName) + " line " + std::to_string(lineNo) + " is " +
                               std::to_string(len) + " bytes long; cut to " + std::to_string(kMaxLineBytes));
            size_t cut = kMaxLineBytes;
            // Never cut inside a UTF-8 sequence.
            while (cut > 0 && (static_cast<unsigned char>(clean[lineStart + cut]) & 0xC0) == 0x80) --cut;
            out.append(clean, lineStart, cut);
        } else {
            out.append(clean, lineStart, len);
        }
        if (end == std::string::npos) break;
        // Line breaks are copied as they are, even after a cut, so the line numbers of the script
        // do not change.
        out += clean[end];
        lineStart = end + 1;
        if (clean[end] == '\r' && lineStart < clean.size() && clean[lineStart] == '\n') {
            out += '\n';
            ++lineStart;
        }
        ++lineNo;
    }
    return out;
}

}  // namespace story
