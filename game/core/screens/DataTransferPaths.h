/*
 * Slash-separated names that lead from the canvas down to a widget. The scene builder names its
 * top-level nodes with the short constants and looks up the finished widgets with the longer ones.
 * Children of the panels get their names from literals in the builder, so a longer path resolves
 * only while its segments equal those literals.
 */
#pragma once
// Widget paths of the data-transfer scene, shared by its builder and its tests.
namespace screens::transfer_paths {

constexpr const char* kCanvas = "DataTransferCanvas";
constexpr const char* kLead = "Lead";
constexpr const char* kNotes = "Notes/Text";
constexpr const char* kCreateCodeButton = "CreateCodeButton";
constexpr const char* kConfirmCodeButton = "ConfirmCodeButton";
// A name relative to a button, not a path from the canvas.
constexpr const char* kButtonCaption = "Text";

// The three modal panels; their widgets are below kWindow.
constexpr const char* kCreatePanel = "CreateCodeCanvas";
constexpr const char* kConfirmPanel = "ConfirmCodeCanvas";
constexpr const char* kCreatedPanel = "CreatedCodeCanvas";
constexpr const char* kWindow = "Window";

// The full paths spell out the panel and window names again, so renaming kCreatePanel alone would
// break the lookups below it.
constexpr const char* kCreateLead = "CreateCodeCanvas/Window/Lead";
constexpr const char* kCreatePasswordLabel = "CreateCodeCanvas/Window/PasswordLabel";
constexpr const char* kCreatePassword = "CreateCodeCanvas/Window/Password";
constexpr const char* kCreateRetypeLabel = "CreateCodeCanvas/Window/RetypeLabel";
constexpr const char* kCreateRetype = "CreateCodeCanvas/Window/PasswordRetype";
constexpr const char* kCreateHint = "CreateCodeCanvas/Window/Hint";
constexpr const char* kCreateOk = "CreateCodeCanvas/Window/OkButton";
constexpr const char* kCreateClose = "CreateCodeCanvas/Window/CloseButton";

constexpr const char* kConfirmLead = "ConfirmCodeCanvas/Window/Lead";
constexpr const char* kConfirmPassword = "ConfirmCodeCanvas/Window/Password";
constexpr const char* kConfirmOk = "ConfirmCodeCanvas/Window/OkButton";
constexpr const char* kConfirmClose = "ConfirmCodeCanvas/Window/CloseButton";

constexpr const char* kCreatedLead = "CreatedCodeCanvas/Window/Lead";
constexpr const char* kCreatedCodeBox = "CreatedCodeCanvas/Window/CodeBox";
// The code and the password each sit in a box, one level deeper than the window's other widgets.
constexpr const char* kCreatedCode = "CreatedCodeCanvas/Window/CodeBox/Code";
constexpr const char* kCreatedPassword = "CreatedCodeCanvas/Window/PasswordBox/Password";
constexpr const char* kCreatedCopy = "CreatedCodeCanvas/Window/CopyButton";
constexpr const char* kCreatedClose = "CreatedCodeCanvas/Window/CloseButton";

}  // namespace screens::transfer_paths
