#pragma once
// The scenarios of one event route: the list of the route's scenario files
// and the form, which previews the scenario in the story scene and comes
// back as it was.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/story/StoryPorts.h"
#include "game/tools/Record.h"
#include "game/tools/RecordForm.h"

namespace tools {

struct CreateEventRoot_Scenario_List {
    static constexpr const char* kSceneName = "EventRoute_Scenario_List";
    // The route whose scenarios are listed: its entry of the route path list.
    static inline std::string static_dirname;
};

const RecordDescription& RouteScenarioDescription();

// The scenario form's own part beside the generic form: the record
// selector, the management code display, the preview and its backup.
class CreateEventRoot_Scenario_Manager : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "EventRoute_Scenario_Manager";
    static constexpr const char* kPreviewFlag = "EventRoot_Scenario_Manager";

    static inline std::optional<Record> static_data;  // the scenario to edit
    static inline std::string& scenarioText = story::StorySources::routeScenarioText;
    static inline int dropdownValue = 0;
    // The form as the last preview left it: texts as typed and selector
    // indices, by control name.
    static inline std::map<std::string, std::string> bak_inputfield;
    static inline std::map<std::string, int> bak_dropdown;

    engine::Ref<RecordForm> form;
    engine::Ref<engine::Text> text_Managementid;
    engine::Ref<engine::Dropdown> dropdown;  // the route's scenario files

    void StartSteps();
    void GetScenarioList();
    void GetScenarioData();
    void PreView();
    void PreView(const std::string& control);
    void HonbunSelectCheck();

protected:
    void Update() override;

private:
    engine::Routine ScenarioListRoutine();
    engine::Routine ScenarioDataRoutine();
    void BackUpForm();
    void RestoreForm();
    void StartPreview();
};

}  // namespace tools
