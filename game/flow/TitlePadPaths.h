#pragma once
// Widget paths of the pad title "Title", shared by its builder and its tests.
namespace flow::pad_title_paths {

constexpr const char* kCanvas = "TitlePadCanvas";
constexpr const char* kTitle1 = "Title1";  // the press-start page
constexpr const char* kTitle1Show = "Title1/Show";
constexpr const char* kPressStart = "Title1/PressStartButton";
constexpr const char* kArrow = "Title1/Arrow";  // turns toward the press-start control
constexpr const char* kTitle2 = "Title2";  // the menu page
constexpr const char* kTitle2Show = "Title2/Show";
// Entry i is kEntry + i, with the children "On" and "Off".
constexpr const char* kEntry = "Title2/Menu/Entry";

}  // namespace flow::pad_title_paths
