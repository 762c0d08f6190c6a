#pragma once
// Widget paths of the two name-entry scenes, shared by their builders and tests.
namespace flow::name_paths {

// "ChangeName": the text fields.
constexpr const char* kFieldCanvas = "ChangeNameCanvas";
constexpr const char* kLastName = "LastNameField";
constexpr const char* kFirstName = "FirstNameField";
constexpr const char* kEnter = "EnterButton";

// "NameInput": the kana grid. Name characters are kNameChar + index, their
// underlines kNameBar + index, the grid's texts kGridText + index.
constexpr const char* kGridCanvas = "NameInputCanvas";
constexpr const char* kNameChar = "Name/Char";
constexpr const char* kNameBar = "Name/Bar";
constexpr const char* kGrid = "Grid";
constexpr const char* kGridText = "Grid/Keys";
constexpr const char* kGridCursor = "Grid/Cursor";
constexpr const char* kWindow = "SelectName";
constexpr const char* kWindowText = "SelectName/Text";
constexpr const char* kWindowCursor = "SelectName/Cursor";
constexpr const char* kDecide = "DecideButton";  // the name as it stands, asked about, then on

}  // namespace flow::name_paths
