#pragma once
// The quiz: one question of "minigame/get" with its first three answers.
// The server judges the answer; an accepted answer costs one stamina (the
// gauge stops at 0) and opens the result.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class ChangeSceneAsync;

class MiniGameQuiz : public engine::MonoBehaviour {
public:
    static constexpr int kCost = 1;  // whatever requireStamina says

    engine::Ref<engine::Text> question, selection01, selection02, selection03;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    // no: the value the answer button carries (its position, from 1).
    void Answer(int no);

protected:
    void Start() override;

private:
    engine::Routine AnswerRoutine(int no);
    bool busy_ = false;
};
