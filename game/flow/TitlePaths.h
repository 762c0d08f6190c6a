#pragma once
// Widget paths of the title scene "Top", shared by its builder and its tests.
namespace flow::title_paths {

constexpr const char* kCanvas = "TitleCanvas";
constexpr const char* kLogo = "Logo";
constexpr const char* kStartButton = "StartButton";
constexpr const char* kTransferButton = "TransferButton";
constexpr const char* kContactButton = "ContactButton";
constexpr const char* kVersion = "Version";
constexpr const char* kSparkle = "SparkleHolder/Sparkle";

// The take-over panel; its widgets are below kWindow.
constexpr const char* kTransferPanel = "DataTransferCanvas";
constexpr const char* kReadText = "DataTransferCanvas/Window/ReadText";
constexpr const char* kNotes = "DataTransferCanvas/Window/Notes";
constexpr const char* kIdField = "DataTransferCanvas/Window/IdField";
constexpr const char* kPasswordField = "DataTransferCanvas/Window/PasswordField";
constexpr const char* kDecideButton = "DataTransferCanvas/Window/DecideButton";
constexpr const char* kCloseButton = "DataTransferCanvas/Window/CloseButton";

}  // namespace flow::title_paths
