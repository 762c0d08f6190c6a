#include "engine/gfx/RenderTexture.h"

namespace engine {

void RenderTexture::CopyFrom(const Texture& other) {
    width_ = other.width();
    height_ = other.height();
    // Drawn into afterwards, so always RGBA.
    format_ = PixelFormat::Rgba8;
    pixels_ = other.format() == PixelFormat::Rgba8 && !other.trimmed() ? other.pixels() : other.RgbaPixels();
    held_.reset();
    MarkChanged();
}

}  // namespace engine
