#pragma once
// The stress-check result: the server's comments, a memo for this result,
// the once-per-device disclaimer and the hearts the check earned.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class StressCheckResult : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> resultText, memoText;

    void SetMemoText(engine::InputField* field);
    void SendMemoText(engine::InputField* field);

protected:
    void Start() override;

private:
    engine::Routine PopupRoutine();
    engine::Routine MemoRoutine();
};
