#pragma once
// Named float, colour and texture parameters plus the CPU shader that draws with them.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Material;

// What a shader sees for one covered pixel.
struct ShaderInput {
    Vector2 uv;  // normalised position in the quad's texture source (v up)
    Vector2 quadUV;  // 0..1 across the quad itself
    Color texel;  // the quad's texture at uv (white when it has none)
    bool textured = false;  // the quad has a texture
    Color tint;  // vertex colour
    Color destination;  // what the target holds at this pixel
    const Material* material = nullptr;
    int x = 0, y = 0;  // target pixel, y up from the bottom
};

// Returns the source colour; it is then alpha-blended over the destination,
// or written as is when the material's blend is Replace.
using ShaderFunction = std::function<Color(const ShaderInput&)>;

enum class BlendMode { Alpha, Replace };

class Material : public std::enable_shared_from_this<Material> {
public:
    Material() = default;
    Material(std::string materialName, ShaderFunction shaderFn)
        : name(std::move(materialName)), shader(std::move(shaderFn)) {}

    std::string name;
    ShaderFunction shader;  // empty: texel * tint
    BlendMode blend = BlendMode::Alpha;

    void SetFloat(const std::string& key, float v) {
        floats_[key] = v;
        ++revision_;
    }
    float GetFloat(const std::string& key, float fallback = 0) const;
    bool HasFloat(const std::string& key) const { return floats_.count(key) != 0; }

    void SetColor(const std::string& key, Color c) {
        colors_[key] = c;
        ++revision_;
    }
    Color GetColor(const std::string& key, Color fallback = Color::white()) const;
    bool HasColor(const std::string& key) const { return colors_.count(key) != 0; }

    // nullptr clears the slot.
    void SetTexture(const std::string& key, TexturePtr t);
    TexturePtr GetTexture(const std::string& key) const;

    // "_Color", the colour the stage code tints with.
    Color color() const { return GetColor("_Color"); }
    void setColor(Color c) { SetColor("_Color", c); }

    Color Shade(const ShaderInput& in) const;
    // Changes whenever a parameter, the blend or a parameter texture's pixels
    // do: the same stamp draws the same pixels.
    uint64_t Stamp() const;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, TexturePtr> textures_;
    uint64_t revision_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
