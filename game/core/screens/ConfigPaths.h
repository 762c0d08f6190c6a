#pragma once
// Widget paths of the settings scene, shared by its builder and its tests.
// A row is kCanvas/<page>/kPanel/<row>; its parts are below the row.
namespace screens::config_paths {

constexpr const char* kCanvas = "ConfigCanvas";
constexpr const char* kPageQuick = "PageQuick";
constexpr const char* kPageSound = "PageSound";
constexpr const char* kPageStory = "PageStory";
constexpr const char* kPageVoice = "PageVoice";
constexpr const char* kPanel = "Panel";
constexpr const char* kTitle = "Title";
constexpr const char* kHint = "Hint";
// Over every page: the return button (shown when the screen that opened
// this one left its name) and the page that fades in to leave for it.
constexpr const char* kReturnButton = "ReturnButton";
constexpr const char* kLeavePage = "Hide";

// Below a row.
constexpr const char* kRowLabel = "Label";
constexpr const char* kRowSlider = "Slider";  // quick page
constexpr const char* kRowBar = "Track/Bar";  // bar rows
constexpr const char* kRowSwitch = "Switch";  // on/off rows
constexpr const char* kRowSwitchText = "Switch/Text";
constexpr const char* kRowPortrait = "Portrait";  // system-voice row

}  // namespace screens::config_paths
