#pragma once
// The still screen: one numbered still list file of the development server
// as rows (a still's file name, how it opens, three thumbnails) that staff
// add, insert, move and delete, saved back whole.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"

namespace tools {

struct StillData {
    std::string stillFileName;
    int openType = 0;
    std::string defaultThumnail;
    std::string closeThumnail;
    std::string openThumnail;
};
struct StillRegistrationData {
    std::vector<StillData> data;
};
// The file as JSON, keys in field order; a reply that is not such a file
// decodes to nothing.
std::string StillRegistrationJson(const StillRegistrationData& d);
std::optional<StillRegistrationData> DecodeStillRegistration(const std::string& text);
// "スチル" and the 1-based position in full-width digits.
std::string StillLabel(int position);
// The options of a row's open-type selector.
std::vector<std::string> StillOpenTypes();

class CreateStillManager;

class CreateStillRegistration : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> stillNoText;
    engine::Ref<engine::InputField> stillFileName, thumnail_open, thumnail_close, thumnail_default;
    engine::Ref<engine::Dropdown> openType;
    engine::Ref<CreateStillManager> stillManager;
    int stillRegistrationNo = 0;

    void DeleteThisObject();
    void ChangeInsertPos(engine::InputField& inputField);
};

class CreateStillManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "StillManager";

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Dropdown> dropdown_RegistrationFile;
    std::vector<engine::Ref<CreateStillRegistration>> stillRegistrationList;
    bool isProcessing = false;

    void GetStillRegistrationData();
    void PushStillRegistration();
    CreateStillRegistration* AddStillRegistration();
    CreateStillRegistration* AddStillRegistration(int insertPos);
    void ChangeInsertStillRegistration(int BaseNo, int InsertNo);
    void UpdateStillRegistration(int RemoveNo);
    void InitStillRegistration();

    // The selected file's name: "StillRegistration_" + (index + 1) + ".json".
    std::string FileName() const;
    static engine::ui::Node stillRegistration_prefab();

protected:
    void Start() override { GetStillRegistrationData(); }

private:
    engine::Routine LoadRoutine();
    engine::Routine SaveRoutine();
};

}  // namespace tools
