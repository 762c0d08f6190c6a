#pragma once
// Object paths of the still screen, shared by the scene's code and tests.
namespace tools::still_paths {

constexpr const char* kCanvas = "StillCanvas";
constexpr const char* kFileSelector = "StillCanvas/TopBar/dropdown_RegistrationFile";
constexpr const char* kLoadButton = "StillCanvas/TopBar/Load";
constexpr const char* kSaveButton = "StillCanvas/TopBar/Save";
constexpr const char* kAddButton = "StillCanvas/TopBar/Add";
constexpr const char* kContent = "StillCanvas/List/Content";
// Every row is named so; its place under the content object is its order.
constexpr const char* kRow = "stillRegistration";
// A row's parts.
constexpr const char* kRowLabel = "stillNoText";
constexpr const char* kRowFileName = "stillFileName";
constexpr const char* kRowOpenType = "openType";
constexpr const char* kRowDefault = "thumnail_default";
constexpr const char* kRowClose = "thumnail_close";
constexpr const char* kRowOpen = "thumnail_open";
constexpr const char* kRowPosition = "InsertPos";
constexpr const char* kRowInsert = "Insert";
constexpr const char* kRowDelete = "Delete";

}  // namespace tools::still_paths
