/*
 * Polls the switch and repaints the picture and caption only when its value differs from the one
 * last shown.
 */
#include "game/core/screens/PadWidgets.h"

#include "game/core/Config.h"
#include "game/core/screens/ConfigWidgets.h"

void ChangeOnOffImage::Update() {
    if (Config::upDateStop || !onOff) return;
    int value = onOff->GetValue();
    if (value == shown_) return;
    shown_ = value;
    // With isOn false the looks swap: value 0 gives false == false, so "on" shows.
    bool showOn = (value == 1) == isOn;
    if (engine::Image* img = image.get()) {
        if (onSprite || offSprite) img->sprite = showOn ? onSprite : offSprite;
        img->color = showOn ? onColor : offColor;
    }
    if (engine::Text* t = caption.get()) t->text = showOn ? onText : offText;
}
