#include "game/assets/SpriteCopy.h"

#include "engine/core/GameObject.h"

void SpriteCopy::Awake() {
    image = GetComponent<engine::Image>();
    Copy();
}

void SpriteCopy::OnEnable() { Copy(); }

void SpriteCopy::Copy() {
    // Without either image there is nothing to show; the object is left as it is.
    if (!image || !copyImage) return;
    image->sprite = copyImage->sprite;
    image->SetNativeSize();
}
