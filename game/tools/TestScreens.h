#pragma once
// Small staff screens that try out one engine feature each: an atlas
// lookup, a blend set-up, a mask transition drawn through a material, a
// form post and a jump into the story scene.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/SpriteAtlas.h"

namespace tools {

// Shows one named sprite of its atlas on its own image at start.
class SpriteAtlasTestScrpit : public engine::MonoBehaviour {
public:
    static constexpr const char* kSpriteName = "home_1_body_1";
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;

protected:
    void Start() override;
};

// Fields only: the scene shows the blend through its material.
class TestBlend : public engine::MonoBehaviour {
public:
    engine::MaterialPtr mat;
    engine::TexturePtr tex1, tex2, tex3;
};

// A mask transition: each step draws the texture into the render target
// through the material, which cuts out every pixel whose mask value is below
// "_AlphaRange"; then the object's mask is switched off and on so the masked
// content redraws.
class TestTransition : public engine::MonoBehaviour {
public:
    static constexpr float kStep = 0.03f;
    static constexpr float kStartDelaySeconds = 3.0f;

    engine::MaterialPtr _material;
    engine::MaterialPtr _testmaterial;  // not used
    std::shared_ptr<engine::RenderTexture> _rendertex;
    engine::TexturePtr _tex;
    float alpharange = 0;

    // The transition's shader: the texel, cleared where the mask ("_MaskTex",
    // red channel at the same place) is below "_AlphaRange".
    static engine::MaterialPtr CutoutMaterial();

    float Range() const { return alpharange; }
    void SetRange(float v);
    void UpdateMaskCutout(float range);
    // Nothing in the program starts it; the test screen's button does.
    engine::Routine test();
    int steps() const { return steps_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Blit();
    void RefreshMask();
    int steps_ = 0;
};

// Posts "scenario_id" to URL at start and logs the reply.
class TestWebRequest : public engine::MonoBehaviour {
public:
    std::string URL;
    std::string scenario_id;

protected:
    void Start() override;

private:
    engine::Routine Post();
};

// A button that opens the story scene.
class Testtest : public engine::MonoBehaviour {
public:
    static constexpr const char* kStoryScene = "Main";
    void testaaaaaaaaaa();
};

}  // namespace tools
