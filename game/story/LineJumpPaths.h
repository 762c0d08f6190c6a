#pragma once
// Widget paths of the line jump (a development aid), shared by its builder
// and the tests. It exists only when the build or the settings enable it.
namespace story::linejump_paths {

constexpr const char* kRoot = "LineJump";  // below the story canvas
constexpr const char* kInput = "LineJump/Input";
constexpr const char* kGo = "LineJump/Go";
constexpr const char* kMessage = "LineJump/Message";
// The setting that enables it (resources/settings.json), default off.
constexpr const char* kSetting = "story_line_jump";

}  // namespace story::linejump_paths
