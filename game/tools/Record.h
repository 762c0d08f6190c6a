#pragma once
// The authoring tools' records described as data: every family is a list of
// fields in file order, each of a kind that says how the form edits it and
// how the file holds it. One list screen and one form serve every family.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/tools/DevServerProtocol.h"

namespace tools {

// A record as its file holds it: the described keys in field order.
using Record = nlohmann::ordered_json;

enum class FieldKind {
    Text,  // one line, a JSON string (null until set)
    Number,  // one line, a JSON whole number (0 when the text is not one)
    MultiLine,  // a scrolling field, a JSON string
    Picture,  // the picture's name, a JSON string; the form shows the picture
    Selector,  // a drop-down, its selected index as a JSON number
    Kept,  // no control: the value travels unchanged from the file back to it
};

struct RecordField {
    std::string key;  // the JSON key; a field of the form only has none
    FieldKind kind = FieldKind::Text;
    std::string label;  // caption key of the authoring labels
    std::vector<std::string> options = {};  // a selector's option caption keys
    nlohmann::ordered_json initial = nullptr;  // in a new record (numbers and selectors 0)
    std::string name = {};  // the control's name when it has no key
    const std::string& control() const { return key.empty() ? name : key; }
};

// A text of a list row: the record's value at key, in the row's part.
struct RowColumn {
    std::string key;
    std::string part;
    std::string label;
    float width;
};

// A row button beyond edit and delete: runs with the row's path.
struct RowAction {
    std::string part;
    std::string label;
    std::function<void(const std::string& path)> run;
};

struct RecordDescription {
    std::string canvas;  // prefix of the screens' object names ("Shop")
    const DevFamily* family = nullptr;
    std::string listScene, formScene;
    std::string listTitle;  // caption keys
    std::string newLabel;
    std::string rowPrefix;  // a row is rowPrefix + index
    std::vector<RecordField> fields;
    std::vector<RowColumn> columns;
    std::vector<RowAction> rowActions = {};
    // The folder fields of every call; nullopt while no folder is chosen
    // (then the screens send nothing). Null: the family has none.
    std::function<std::optional<FolderFields>()> folders = nullptr;
    // The record the list hands to the form (the form reads and clears it).
    std::optional<Record>* handOver = nullptr;
    std::string listBackScene = {};  // "" : the list has no back button
    bool countControl = false;  // the form can number a record by the list's length
    // Fills what the form derives on saving (a management code).
    std::function<void(Record&)> complete = nullptr;
};

// A new record: every described key with its initial value.
Record NewRecord(const RecordDescription& d);
// A record reply: the described keys of a JSON object, each read leniently
// (a number written as text is read as one; a wrong type gives the
// initial value); keys the family does not describe are passed over.
// Nullopt when the reply is not a JSON object.
std::optional<Record> DecodeRecord(const RecordDescription& d, const std::string& text);
// The same reading of a JSON object already parsed (anything else gives a
// new record).
Record NormalizedRecord(const RecordDescription& d, const nlohmann::ordered_json& j);

// A string value, "" for null or another type; a whole number, 0 otherwise.
std::string TextOf(const Record& r, const std::string& key);
int NumberOf(const Record& r, const std::string& key);
// The form's text of a value: numbers in decimal.
std::string FieldTextOf(const Record& r, const RecordField& f);

// A number field as staff type it: a decimal whole number, blanks around
// it and a leading sign allowed; anything else, or beyond 32 bits, is 0.
int ReadFormNumber(const std::string& text);
// The same reading, nullopt where ReadFormNumber gives 0 for bad text.
std::optional<int> ParseFormNumber(const std::string& text);

// The folder fields now, or nullopt while none is chosen.
std::optional<FolderFields> FoldersOf(const RecordDescription& d);

}  // namespace tools
