#pragma once
// Widget paths of the dialog template "Prefab/Dialog", shared by its builder
// and its tests. Each panel is a child of the root named as the panel (see
// the table in MyDialogTemplate.cpp); these paths are below a panel.
namespace dialog_paths {

constexpr const char* kShade = "Shade";
constexpr const char* kWindow = "Window";
constexpr const char* kTitle = "Window/TitleBar/Title";
constexpr const char* kMessage = "Window/Message";
constexpr const char* kScrollView = "Window/Scroll View";
constexpr const char* kScrollMessage = "Window/Scroll View/Message";
constexpr const char* kYesButton = "Window/YesButton";
constexpr const char* kNoButton = "Window/NoButton";
constexpr const char* kOkButton = "Window/OkButton";
constexpr const char* kCloseButton = "Window/CloseButton";
constexpr const char* kButtonCaption = "Text";

// The message box's band in a window of this height: below the title bar when
// it shows, up to near the window's top when it does not, above the buttons.
struct Band {
    float centerY;
    float height;
};
constexpr Band MessageBand(float windowHeight, bool titleShown) {
    const float top = windowHeight / 2 - (titleShown ? 110 : 40);
    const float bottom = -windowHeight / 2 + 150;
    return {(top + bottom) / 2, top - bottom};
}

}  // namespace dialog_paths
