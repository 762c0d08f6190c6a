/*
 * Computes the colour of one sample on the CPU from a ShaderInput, and builds the materials that
 * carry these functions. The shaders only read their input and material, and each copes with a
 * null material. Parameters travel by name through the Material, so the names set in the factories
 * must match those read in the shaders.
 */
#include "engine/gfx/Shaders.h"

namespace engine::Shaders {

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

Color Default(const ShaderInput& in) {
    Color c = Mul(in.texel, in.tint);
    if (in.material) c = Mul(c, in.material->color());
    return c;
}

Color RuleTransition(const ShaderInput& in) {
    const Material* m = in.material;
    float progress = m ? m->GetFloat("_AlphaRange", 0) : 1.0f;
    float vague = m ? m->GetFloat("_Vague", 0.1f) : 0.1f;
    // Keeps the division below away from zero; a tiny width gives a practically hard edge.
    if (vague < 1e-4f) vague = 1e-4f;
    float reveal;
    auto rule = m ? m->GetTexture("_MaskTex") : nullptr;
    if (rule && !rule->empty()) {
        // With vague 0.1 and progress 0.5, a rule value of 0.5 gives (0.55 - 0.5) / 0.1 = 0.5,
        // half shown.
        float value = rule->Sample(in.uv).r;
        // Stretch progress so that 0 hides all and 1 shows all with the soft edge.
        reveal = Clamp01((progress * (1.0f + vague) - value) / vague);
    } else {
        reveal = Clamp01(progress);
    }
    Color c = Mul(in.texel, in.tint);
    c.a *= reveal;
    if (m && m->HasColor("_Color")) {
        // Mixes by k.a and leaves c.a alone, so a clear "_Color" changes nothing.
        Color k = m->GetColor("_Color");
        c.r += (k.r - c.r) * k.a;
        c.g += (k.g - c.g) * k.a;
        c.b += (k.b - c.b) * k.a;
    }
    return c;
}

Color AlphaOverlay(const ShaderInput& in) {
    auto prev = in.material ? in.material->GetTexture("_PrevTex") : nullptr;
    if (prev && !prev->empty()) return Mul(prev->Sample(in.quadUV), in.tint);
    if (!in.textured) return Color::clear();
    return Mul(in.texel, in.tint);
}

MaterialPtr MakeDefaultMaterial() { return std::make_shared<Material>("Default", Default); }

MaterialPtr MakeRuleTransitionMaterial() {
    auto m = std::make_shared<Material>("RuleTransition", RuleTransition);
    m->SetFloat("_AlphaRange", 0);
    m->SetFloat("_Vague", 0.1f);
    m->SetColor("_Color", Color::clear());
    return m;
}

MaterialPtr MakeAlphaOverlayMaterial() { return std::make_shared<Material>("AlphaTransition", AlphaOverlay); }

}  // namespace engine::Shaders
