#pragma once
// Pad-driven companions of the settings widgets: the picture that shows a
// switch. The companion that records the pending move of a selected control
// (MyButtonSliderEvent) is one of the shared button event components.
#include <string>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/ButtonEvents.h"

class ConfigOnOff;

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
