/*
 * Turns a bracketed command line into a dictionary. The line is trimmed and loses its brackets,
 * the text up to the first space becomes the command name, and the rest runs character by
 * character through a three-state tokenizer. The tokenizer writes straight into the caller's
 * dictionary, so entries read before an error remain. The splitting works on bytes, which suits
 * UTF-8 because the separators are all ASCII.
 */
#include "game/investigation/ScenarioParser.h"

#include "engine/core/Log.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Positions in the error line count UTF-16 units, as the script editor shows them.
size_t Utf16Index(std::string_view text, size_t byteIndex) {
    // Each lead byte counts one unit and continuation bytes count none. A three-byte kana gives 1,
    // a four-byte character gives 2.
    size_t units = 0;
    for (size_t i = 0; i < byteIndex && i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) ++units;
        if (b >= 0xF0) ++units;  // a surrogate pair
    }
    return units;
}

// One run of the tokenizer over the parameter text.
struct Tokenizer {
    ScenarioParser::Dic& dic;
    std::string key, saved, value;
    bool quoted = false, escaped = false;
    ScenarioParser::Type state = ScenarioParser::NAME;

    void Store() {
        // AddWord ignores an empty value, so key="" adds no entry and leaves an earlier one of
        // that key unchanged.
        ScenarioParser::AddWord(dic, saved, value);
        saved.clear();
        value.clear();
    }

    // False at an "=" without a key.
    bool Name(char c) {
        if (c == ' ') {
            // A bare word replaces an earlier value of the same key. Repeated spaces, or the space
            // after a closing quote, find key empty and store nothing.
            if (!key.empty()) dic[key] = std::nullopt;
            key.clear();
        } else if (c == '=') {
            if (key.empty()) return false;
            saved = std::move(key);
            key.clear();
            // Each value starts unquoted; otherwise a quoted value would make the next one run on
            // past its space.
            quoted = false;
            state = ScenarioParser::DATA_START;
        } else {
            key += c;
        }
        return true;
    }

    void DataStart(char c) {
        if (c == '"') {
            value.clear();
            quoted = true;
        } else {
            // Any other first character is taken literally, even a backslash, which starts an
            // escape only from the second character on.
            value.assign(1, c);
        }
        state = ScenarioParser::DATA;
    }

    void Data(char c) {
        switch (c) {
            case ' ':
                // A backslash before a space is dropped, and in an unquoted value that space still
                // ends the value.
                escaped = false;
                if (quoted) {
                    value += ' ';
                    return;
                }
                Store();
                state = ScenarioParser::NAME;
                return;
            case '"':
                // Inside quotes, \" adds a quote mark and reading goes on, while a plain one
                // stores the value. In an unquoted value a quote mark is ordinary text.
                if (escaped) {
                    value += '"';
                    escaped = false;
                } else if (quoted) {
                    Store();
                    state = ScenarioParser::NAME;
                } else {
                    value += '"';
                }
                return;
            case '\\':
                // The first backslash only sets the flag; a second one adds a single backslash and
                // clears it.
                if (escaped) value += '\\';
                escaped = !escaped;
                return;
            default:
                if (!escaped) {
                    value += c;
                    return;
                }
                escaped = false;
                // Only \r and \n are translated here; another pair such as \d keeps its backslash
                // and gives \d.
                if (c == 'r')
                    value += '\r';
                else if (c == 'n')
                    value += '\n';
                else
                    (value += '\\') += c;
        }
    }
};

}  // namespace

std::string ScenarioParser::TrimBlace(std::string_view line, std::string_view open, std::string_view close) {
    std::string_view s = Trim(line);
    if (s.empty()) return {};
    size_t first = s.find(open), last = s.rfind(close);
    // The size test stops one character from serving as both marks: with open and close both "|",
    // the line "|" stays whole. An empty mark turns the cutting off.
    if (!open.empty() && !close.empty() && first == 0 && last != std::string_view::npos &&
        last + close.size() == s.size() && s.size() >= open.size() + close.size())
        s = Trim(s.substr(open.size(), s.size() - open.size() - close.size()));
    return std::string(s);
}

// A line is a command when cutting the brackets shortens it: "[wait]" goes from 6 to 4, "wait"
// stays at 4.
bool ScenarioParser::IsCommandFomatLine(std::string_view line) { return Trim(line).size() != TrimBlace(line).size(); }

ScenarioParser::Dic ScenarioParser::GetParseCommand(std::string_view line) {
    Dic dic;
    std::string text = TrimBlace(line);
    size_t space = text.find(' ');
    // Without a space, find gives npos and substr takes the whole text as the name.
    dic[COMMAND] = text.substr(0, space);
    if (space != std::string::npos) GetParseParam(std::string_view(text).substr(space + 1), dic);
    return dic;
}

bool ScenarioParser::GetParseParam(std::string_view line, Dic& dic) {
    std::string text(line);
    // Bare words and unquoted values are stored only when a space follows, so the added one
    // completes the last of them. A quoted value is stored at its closing quote instead.
    text += ' ';
    Tokenizer t{dic};
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        switch (t.state) {
            case NAME:
                if (!t.Name(c)) {
                    // For "a =1" the space has already stored a as a bare word, so the "=" finds
                    // no key and index 2 is logged.
                    engine::Log::Error("invalid equal :" + text + " index=" + std::to_string(Utf16Index(text, i)));
                    return false;
                }
                break;
            case DATA_START: t.DataStart(c); break;
            case DATA: t.Data(c); break;
        }
    }
    return true;
}

void ScenarioParser::AddWord(Dic& dic, const std::string& key, const std::string& data) {
    if (!key.empty() && !data.empty()) dic[key] = data;
}

std::string ScenarioParser::GetCommandName(const Dic& dic) { return GetData(dic, COMMAND); }

std::string ScenarioParser::GetData(const Dic& dic, const std::string& key) {
    auto it = dic.find(key);
    return it != dic.end() && it->second ? *it->second : std::string();
}
