#pragma once
// The stress-check top screen: a category, a once-per-device consent to
// the handling of the answers, the start of the questionnaire, the filter
// of categories not yet done, and the history of the last three results
// with a memo each. The consent is kept with the version of the notice the
// player agreed to.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class ChangeSceneAsync;

class StressCheckManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kConsentKey = "velq_mental_privacy_policy";
    // The consent dialog's title and notice, in the player's language.
    static std::string ConsentTitle();
    static std::string ConsentText();

    std::vector<engine::Ref<engine::Button>> categoryButtons;
    std::vector<engine::Ref<engine::GameObject>> buttonImages;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::GameObject> historyPOP;
    std::vector<engine::Ref<engine::Button>> TabBUttons;
    std::vector<engine::Ref<engine::GameObject>> TabOnImages;
    std::vector<engine::Ref<engine::Text>> historyDateTexts;
    engine::Ref<engine::Text> historyText, memoText;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> contentSizeFitter;  // the content the layout fits
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    std::optional<std::string> selectCategory;
    int id = 0;
    bool isNoImplement = false;

    void SetCategory(int no);
    void CheckStart();
    void NoImplement();
    void CheckHistory();
    void SetHistory(int no);
    void SetMemoText(engine::InputField* field);
    void SendMemoText(engine::InputField* field);

protected:
    void Start() override;

private:
    engine::Routine StartRoutine(std::string category);
    engine::Routine HistoryRoutine();
    engine::Routine HistoryDisplay(int no);
    engine::Routine MemoRoutine();
    bool busy_ = false;
};
