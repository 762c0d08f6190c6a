/*
 * Names shared by the birthday screen's builder and its captions. The "Panel/..." paths start
 * below the canvas kRoot and must match the node names the builder gives.
 */
#pragma once
// Object paths of the birthday registration screen.
namespace ui_paths::birthday {
inline constexpr const char* kSceneName = "BirthDayRegist";
inline constexpr const char* kRoot = "BirthdayCanvas";
inline constexpr const char* kTitle = "Panel/Title";
inline constexpr const char* kYear = "Panel/DropdownYear";
inline constexpr const char* kMonth = "Panel/DropdownMonth";
inline constexpr const char* kDay = "Panel/DropdownDay";
inline constexpr const char* kDecide = "Panel/DecideButton";
// Not an object path: it tells the label lookup which set of captions to use.
inline constexpr const char* kLabels = "Birthday";
}  // namespace ui_paths::birthday
