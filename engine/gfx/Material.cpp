/*
 * Stores named shader parameters and computes a stamp that lets callers detect a change in what
 * the material draws.
 */
#include "engine/gfx/Material.h"

#include "engine/gfx/Shaders.h"

namespace engine {

float Material::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& key, Color fallback) const {
    auto it = colors_.find(key);
    return it == colors_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& key, TexturePtr t) {
    ++revision_;
    if (t)
        textures_[key] = std::move(t);
    else
        textures_.erase(key);
}

TexturePtr Material::GetTexture(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

uint64_t Material::Stamp() const {
    // The low bit holds the blend mode: revision 5 gives 11 with Replace, otherwise 10. Texture
    // revisions are mixed in next, so changed pixels alter the stamp without a call on the
    // material.
    uint64_t h = (revision_ << 1 | (blend == BlendMode::Replace ? 1u : 0u)) * 1099511628211ull;
    for (const auto& [key, texture] : textures_) h = (h ^ (texture ? texture->revision() : 0)) * 1099511628211ull;
    // A shader that is no plain function may hold state of its own: its
    // stamp is new every time.
    using Plain = Color (*)(const ShaderInput&);
    if (!shader) return h;
    // target() is non-null only for a bare function pointer, whose address can identify it;
    // lambdas and other callables take the fresh stamp.
    const Plain* plain = shader.target<Plain>();
    if (!plain) return h ^ Texture::NewRevision() << 1;
    return (h ^ reinterpret_cast<uintptr_t>(*plain)) * 1099511628211ull;
}

Color Material::Shade(const ShaderInput& in) const { return shader ? shader(in) : Shaders::Default(in); }

}  // namespace engine
