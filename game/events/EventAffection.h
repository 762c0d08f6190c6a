#pragma once
// The affection gate: the mission gate's design for the event story point,
// earned with gems only.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/flow/ChangeSceneAsync.h"

class EventAffection : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> requiredValueText, currentValueText;
    engine::Ref<engine::Image> banner;
    engine::Ref<engine::GameObject> replenishWithGemsButton, clearButton;
    engine::Ref<engine::GameObject> ReplenishCanvas;  // the refill pop-up once opened
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    void TextUpdate();
    void ButtonUpdate();
    void ReplenishEventAffection();
    void NextStory();

protected:
    void Start() override;
    void Update() override { TextUpdate(), ButtonUpdate(); }
};
