/*
 * Drives a material's _AlphaRange threshold and refreshes the mask that shows the result. Render
 * draws _tex through the material into _rendertex, and RebuildMask makes the masked layer take it;
 * UpdateMaskCutout does both for one given value, test once per frame with a rising one.
 */
#include "game/ui/UITransition.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Graphic.h"

void UITransition::Start() {
    if (!_material) return;
    _material->SetTexture("_MaskTex", _tex);
    _material->SetFloat("_AlphaRange", 0);
}

void UITransition::RebuildMask() {
    // Switching the mask off and on makes the masked layer take the new cut-out.
    if (auto* mask = gameObject()->GetComponent<engine::Mask>()) {
        mask->set_enabled(false);
        mask->set_enabled(true);
    }
}

void UITransition::Render() {
    ++renderCount;
    if (!_rendertex || !_tex) return;
    engine::SoftwareRenderer r(_rendertex);
    r.BeginFrame(_rendertex->width(), _rendertex->height(), engine::Color::clear());
    r.DrawTexture(
        *_tex,
        engine::CornersOf({0, 0, static_cast<float>(_rendertex->width()), static_cast<float>(_rendertex->height())}),
        {}, engine::Color::white(), _material.get());
    r.EndFrame();
}

// Records the value and refreshes the mask but does not call Render, so _rendertex keeps its last
// picture.
void UITransition::SetRange(float value) {
    alpharange = value;
    if (_material) {
        _material->SetFloat("_AlphaRange", value);
        _material->SetTexture("_MaskTexture", _tex);
    }
    RebuildMask();
}

void UITransition::UpdateMaskCutout(float range) {
    if (_material) {
        _material->SetFloat("_AlphaRange", range);
        _material->SetTexture("_MaskTexture", _tex);
    }
    Render();
    RebuildMask();
}

engine::Routine UITransition::test() {
    float range = 0;
    co_await engine::WaitForSeconds{kDelaySeconds};
    if (auto* raw = gameObject()->GetComponent<engine::RawImage>()) raw->set_enabled(true);
    if (_material) _material->SetTexture("_MaskTex", _tex);
    while (true) {
        if (_material) _material->SetFloat("_AlphaRange", range);
        Render();
        RebuildMask();
        // Stepped after drawing, so alpharange runs one step ahead of the picture: the 34th pass
        // draws about 0.99, then sets about 1.02 and ends the loop.
        range += kStep;
        alpharange = range;
        if (range > 1.0f) break;
        co_await engine::NextFrame{};
    }
}
