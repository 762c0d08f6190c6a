/*
 * Gives the selection back to the remembered button on the first update, then keeps the pad cursor
 * and the selection in step on each later one. shownFocus_ holds the cursor position last dealt
 * with, which tells a cursor move from a selection made some other way.
 */
#include "game/album/Extra.h"

#include "engine/app/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/PadInput.h"

void EXTRA::Update() {
    if (firstFrameDone_) {
        FollowCursor();
        return;
    }
    firstFrameDone_ = true;
    if (cursor) shownFocus_ = cursor->GetFocus();
    if (returnfocus < 0) return;
    if (returnfocus < static_cast<int>(returnFocusButtons.size()) && returnFocusButtons[returnfocus])
        returnFocusButtons[returnfocus]->Select();
    // The memory is used once, so a later visit does not reuse an old button.
    returnfocus = -1;
}

// The selection goes where the cursor went; a button chosen otherwise (the
// way back's left) moves the cursor there; cancel takes the way back.
void EXTRA::FollowCursor() {
    if (input && back && input->GetCancelButtonDown()) {
        back->onClick.Invoke();
        return;
    }
    if (!cursor) return;
    const int focus = cursor->GetFocus();
    const int count = static_cast<int>(returnFocusButtons.size());
    // A cursor move is handled first and returns, or the old selection would pull the cursor back.
    if (focus != shownFocus_ && focus >= 0 && focus < count && returnFocusButtons[focus]) {
        shownFocus_ = focus;
        returnFocusButtons[focus]->Select();
        return;
    }
    engine::GameObject* selected =
        engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
    for (int i = 0; i < count; ++i)
        if (returnFocusButtons[i] && returnFocusButtons[i]->gameObject() == selected && i != focus) {
            cursor->focus = i;
            // Recorded here too, so the next frame does not take this for a cursor move.
            shownFocus_ = i;
        }
}

namespace {
[[maybe_unused]] const bool kStatics = engine::World::KeepStatics("EXTRA", EXTRA::returnfocus);
}  // namespace
