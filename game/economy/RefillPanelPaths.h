#pragma once
// Widget paths of the refill panel, shared by its builder and its tests.
namespace economy::refill_paths {

constexpr const char* kRoot = "ReplenishPOP";
constexpr const char* kShade = "Shade";
constexpr const char* kWindow = "Shade/Window";
constexpr const char* kTitle = "Shade/Window/Title";
constexpr const char* kMessage = "Shade/Window/Message";
constexpr const char* kMessage2 = "Shade/Window/Message2";
// Story-gauge buttons "Gems1".."Gems5" (k+1 gems each) below kGaugeButtons.
constexpr const char* kGaugeButtons = "Shade/Window/GaugeButtons";
// Point buttons "Gems1".."Gems5" below kPointButtons.
constexpr const char* kPointButtons = "Shade/Window/PointButtons";
constexpr int kButtonCount = 5;
constexpr const char* kChooser = "Shade/Window/Chooser";
constexpr const char* kChooserDropdown = "Shade/Window/Chooser/Dropdown";
constexpr const char* kChooserValue = "Shade/Window/Chooser/Dropdown/Label";
constexpr const char* kBefore = "Shade/Window/Chooser/Before";
constexpr const char* kAfter = "Shade/Window/Chooser/After";
constexpr const char* kChooserOk = "Shade/Window/Chooser/OkButton";
constexpr const char* kDecide = "Shade/Window/DecideButton";
constexpr const char* kDecideText = "Shade/Window/DecideButton/Text";
constexpr const char* kClose = "Shade/Window/CloseButton";

}  // namespace economy::refill_paths
