#pragma once
// Object paths of the story form (scene "StoryManager"), shared by the
// scene's code and the tests.
#include <string>

namespace tools::story_form_paths {

constexpr const char* kCanvas = "StoryManagerCanvas";
constexpr const char* kRoot = "StoryManagerCanvas/Form";
constexpr const char* kTextId = "StoryManagerCanvas/Form/TopBar/Id";
constexpr const char* kTextManagementId = "StoryManagerCanvas/Form/TopBar/ManagementId";
constexpr const char* kRecordSelector = "StoryManagerCanvas/Form/TopBar/Records";
constexpr const char* kSaveButton = "StoryManagerCanvas/Form/TopBar/Save";
constexpr const char* kPreviewButton = "StoryManagerCanvas/Form/TopBar/Preview";
constexpr const char* kBackButton = "StoryManagerCanvas/Form/TopBar/Back";
constexpr const char* kImageTestButton = "StoryManagerCanvas/Form/TopBar/ImageTest";
constexpr const char* kImageUploadButton = "StoryManagerCanvas/Form/TopBar/ImageUpload";
constexpr const char* kPreviewHonbun01Button = "StoryManagerCanvas/Form/Block1/PreviewHonbun01";
constexpr const char* kTicketSelector = "StoryManagerCanvas/Form/Fields/Ticket";
// Block n (1 or 2) and its choice selector.
std::string Block(int block);
std::string BlockSelector(int block);

// The input field of a record field ("title", "honbun01Select02_Trust", ...).
std::string Field(const std::string& name);
// The parent object of choice k (1 to 3) of block n (1 or 2).
std::string ChoiceGroup(int block, int choice);

}  // namespace tools::story_form_paths
