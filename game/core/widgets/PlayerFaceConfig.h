#pragma once
// Shows or hides the player's face window after the settings' on/off toggle.
// The toggle writes faceON here: the one switch the settings and every face
// window share.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

class PlayerFaceConfig : public engine::MonoBehaviour {
public:
    // Written by the settings screen's toggle; not stored.
    static inline bool faceON = true;
    engine::Ref<engine::CanvasGroup> canvasgroup;

protected:
    void Awake() override;
    // Only a settled window (alpha exactly 0 or 1) follows the toggle; a fade runs on.
    void Update() override;
};
