#include "game/album/RoomArt.h"

#include <cmath>

#include "engine/gfx/Texture.h"

namespace album::art {

namespace {

using engine::Color;

constexpr Color kSign{0.96f, 0.96f, 0.98f, 1};

template <class Inside>
engine::SpritePtr Draw(int width, int height, Color back, Color front, Inside inside) {
    auto texture = std::make_shared<engine::Texture>();
    texture->Resize(width, height, back);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inside(x, y)) texture->SetPixel(x, y, front);
    return engine::Sprite::Create(texture);
}

}  // namespace

engine::SpritePtr LockedCard(int width, int height) {
    return Draw(width, height, Color(0.30f, 0.31f, 0.36f, 1), Color(0.18f, 0.19f, 0.23f, 1), [=](int x, int y) {
        return y > height * 2 / 5 && y < height * 3 / 5 && x > width / 10 && x < width * 9 / 10;
    });
}

engine::SpritePtr Flat(int size, Color color) {
    return Draw(size, size, color, color, [](int, int) { return false; });
}

engine::SpritePtr PlayStateSign(int state, int size) {
    const float s = static_cast<float>(size);
    return Draw(size, size, Color::clear(), kSign, [=](int xi, int yi) {
        const float x = static_cast<float>(xi) / s, y = static_cast<float>(yi) / s;
        switch (state) {
            case 1: return x > 0.25f && x < 0.80f && std::fabs(y - 0.5f) < 0.35f * (0.80f - x) / 0.55f;
            case 2: return y > 0.2f && y < 0.8f && ((x > 0.25f && x < 0.42f) || (x > 0.58f && x < 0.75f));
            default: return x > 0.25f && x < 0.75f && y > 0.25f && y < 0.75f;
        }
    });
}

}  // namespace album::art
