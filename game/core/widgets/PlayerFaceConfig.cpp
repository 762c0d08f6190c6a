/*
 * Each frame, a window resting at the alpha opposite to faceON jumps to the other end, with no
 * fade.
 */
#include "game/core/widgets/PlayerFaceConfig.h"

#include "engine/core/GameObject.h"

void PlayerFaceConfig::Awake() { canvasgroup = gameObject()->GetComponent<engine::CanvasGroup>(); }

void PlayerFaceConfig::Update() {
    if (!canvasgroup) return;
    if (faceON && canvasgroup->alpha == 0.0f)
        canvasgroup->alpha = 1.0f;
    else if (!faceON && canvasgroup->alpha == 1.0f)
        canvasgroup->alpha = 0.0f;
}
