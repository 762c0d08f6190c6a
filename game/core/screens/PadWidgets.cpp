#include "game/core/screens/PadWidgets.h"

#include "engine/input/Input.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigWidgets.h"

using engine::Input;

std::pair<float, float> MyButtonSliderEvent::GetMove() {
    std::pair<float, float> move{x_, y_};
    x_ = y_ = 0;
    return move;
}

void MyButtonSliderEvent::OnMove(engine::AxisEventData&) {
    x_ = Input::GetAxisRaw("Horizontal");
    y_ = Input::GetAxisRaw("Vertical");
    if (Input::GetButton("Dleft")) x_ = -1;
    if (Input::GetButton("Dright")) x_ = 1;
    if (Input::GetButton("Dup")) y_ = 1;
    if (Input::GetButton("Ddown")) y_ = -1;
    // A fresh press of the axis counts as a whole step.
    if (Input::GetButtonDown("Horizontal") && x_ != 0) x_ = x_ < 0 ? -1.0f : 1.0f;
    if (Input::GetButtonDown("Vertical") && y_ != 0) y_ = y_ < 0 ? -1.0f : 1.0f;
}

void MyButtonSliderEvent::OnDeselect(engine::BaseEventData&) { x_ = y_ = 0; }

void ChangeOnOffImage::Update() {
    if (Config::upDateStop || !onOff) return;
    int value = onOff->GetValue();
    if (value == shown_) return;
    shown_ = value;
    bool showOn = (value == 1) == isOn;
    if (engine::Image* img = image.get()) {
        if (onSprite || offSprite) img->sprite = showOn ? onSprite : offSprite;
        img->color = showOn ? onColor : offColor;
    }
    if (engine::Text* t = caption.get()) t->text = showOn ? onText : offText;
}
