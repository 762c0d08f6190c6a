#pragma once
// Widget paths of the backlog window, below its root (kRoot), shared by its
// builder and the tests. Each entry panel "Log0".."Log2" (oldest shown
// first) is a button with the children below.
namespace story::backlog_paths {

constexpr const char* kRoot = "BackLog";
constexpr const char* kSlider = "Slider";
constexpr const char* kPanels[] = {"Log0", "Log1", "Log2"};
constexpr const char* kName = "BackName";
constexpr const char* kMessage = "BackMessage";
constexpr const char* kVoice = "Voice";
// The template the on-demand window is made from.
constexpr const char* kTemplate = "Prefab/BackLog";

}  // namespace story::backlog_paths
