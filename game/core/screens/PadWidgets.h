#pragma once
// Pad-driven companions of the settings widgets: the companion that records the
// pending move of a selected control, and the picture that shows a switch.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class ConfigOnOff;

class MyButtonSliderEvent : public engine::MonoBehaviour, public engine::IMoveHandler, public engine::IDeselectHandler {
public:
    // The pending move (x, y), then cleared to (0, 0).
    std::pair<float, float> GetMove();

    void OnMove(engine::AxisEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;

private:
    float x_ = 0, y_ = 0;
};

// Shows the "on" or "off" look of a switch whenever its value changes.
class ChangeOnOffImage : public engine::MonoBehaviour {
public:
    engine::Ref<ConfigOnOff> onOff;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> caption;  // may be absent
    engine::SpritePtr onSprite, offSprite;
    engine::Color onColor = engine::Color::white(), offColor = engine::Color::white();
    std::string onText = "ON", offText = "OFF";
    bool isOn = true;  // the "on" look means the value 1

    int shown() const { return shown_; }

protected:
    void Update() override;

private:
    int shown_ = -1;
};
