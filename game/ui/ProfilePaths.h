#pragma once
// Object paths of the profile screen.
#include <string>

namespace ui_paths::profile {
inline constexpr const char* kSceneName = "MyDate";
inline constexpr const char* kRoot = "MyDataCanvas";
inline constexpr const char* kName = "Panel/UserName";
inline constexpr const char* kId = "Panel/UserID";
inline constexpr const char* kBirthday = "Panel/Birthday";
inline constexpr int kCharaTexts = 4;
// The share of a picture of this screen.
inline constexpr const char* kShareButton = "Panel/ShareButton";
inline constexpr const char* kShare = "Share";
inline std::string CharaText(int k) { return "Panel/Chara" + std::to_string(k) + "/Text"; }
}  // namespace ui_paths::profile
