/*
 * Counts its own updates and, whenever the count reaches a multiple of the dot interval, lights
 * the next dot, wrapping by modulo; the starting index of -1 makes dot 0 first.
 */
#include "game/core/widgets/LoadingDots.h"

namespace {
void Show(engine::Image* image, const engine::SpritePtr& sprite) {
    if (!image) return;
    image->sprite = sprite;
    image->SetNativeSize();
}
}  // namespace

void nowloading::Update() {
    if (framecount % kFramesPerDot == 0 && !images.empty()) {
        prevImageCur = nowImageCur;
        nowImageCur = (nowImageCur + 1) % static_cast<int>(images.size());
        Show(images[static_cast<size_t>(nowImageCur)].get(), orange);
        if (prevImageCur >= 0) Show(images[static_cast<size_t>(prevImageCur)].get(), white);
    }
    ++framecount;
}
