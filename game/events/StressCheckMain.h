#pragma once
// The stress-check questionnaire: the questions of "user/check/start" one
// at a time with back and next, one answer each, and all answers sent as
// one JSON body to "user/check/finish".
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/events/QuestionnaireWalk.h"

class ChangeSceneAsync;
class GaugeMaskScript;

class StressCheckMain : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> questionText;
    std::vector<engine::Ref<engine::Button>> answerButtons;
    std::vector<engine::Ref<engine::Text>> answerTexts, answerTexts_Select;
    std::vector<engine::Ref<engine::GameObject>> selectImageObjects;
    engine::Ref<engine::Button> back, next;
    engine::Ref<GaugeMaskScript> gaugeMaskScript, gaugeMaskScript_arrow;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    void Answer(int no);
    void Next();
    void Back();

    const events::QuestionnaireWalk* Walk() const { return walk_.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowQuestion();
    engine::Routine FinishRoutine();
    std::unique_ptr<events::QuestionnaireWalk> walk_;
    bool busy_ = false;
};
