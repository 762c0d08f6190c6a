#pragma once
// The composition an appearing character needs: its templates resolved and
// its body (and separate face) made transparent at the start position, in
// the character layer. Until the bust-up composition exists this is the
// plain form: template bodies and child or rendered faces, no common bodies.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/stage/CharaMotion.h"

namespace stage {

struct Composed {
    engine::Ref<engine::GameObject> body, face;
};

// The templates stored for the next appearance, else the ones of the
// character's table files for its current record; none composes nothing.
// Unless `ischangediff`, a body still in the slot is replaced (keeping its
// place in the draw order).
Composed ComposeAppearing(StageDisplay& display, int i, float x, float y, int face, int cheek,
                          const BustUpLayering& layering, bool ischangediff = false);

}  // namespace stage
