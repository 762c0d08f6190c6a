#pragma once
// The mission gate: the event mission point a scenario needs against the
// route's current point, with the way on (play it) or the ways to earn it
// (gems through the refill panel, or the mini games).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/flow/ChangeSceneAsync.h"

class EventMission : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> requiredValueText, currentValueText;
    engine::Ref<engine::GameObject> replenishWithGemsButton, checkButton, clearButton;
    engine::Ref<engine::GameObject> ReplenishCanvas;  // the refill pop-up once opened
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Image> banner;
    bool isReplenishEnd = false;

    void TextUpdate();
    void ButtonUpdate();
    void ReplenishEnd() { isReplenishEnd = true; }
    void Replenish();
    void GoCheck();
    void NextStory();

protected:
    void Start() override;
    void Update() override;
};
