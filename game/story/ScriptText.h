#pragma once
// The text side of the story language: the line reader, line kinds, the tag
// attribute reader, macro lookup over a macro text, speaker names and the
// small parsing rules the tag handlers share. Pure functions on strings, so
// the fuzz target and the tests can drive them without a scene.
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace story {

// Reads a script one line at a time. Lines end at "\n", "\r" or "\r\n".
// Readers share the text, so a jump can restart over the whole script or
// continue over the rest without copying.
class ScriptReader {
public:
    ScriptReader() = default;
    explicit ScriptReader(std::string text);
    ScriptReader(std::shared_ptr<const std::string> text, size_t pos);

    std::optional<std::string> ReadLine();
    // The same line without a copy; valid while the text is held (text()).
    std::optional<std::string_view> ReadLineView();
    // Everything not read yet.
    std::string ReadToEnd();
    bool AtEnd() const { return !text_ || pos_ >= text_->size(); }
    // A new reader over what is left (the current one is not moved).
    ScriptReader Rest() const { return ScriptReader(text_, pos_); }
    const std::shared_ptr<const std::string>& text() const { return text_; }
    size_t position() const { return pos_; }

private:
    std::shared_ptr<const std::string> text_;
    size_t pos_ = 0;
};

// The label lines of one script text ("*" lines, keyed by the part before
// the first "|"), built in one pass so that a jump goes straight to its
// label instead of reading the script from the top.
class LabelIndex {
public:
    explicit LabelIndex(std::string_view text);

    struct Place {
        size_t after = 0;  // position just after the label line
        int line = 0;  // 1-based line number of the label line
    };
    // The first label line from the top whose head is `label`.
    std::optional<Place> Find(std::string_view label) const;
    // The same answer, looked for first among the few label lines at or
    // after `from` in `text` (the text the index was made of): most jumps go
    // a little way ahead, where the text was just read, and a look-up in the
    // whole table mostly misses the memory caches.
    std::optional<Place> FindNear(std::string_view text, std::string_view label, size_t from) const;
    // Lines a reader over the whole text reads.
    int lineCount() const { return lines_; }
    // Whether any line of the text ends in "\r" (else every line ends in "\n").
    bool hasCarriageReturns() const { return carriageReturns_; }

private:
    // Offsets of 32 bits: a label table holds a few numbers per label line
    // and its heads in one string, not a string each.
    struct Entry {
        uint32_t at = 0;  // where the label line starts
        uint32_t after = 0;
        int32_t line = 0;
        uint32_t head = 0;  // where its head starts in heads_
        uint32_t headSize : 31;  // the part before the first "|"
        uint32_t first : 1;  // no label line above has the same head
    };
    std::string_view Head(const Entry& e) const { return std::string_view(heads_).substr(e.head, e.headSize); }
    static size_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }
    // Every label line in text order.
    std::vector<Entry> entries_;
    std::string heads_;
    // The first entry of each head, by hash, open addressed: entry index + 1, 0 = free.
    std::vector<uint32_t> table_;
    size_t textSize_ = 0;
    int lines_ = 0;
    bool carriageReturns_ = false;
};

// A prepared script text with its label index, built once per text and
// shared by every run over it (the main run, a restart, a silent replay).
struct ScriptWithLabels {
    explicit ScriptWithLabels(std::string t) : text(std::move(t)), labels(text) {}
    std::string text;
    LabelIndex labels;
    // The text and the index, kept alive by the script they belong to.
    static std::shared_ptr<const std::string> Text(const std::shared_ptr<const ScriptWithLabels>& s) {
        return {s, &s->text};
    }
    static std::shared_ptr<const LabelIndex> Labels(const std::shared_ptr<const ScriptWithLabels>& s) {
        return {s, &s->labels};
    }
};

