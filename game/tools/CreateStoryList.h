#pragma once
// The story list (scene "StoryList"): every story record of the development
// server as a row with edit and delete, and a button for a new story.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/tools/StoryRecord.h"

namespace tools {

struct StoryDataList {
    std::vector<StoryData> data;
};

// One row of the list.
class CreateStoryListObjectScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> text_managementID, text_title, text_targetChara, text_stage, text_storyNo;
    engine::Ref<engine::Button> button_hensyu, button_delete;
};

class CreateStoryList : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "StoryList";

    engine::Ref<engine::GameObject> contentObj;
    StoryDataList storyDataList;
    std::vector<std::string> paths;  // of the rows, in order

    void GetScenarioList();
    void EditScenarioData(const StoryData& data);
    void DeleteScenarioData(const std::string& filename);
    void EditNewItemRegistrationData();

    // The row template.
    static engine::ui::Node storyListObjectPrefab();

protected:
    void Start() override { GetScenarioList(); }

private:
    engine::Routine ListRoutine();
    engine::Routine DeleteRoutine(std::string filename);
    void BuildRows();
};

}  // namespace tools
