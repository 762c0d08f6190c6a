#pragma once
// Widget paths of the in-story system menu, shared by its builder and the
// tests. The menu panel is made under the story screen's host "SystemMenu".
namespace story::systemmenu_paths {

constexpr const char* kPanel = "SystemMenuPanel";
constexpr const char* kTemplate = "Prefab/SystemMenuPanel";
constexpr const char* kReplayTemplate = "Prefab/SystemMenuPanel_ReplayMode";
// Entries below the panel; each is a button with a caption "Text".
constexpr const char* kConfig = "Config";
constexpr const char* kSave = "Save";
constexpr const char* kLoad = "Load";
constexpr const char* kTitle = "Title";
constexpr const char* kReplayRoom = "SceneReplayRoom";
constexpr const char* kCaption = "Text";

}  // namespace story::systemmenu_paths
