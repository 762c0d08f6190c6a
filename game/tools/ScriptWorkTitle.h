#pragma once
// The script work title (scene "ScriptWorkTitle"): plays a script of the
// local development folder or a server scenario, and comes back here when
// it ends; also enters the normal game with adjusted review timing and
// switches a few debugging values.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class FileManager;

namespace tools {

class ScriptWorkTitle : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "ScriptWorkTitle";
    static constexpr int kReviewDays = 122;

    engine::Ref<engine::GameObject> LocalLayer;
    engine::Ref<engine::Text> accessText;
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<engine::Dropdown> LanguageSelectDropdown;
    engine::Ref<engine::Dropdown> RouteSelectDropdown;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::InputField> reviewDebug_Activation_InputField;
    engine::Ref<engine::InputField> reviewDebug_NextDisplay_InputField;

    FileManager* filemanager = nullptr;
    int language = 0;
    int routeSelect = 0;

    // The "lang" of the server scenario start for a language index.
    static std::string LanguageCode(int index);
    // The local development scenario folder.
    static std::string LocalScenarioFolder();

    void Decide();
    void API_Decide();
    void SetLanguage();
    void SetRoute();
    // False when a review field is not a whole number (nothing stored then).
    bool StartNormalMode();
    void GaugeDebug(int num);
    void LoginBonusDebug(engine::GameObject* obj);
    void DeleteDownloadAssets();

protected:
    void Start() override;

private:
    void ListLocalScripts();
    engine::Routine ServerScenarioStart();
};

}  // namespace tools
