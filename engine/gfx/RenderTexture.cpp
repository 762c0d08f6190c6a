#include "engine/gfx/RenderTexture.h"

namespace engine {

void RenderTexture::CopyFrom(const Texture& other) {
    width_ = other.width();
    height_ = other.height();
    pixels_ = other.pixels();
    MarkChanged();
}

}  // namespace engine
