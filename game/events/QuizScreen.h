#pragma once
// The quiz: one question of "minigame/get" with its first three answers.
// The server judges the answer; an accepted answer costs one stamina and
// opens the result. The answer is refused before any call while the gauge
// holds less than that one stamina, so no answer is ever free.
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
    // A finished refill closes its panel on the next frame.
    void Update() override;

private:
    engine::Routine AnswerRoutine(int no);
    void OpenRefill();
    bool busy_ = false;
    bool refilled_ = false;
    engine::Ref<engine::GameObject> refillPanel_;
};