// Where the line starting at `pos` ends: the first "\r" or "\n" from pos,
// or the text's size.
size_t LineEnd(std::string_view text, size_t pos);
// Where the line after it starts ("\r\n" is one break).
inline size_t NextLineStart(std::string_view text, size_t end) {
    if (end >= text.size()) return text.size();
    return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

// The whole lines within the first `most` bytes of `text` (all of a shorter text).
inline std::string_view LeadingLines(std::string_view text, size_t most) {
    if (text.size() <= most) return text;
    const size_t last = text.substr(0, most).find_last_of("\r\n");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

enum class LineKind { Empty, Comment, Label, Ignored, System, Tag, Speaker, Text };

// Kind by the first character as read (no trimming); a line blank after its
// leading white space is Empty. A "[" line holding a player-name
// placeholder is text.
LineKind ClassifyLine(std::string_view line);

std::string_view TrimStart(std::string_view s);
// TrimStart(line).empty(), looked at from the first byte: most lines start
// with a mark, a letter or a full-width character other than a space.
inline bool IsBlankLine(std::string_view line) {
    if (line.empty()) return true;
    switch (line[0]) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\v':
        case '\f':
        case '\xE3': return TrimStart(line).empty();
        default: return false;
    }
}
bool Contains(std::string_view s, std::string_view part);
bool StartsWith(std::string_view s, std::string_view prefix);
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

// "[主人公]", "[主人公氏名]" or "[主人公苗字]" in the text.
bool CheckTextInPlayerName(std::string_view text);

// Attribute value from a tag text that starts at the key (mode 0: the first
// word only; mode 1: spaces allowed, for choice labels). A text without "="
// and without a double quote gives "".
std::string GetNameEqual(std::string_view str, int type);

// The value of attribute `key` in a tag line: read from the first
// occurrence of " " + key; nullopt when the line does not hold it.
std::optional<std::string> Attribute(std::string_view line, std::string_view key, int type = 0);

// A choice label spliced into the text= attribute of [seladd, and read back
// from it. Inside the quoted value a bracket, a line break or a space before
// an attribute key would still be seen by the line splitter and the tag and
// attribute tests, so each is written as an "@x@" form (the double quote as
// "@=@", which every attribute reads back); the choice step turns them back,
// so the button shows the label as it was.
std::string WriteChoiceLabel(std::string_view label);
std::string ReadChoiceLabel(std::string_view value);
// The label of a [seladd line as its button shows it.
std::string ChoiceLabelOf(std::string_view line);

// The same value without a copy when it is plain (no quotes, no "@=@");
// nullopt when the line does not hold the key or the value needs Attribute.
std::optional<std::string_view> PlainAttribute(std::string_view line, std::string_view key);
// Attribute through PlainAttribute where it can, into `out`; false when
// the line does not hold the key.
bool AttributeInto(std::string_view line, std::string_view key, std::string& out);

// Decimal integer (optional sign, surrounding blanks allowed); nullopt for
// anything else, including values out of the int range.
std::optional<int> ParseInt(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);

// Body of the first definition of `name` in a macro text; "" when none.
std::string ParseMacroText(std::string_view macroText, std::string_view name);

// A macro text indexed once: every definition line by name (the first of a
// name wins), so a lookup is a map find. Body(name) == ParseMacroText(text,
// name) for every name. Bodies are cut on first request and kept, as
// definitions may overlap and cutting them all up front could be quadratic.
class MacroTable {
public:
    MacroTable() = default;
    explicit MacroTable(std::string text);

    std::string Body(std::string_view name);
    // The same body without a copy; valid while the table lives. Empty when
    // the name has no definition.
    std::string_view BodyView(std::string_view name);
    const std::string& text() const;
    size_t size() const { return starts_.size(); }
    // Whether a defined name starts with this byte: a tag line whose first
    // word cannot be one is turned away before its word is cut out.
    bool MayStartWith(char c) const { return firstBytes_.test(static_cast<unsigned char>(c)); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Every tag line asks for its first word and most are no macro: a bit per
    // cheap sign of the defined names turns most of them away before hashing.
    static constexpr size_t kSigns = 1024;
    static size_t Sign(std::string_view name);
    bool MayHold(std::string_view name) const { return signs_.test(Sign(name)); }
    std::bitset<kSigns> signs_;
    std::bitset<256> firstBytes_;
    std::shared_ptr<const std::string> text_;
    // Where the body of each name starts: just after its definition line.
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> starts_;
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> bodies_;
};

// The tag's first word: after the first "[", up to the first space, then up
// to the first "]" (leading white space of the line skipped).
std::string TagFirstWord(std::string_view line);
std::string_view TagFirstWordView(std::string_view line);

// Speaker shown for a "【name】" line, placeholders and the "/" form applied.
std::string SpeakerName(std::string_view line, const std::string& playername, const std::string& playerlastnames);

// Name placeholders of a message block.
std::string ReplacePlayerNames(std::string text, const std::string& playername, const std::string& playerlastnames);

// Sound file names: ".wav" is appended unless the name already ends in
// ".wav" (any case).
std::string SoundFileName(std::string name);

// The file name (the part after the last "/" or "\\") holds a ".".
bool HasExtension(std::string_view path);

// File name without folder and extension ("ep/ep01.txt" -> "ep01").
std::string FileStem(std::string_view path);

// "#RRGGBBAA" or "#RRGGBB"; nullopt when unreadable.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};
std::optional<Rgba> ParseHtmlColor(std::string_view text);

// A line of this many bytes or more is cut there when a script is loaded;
// nothing in a script needs more and a runaway line must not stall a frame.
inline constexpr size_t kMaxLineBytes = 64 * 1024;

// Script text as the interpreter reads it: invalid UTF-8 replaced, lines
// longer than kMaxLineBytes cut. Problems are logged with the script name.
std::string PrepareScriptText(std::string text, std::string_view scriptName);
// The UTF-8 test PrepareScriptText makes.
bool IsValidScriptUtf8(std::string_view text);

}  // namespace story
