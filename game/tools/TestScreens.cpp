/*
 * Holds the behaviour of the test screens: showing a sprite from an atlas, wiping a picture away
 * by a mask, posting a form and loading the story scene. The transition's methods share a
 * material, a source texture and a render target. A step of the wipe sets the threshold on the
 * material, blits the source into the target through it, then refreshes the mask, in that order,
 * so that the refresh comes after the new picture.
 */
#include "game/tools/TestScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Blit.h"
#include "engine/net/WWWForm.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"

namespace tools {

using engine::Log;

// A missing atlas, sprite or image all lead to the same warning, and the image keeps the sprite it
// had.
void SpriteAtlasTestScrpit::Start() {
    auto* image = gameObject()->GetComponent<engine::Image>();
    engine::SpritePtr sprite = spriteAtlas ? spriteAtlas->GetSprite(kSpriteName) : nullptr;
    if (!image || !sprite) {
        Log::Warning(std::string("atlas test: no image or no sprite \"") + kSpriteName + "\"");
        return;
    }
    image->sprite = sprite;
}

engine::MaterialPtr TestTransition::CutoutMaterial() {
    auto material = std::make_shared<engine::Material>("MaskTransition", [](const engine::ShaderInput& in) {
        engine::Color out = in.texel;
        engine::TexturePtr mask = in.material ? in.material->GetTexture("_MaskTex") : nullptr;
        const float cut = in.material ? in.material->GetFloat("_AlphaRange") : 0;
        // Only alpha changes; the colour passes through. At a threshold of 0.5 a mask red of 0.4
        // is cut and 0.5 stays, and at 0 nothing is cut.
        if (mask && mask->Sample(in.uv).r < cut) out.a = 0;
        return out;
    });
    // Replace lets the zero alpha overwrite the target; ordinary alpha blending would leave the
    // old pixel showing.
    material->blend = engine::BlendMode::Replace;
    return material;
}

void TestTransition::Start() {
    if (!_material) return;
    _material->SetTexture("_MaskTex", _tex);
    _material->SetFloat("_AlphaRange", 0);
    RefreshMask();
}

void TestTransition::Update() {
    if (!_material || !_rendertex) return;
    _tex = _rendertex;
    _material->SetTexture("_BlendTex", _rendertex);
    Blit();
    RefreshMask();
}

void TestTransition::SetRange(float v) {
    alpharange = v;
    if (!_material) return;
    _material->SetFloat("_AlphaRange", v);
    _material->SetTexture("_MaskTexture", _tex);
    RefreshMask();
}

void TestTransition::UpdateMaskCutout(float range) {
    if (!_material) return;
    _material->SetFloat("_AlphaRange", range);
    _material->SetTexture("_MaskTexture", _tex);
    Blit();
    RefreshMask();
}

// Plays the wipe once, one threshold step per frame after the starting delay. The image is
// switched on even if there is no material to wipe it with.
engine::Routine TestTransition::test() {
    co_await engine::WaitForSeconds{kStartDelaySeconds};
    if (auto* raw = gameObject()->GetComponent<engine::RawImage>()) raw->set_enabled(true);
    if (!_material) co_return;
    _material->SetTexture("_MaskTex", _tex);
    float r = 0;
    steps_ = 0;
    // The first pass uses threshold 0. A step of 0.25 would give five passes, at 0, 0.25, 0.5,
    // 0.75 and 1, and leave alpharange at 1.25, since it takes the value already advanced. The
    // break avoids waiting a further frame after the last pass.
    while (r <= 1.0f) {
        _material->SetFloat("_AlphaRange", r);
        Blit();
        RefreshMask();
        ++steps_;
        r += kStep;
        alpharange = r;
        if (r > 1.0f) break;
        co_await engine::NextFrame{};
    }
}

void TestTransition::Blit() {
    if (_material && _rendertex) engine::Blit(_tex, _rendertex, *_material);
}

// Leaves the mask enabled, even if it was disabled before the call.
void TestTransition::RefreshMask() {
    auto* mask = gameObject()->GetComponent<engine::Mask>();
    if (!mask) return;
    mask->set_enabled(false);
    mask->set_enabled(true);
}

void TestWebRequest::Start() { StartCoroutine(Post()); }

// The reply is read only once the awaited send has ended, so the log line comes some frames after
// Start.
engine::Routine TestWebRequest::Post() {
    engine::WWWForm form;
    form.AddField("scenario_id", scenario_id);
    auto request = engine::WebRequest::Post(URL, form);
    request->timeout = 30;
    co_await request->SendWebRequest();
    Log::Info(request->downloadHandler.text());
}

void Testtest::testaaaaaaaaaa() { engine::SceneManager::LoadSceneAsync(kStoryScene); }

}  // namespace tools
