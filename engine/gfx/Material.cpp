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
    if (t)
        textures_[key] = std::move(t);
    else
        textures_.erase(key);
}

TexturePtr Material::GetTexture(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

Color Material::Shade(const ShaderInput& in) const { return shader ? shader(in) : Shaders::Default(in); }

}  // namespace engine
