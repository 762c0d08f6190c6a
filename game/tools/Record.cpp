/*
 * Turns JSON text into records that hold just the keys a description lists, in its order, and
 * reads values back out for the form. Decoding starts from NewRecord and overwrites the keys it
 * finds, so a missing key keeps its initial value. The result is lenient per value: a wrong type
 * is replaced and does not fail the record. ParseFormNumber is the shared number reading behind
 * both numeric strings in files and typed form text.
 */
#include "game/tools/Record.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tools {

namespace {

bool IsNumeric(FieldKind k) { return k == FieldKind::Number || k == FieldKind::Selector; }

nlohmann::ordered_json Initial(const RecordField& f) {
    if (IsNumeric(f.kind) && f.initial.is_null()) return 0;
    return f.initial;
}

// The JSON reader's conversions: a whole number, a fraction cut, or a
// number written as text; anything else is the initial value.
nlohmann::ordered_json ReadNumber(const nlohmann::ordered_json& v, const RecordField& f) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        // A number beyond int falls through to the initial value: 3000000000 is not wrapped or
        // clamped.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    } else if (v.is_number_float()) {
        // The fraction is cut toward zero, 2.9 to 2 and -2.9 to -2. The range test must precede
        // the cast, which is undefined for a double outside int.
        const double x = std::trunc(v.get<double>());
        if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max()) return static_cast<int>(x);
    } else if (v.is_string()) {
        // Text that is no number gives 0 here, not the field's initial value.
        return ReadFormNumber(v.get<std::string>());
    }
    return Initial(f);
}

nlohmann::ordered_json ReadValue(const nlohmann::ordered_json& v, const RecordField& f) {
    switch (f.kind) {
        case FieldKind::Number:
        case FieldKind::Selector: return ReadNumber(v, f);
        case FieldKind::Kept: return v;
        // Null is let through for text kinds because it means the text was never set.
        default: return v.is_string() || v.is_null() ? v : Initial(f);
    }
}

}  // namespace

Record NewRecord(const RecordDescription& d) {
    // Made an object explicitly, so a description without keys gives {} and not null.
    Record r = Record::object();
    for (const RecordField& f : d.fields)
        if (!f.key.empty()) r[f.key] = Initial(f);
    return r;
}

std::optional<Record> DecodeRecord(const RecordDescription& d, const std::string& text) {
    auto j = Record::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return NormalizedRecord(d, j);
}

Record NormalizedRecord(const RecordDescription& d, const nlohmann::ordered_json& j) {
    Record r = NewRecord(d);
    if (!j.is_object()) return r;
    // Walking the description, not the input, drops unknown keys and keeps field order whatever
    // order the file had.
    for (const RecordField& f : d.fields)
        if (!f.key.empty())
            if (auto it = j.find(f.key); it != j.end()) r[f.key] = ReadValue(*it, f);
    return r;
}

std::string TextOf(const Record& r, const std::string& key) {
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int NumberOf(const Record& r, const std::string& key) {
    auto it = r.find(key);
    return it != r.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string FieldTextOf(const Record& r, const RecordField& f) {
    return IsNumeric(f.kind) ? std::to_string(NumberOf(r, f.key)) : TextOf(r, f.key);
}

std::optional<int> ParseFormNumber(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(" \t\r\n");
    const char* b = text.data() + first;
    const char* e = text.data() + last + 1;
    // from_chars takes a minus but no plus, so "+5" is stepped to "5". "+-5" and a lone "+" keep
    // their plus and are rejected below.
    if (*b == '+' && e - b > 1 && b[1] != '-') ++b;
    int value = 0;
    auto [end, ec] = std::from_chars(b, e, value);
    // Both tests are needed: ec catches overflow and text without digits, while end != e catches
    // trailing characters as in "12a".
    if (ec != std::errc() || end != e) return std::nullopt;
    return value;
}

int ReadFormNumber(const std::string& text) { return ParseFormNumber(text).value_or(0); }

std::optional<FolderFields> FoldersOf(const RecordDescription& d) {
    // Empty folder fields mean the call can go ahead without a folder, unlike nullopt, which stops
    // it.
    if (!d.folders) return FolderFields{};
    return d.folders();
}

}  // namespace tools
