/*
 * Paints small pictures pixel by pixel into new textures and returns them as sprites. Each public
 * function gives Draw a size, two colours and a test that tells which pixels take the front
 * colour. The signs work in fractions of the size, so one set of numbers fits any resolution.
 * Their shapes stand upright with y growing downward: the hill, for example, gets wider as y
 * grows.
 */
#include "game/album/RoomArt.h"

#include <cmath>

#include "engine/gfx/Texture.h"

namespace album::art {

namespace {

using engine::Color;

constexpr Color kSign{0.96f, 0.96f, 0.98f, 1};

// Fills the texture with the back colour, then asks the test about each pixel and repaints those
// it accepts. Each call makes a new texture, so a caller that needs a picture again does better to
// keep the sprite.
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
    // The bounds use whole-number division and are exclusive. For a card of 200 x 100 the bar
    // covers x 21 to 179 and y 41 to 59.
    return Draw(width, height, Color(0.30f, 0.31f, 0.36f, 1), Color(0.18f, 0.19f, 0.23f, 1), [=](int x, int y) {
        return y > height * 2 / 5 && y < height * 3 / 5 && x > width / 10 && x < width * 9 / 10;
    });
}

engine::SpritePtr Flat(int size, Color color) { return Flat(size, size, color); }

// The test refuses each pixel, so the fill made by Resize is the whole picture.
engine::SpritePtr Flat(int width, int height, Color color) {
    return Draw(width, height, color, color, [](int, int) { return false; });
}

engine::SpritePtr PlayStateSign(int state, int size) {
    // A size of 0 does no harm to the divisions below, because Draw's loops then never call the
    // test.
    const float s = static_cast<float>(size);
    return Draw(size, size, Color::clear(), kSign, [=](int xi, int yi) {
        const float x = static_cast<float>(xi) / s, y = static_cast<float>(yi) / s;
        switch (state) {
            // The half height shrinks evenly from 0.35 at x = 0.25 to 0 at the tip, x = 0.80.
            // Halfway, at x = 0.525, it is 0.175.
            case 1: return x > 0.25f && x < 0.80f && std::fabs(y - 0.5f) < 0.35f * (0.80f - x) / 0.55f;
            case 2: return y > 0.2f && y < 0.8f && ((x > 0.25f && x < 0.42f) || (x > 0.58f && x < 0.75f));
            // State 0 lands here, and so does any number other than 1 and 2.
            default: return x > 0.25f && x < 0.75f && y > 0.25f && y < 0.75f;
        }
    });
}

// The room's sign on its own colour: a speech bubble, a framed hill, a play
// sign and a note.
engine::SpritePtr RoomCard(int room, int size) {
    // The order matches the cases of the switch below, since one index picks both the colour and
    // the sign.
    static constexpr Color kBacks[] = {
        {0.35f, 0.45f, 0.70f, 1}, {0.40f, 0.60f, 0.45f, 1}, {0.65f, 0.40f, 0.45f, 1}, {0.60f, 0.50f, 0.30f, 1}};
    // The second step brings negative numbers into range, as % keeps the sign: room -1 gives -1,
    // then 3. Room 5 gives 1.
    const int index = ((room % 4) + 4) % 4;
    const float s = static_cast<float>(size);
    return Draw(size, size, kBacks[index], kSign, [=](int xi, int yi) {
        const float x = static_cast<float>(xi) / s, y = static_cast<float>(yi) / s;
        switch (index) {
            case 0:
                // An ellipse with a small tail. At x = 0.3 the ellipse reaches down to about y =
                // 0.62 and the tail starts at 0.6, so no gap shows between them.
                return std::hypot((x - 0.5f) / 0.32f, (y - 0.45f) / 0.22f) < 1 ||
                       (x > 0.3f && x < 0.4f && y > 0.6f && y < 0.78f);
            case 1: {
                // The frame is a rectangle with a smaller one cut out of it, which leaves a border
                // 0.05 wide.
                const bool frame = x > 0.2f && x < 0.8f && y > 0.25f && y < 0.75f &&
                                   !(x > 0.25f && x < 0.75f && y > 0.3f && y < 0.7f);
                // At its foot, y = 0.7, the hill is 0.24 wide to each side, from 0.26 to 0.74, and
                // so just fits inside the frame.
                return frame || (y > 0.3f && y < 0.7f && std::fabs(x - 0.5f) < (y - 0.3f) * 0.6f);
            }
            case 2: return x > 0.3f && x < 0.75f && std::fabs(y - 0.5f) < 0.3f * (0.75f - x) / 0.45f;
            default:
                // The stem starts at x = 0.49, inside the round head that ends at 0.52, so the two
                // parts join.
                return std::hypot(x - 0.42f, y - 0.68f) < 0.1f || (x > 0.49f && x < 0.54f && y > 0.25f && y < 0.68f);
        }
    });
}

}  // namespace album::art
