#pragma once
// A texture that a renderer draws into (camera targets, frozen frames).
#include <memory>

#include "engine/gfx/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : Texture(width, height, Color::clear()) { name = "RenderTexture"; }
    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }
    // Copies another texture's pixels (a frozen frame), resizing to match.
    void CopyFrom(const Texture& other);
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
