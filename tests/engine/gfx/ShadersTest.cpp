/*
 * Checks the rule transition and alpha overlay materials, and the fallback values of material
 * parameters. DrawRule builds a material, sets its parameters by name and draws a white picture
 * over a black frame, so the brightness of a pixel tells directly how far the new picture has come
 * through. One transition test skips the renderer and calls the shader function with a hand-filled
 * ShaderInput. Parameters are looked up by string, so a key misspelt in a test would leave the
 * parameter at its fallback.
 */
#include "engine/gfx/Shaders.h"

#include <gtest/gtest.h>

#include "engine/gfx/SoftwareRenderer.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;
using gfxtest::Near;

namespace {

// Rule picture: a left-to-right ramp, value = (x + 0.5) / width.
TexturePtr Ramp(int w) {
    // One row is enough, as the value depends on x alone. At width 100 the values run from 0.005
    // to 0.995 and never reach 0 or 1.
    auto t = std::make_shared<Texture>(w, 1);
    for (int x = 0; x < w; ++x) {
        float v = (x + 0.5f) / w;
        t->SetPixel(x, 0, Color(v, v, v, 1));
    }
    return t;
}

// Old picture black, new picture white drawn with the rule material at `progress`.
SoftwareRenderer DrawRule(float progress, TexturePtr rule, float vague = 0.1f) {
    auto material = Shaders::MakeRuleTransitionMaterial();
    material->SetTexture("_MaskTex", rule);
    material->SetFloat("_AlphaRange", progress);
    material->SetFloat("_Vague", vague);
    Texture fresh(100, 10, Color::white());
    SoftwareRenderer r;
    r.BeginFrame(100, 10, Color::black());
    r.DrawTexture(fresh, CornersOf({0, 0, 100, 10}), {}, Color::white(), material.get());
    // Returning the renderer keeps the finished frame readable after the picture and the material
    // made here are gone.
    return r;
}

}  // namespace

TEST(RuleTransition, EndsShowOldAndNewPicture) {
    auto rule = Ramp(100);
    auto start = DrawRule(0, rule), end = DrawRule(1, rule);
    // Steps of 9 hit both x = 0 and x = 99, the extremes of the ramp, where a soft edge would leak
    // into the start or end picture first.
    for (int x = 0; x < 100; x += 9) {
        EXPECT_TRUE(Near(start.PixelAt(x, 5), Color::black())) << x;
        EXPECT_TRUE(Near(end.PixelAt(x, 5), Color::white())) << x;
    }
}

TEST(RuleTransition, RevealsWhereRuleIsBelowProgressWithSoftEdge) {
    auto r = DrawRule(0.5f, Ramp(100), 0.1f);
    // Revealed fully where value <= 0.55 - 0.1, hidden where value >= 0.55.
    EXPECT_TRUE(Near(r.PixelAt(10, 5), Color::white()));
    // Pixel 40 has the value 0.405, just under the lower bound of 0.45, and pixel 60 has 0.605,
    // just over the upper bound of 0.55.
    EXPECT_TRUE(Near(r.PixelAt(40, 5), Color::white()));
    EXPECT_TRUE(Near(r.PixelAt(60, 5), Color::black()));
    EXPECT_TRUE(Near(r.PixelAt(95, 5), Color::black()));
    // Pixel 50 has the value 0.505, inside the soft band, so it must be a partial blend: neither
    // old nor new picture.
    float mid = r.PixelAt(50, 5).r;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    // Monotone across the edge.
    for (int x = 41; x < 60; ++x) EXPECT_LE(r.PixelAt(x, 5).r, r.PixelAt(x - 1, 5).r + 1e-3f) << x;
}

TEST(RuleTransition, WithoutRuleCrossFadesByProgress) {
    auto r = DrawRule(0.25f, nullptr);
    // White at a quarter strength over black gives 0.25. The tolerance of 3 / 255 leaves room for
    // rounding in the blend.
    EXPECT_TRUE(Near(r.PixelAt(50, 5), Color(0.25f, 0.25f, 0.25f, 1), 3 / 255.f));
}

TEST(RuleTransition, ClearColourLeavesPictureAndOpaqueColourReplacesIt) {
    auto material = Shaders::MakeRuleTransitionMaterial();
    // Full progress takes the transition out of the result, so only the effect of _Color remains.
    material->SetFloat("_AlphaRange", 1);
    ShaderInput in;
    in.texel = Color(0.2f, 0.4f, 0.6f, 1);
    in.tint = Color::white();
    in.textured = true;
    in.material = material.get();
    EXPECT_TRUE(Near(Shaders::RuleTransition(in), in.texel));
    material->SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_TRUE(Near(Shaders::RuleTransition(in), Color(1, 0, 0, 1)));
}

TEST(AlphaOverlay, ShowsPrevTexOverTheQuadAndNothingWithoutIt) {
    auto material = Shaders::MakeAlphaOverlayMaterial();
    EXPECT_EQ(material->name, "AlphaTransition");
    auto prev = gfxtest::Gradient(10, 10);
    material->SetTexture("_PrevTex", prev);
    SoftwareRenderer r;
    r.BeginFrame(10, 10, Color::black());
    // The white fill gives the overlay something to cover; without it the test could not tell
    // covering from drawing on an empty frame.
    r.FillRect({0, 0, 10, 10}, Color::white());
    // The quad refers to the material by pointer, so clearing _PrevTex below changes what the same
    // quad draws the second time. The material must outlive it.
    QuadDraw q{CornersOf({0, 0, 10, 10}), nullptr, {}, Color::white(), material.get()};
    r.DrawQuad(q);
    EXPECT_TRUE(Near(r.PixelAt(3, 7), prev->GetPixelBottomUp(3, 7)));
    material->SetTexture("_PrevTex", nullptr);
    r.BeginFrame(10, 10, Color::black());
    r.DrawQuad(q);
    EXPECT_TRUE(Near(r.PixelAt(3, 7), Color::black()));
}

TEST(Material, ParametersFallBackWhenUnset) {
    Material m;
    EXPECT_EQ(m.GetFloat("_X", 3), 3);
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.GetTexture("_T"), nullptr);
    // setColor and color work on the same entry as the _Color key, which the next line reads by
    // name.
    m.setColor(Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 0.5f));
}
