#pragma once
// The story form (scene "StoryManager"): edits one story record, saves it
// to the development server and previews it in the story scene, coming back
// with the form as it was.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/story/StoryPorts.h"
#include "game/tools/InputFieldCustom.h"
#include "game/tools/StoryRecord.h"

namespace tools {

// One input field of the form: the record field it edits.
struct StoryFormField {
    enum class Kind { Plain, Number, Scrolling };
    const char* name;
    Kind kind;
    std::optional<std::string> StoryData::*text = nullptr;
    int StoryData::*number = nullptr;
};
const std::vector<StoryFormField>& StoryFormFields();

class CreateStoryManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "StoryManager";

    // The record the list hands over; read and cleared at start.
    static inline std::optional<StoryData> static_data;
    // The last preview's script, which the story scene plays.
    static inline std::string& scenarioText = story::StorySources::authoringText;
    static inline int dropdownValue = 0;
    // The form as the last preview left it: field texts as typed, by field
    // name, and the three selectors.
    static inline std::map<std::string, std::string> bak_inputfield;
    static inline int bak_dropdown_ticket = 0;
    static inline int bak_dropdown_honbun01Select = 0;
    static inline int bak_dropdown_honbun02Select = 0;

    engine::Ref<engine::Text> text_id;
    engine::Ref<engine::Text> text_Managementid;
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<engine::Dropdown> dropdown_ticket;
    engine::Ref<engine::Dropdown> dropdown_honbun01Select;
    engine::Ref<engine::Dropdown> dropdown_honbun02Select;
    std::map<std::string, engine::Ref<engine::InputField>> inputfields;
    // The parents of each block's three choice-text fields.
    std::vector<engine::Ref<engine::GameObject>> block1Choices, block2Choices;
    engine::Ref<engine::Image> image;  // the image test's picture
    bool isProcessing = false;
    engine::TexturePtr tex;

    void InitStoryManager();
    void GetScenarioList();
    void GetScenarioData();
    void PushStoryText();
    void PreView();
    void PreView(const std::string& fieldName);
    void HonbunSelectCheck();
    void ReturnStoryList();
    void TestGetImage();
    void PushImageData();

    std::string FieldText(const std::string& name) const;
    InputFieldCustom* Scrolling(const std::string& name) const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine ScenarioListRoutine();
    engine::Routine ScenarioDataRoutine();
    engine::Routine SaveRoutine();
    engine::Routine ImageTestRoutine();
    engine::Routine ImageUploadRoutine();
    void FillForm(const StoryData& data);
    StoryData RecordFromForm(const std::string& id) const;
    void BackUpForm();
    void RestoreForm();
    void StartPreview();
    std::string SelectedCaption() const;
};

}  // namespace tools
