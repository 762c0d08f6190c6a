#pragma once
// Object paths of the recommended links screen and its two templates.
namespace ui_paths::links {
inline constexpr const char* kSceneName = "OsusumeGame";
inline constexpr const char* kRoot = "OsusumeGameCanvas";
inline constexpr const char* kContent = "Scroll/Content";
inline constexpr const char* kBannerTemplate = "Prefab/OsusumeGameBanner";
inline constexpr const char* kCategoryTemplate = "Prefab/OsusumeGameCategory";
// Inside a category block and a banner entry.
inline constexpr const char* kCategoryImage = "Title";
inline constexpr const char* kCategoryContent = "Content";
inline constexpr const char* kBannerImage = "Image";
inline constexpr const char* kBannerText = "Text";
}  // namespace ui_paths::links
