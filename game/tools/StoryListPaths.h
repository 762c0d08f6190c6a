#pragma once
// Object paths of the story list (scene "StoryList"), shared by the scene's
// code and the tests.
#include <string>

namespace tools::story_list_paths {

constexpr const char* kCanvas = "StoryListCanvas";
constexpr const char* kContent = "StoryListCanvas/List/Content";
constexpr const char* kNewButton = "StoryListCanvas/TopBar/New";
// A row's name under the content object, and its parts.
inline std::string Row(int i) { return "storyListObject_" + std::to_string(i); }
constexpr const char* kRowManagementId = "ManagementId";
constexpr const char* kRowTitle = "Title";
constexpr const char* kRowTargetChara = "TargetChara";
constexpr const char* kRowStage = "Stage";
constexpr const char* kRowStoryNo = "StoryNo";
constexpr const char* kRowEdit = "Edit";
constexpr const char* kRowDelete = "Delete";

}  // namespace tools::story_list_paths
