#pragma once
// A transition that cuts a mask picture out at a rising threshold into a
// render texture, which masks an interface layer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/RenderTexture.h"

class UITransition : public engine::MonoBehaviour {
public:
    static constexpr float kStep = 0.03f;
    static constexpr float kDelaySeconds = 3.0f;

    engine::MaterialPtr _material;
    engine::RenderTexturePtr _rendertex;
    engine::TexturePtr _tex;
    float alpharange = 0;
    // How often the cut-out was rendered (what the masked layer has seen).
    int renderCount = 0;

    float Range() const { return alpharange; }
    void SetRange(float value);
    void UpdateMaskCutout(float range);
    // Plays the whole transition once: 34 rendered thresholds, 0 to 0.99.
    engine::Routine test();

protected:
    void Start() override;

private:
    void Render();
    void RebuildMask();
};
