#pragma once
// Small pictures of the extras rooms drawn at start: the play-state signs of
// the music room and flat cards for icons and locked entries.
#include "engine/core/Math.h"
#include "engine/gfx/Sprite.h"

namespace album::art {

// A flat card with a darker bar across its middle (a locked entry).
engine::SpritePtr LockedCard(int width, int height);
// A flat square of one colour.
engine::SpritePtr Flat(int size, engine::Color color);
engine::SpritePtr Flat(int width, int height, engine::Color color);
// The play-state signs: 0 stopped (a square), 1 playing (a triangle), 2 paused (two bars).
engine::SpritePtr PlayStateSign(int state, int size);
// The extras menu's picture of room 0 (scene replay), 1 (CG), 2 (movie) or 3 (music).
engine::SpritePtr RoomCard(int room, int size);

}  // namespace album::art
