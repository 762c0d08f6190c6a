/*
 * Sets the rectangle's size from the preferred size of the Text found in Awake; without one, the
 * size is left alone.
 */
#include "game/ui/SizeFitText.h"

#include "engine/core/GameObject.h"

void TextAdjustSizeScript::Awake() {
    text = gameObject()->GetComponent<engine::Text>();
    AdjustHeight();
}

void TextAdjustSizeScript::AdjustHeight() {
    if (!text) return;
    transform()->sizeDelta.y = text->preferredHeight();
}

void TextAdjustSizeScript::AdjustSize() {
    if (!text) return;
    transform()->sizeDelta = {text->preferredWidth(), text->preferredHeight()};
}
