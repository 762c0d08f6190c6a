/*
 * Turns held directions into cursor steps on the kana grid and in the candidate window. The base
 * class times the repeats in Update, calls the subclass's Move for the step, then Place to show
 * the new cell. Move alone decides the limits, including the scrolling of the candidate window.
 */
#include "game/flow/KanaGridCursor.h"

#include "engine/input/Input.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/LayoutHelpers.h"

using engine::Input;
using engine::KeyCode;

namespace {

bool Held(const char* button, KeyCode key) { return Input::GetButton(button) || Input::GetKey(key); }

}  // namespace

void NameInputCursorBase::Update() {
    if (stop) return;
    const bool right = Held("Dright", KeyCode::RightArrow), left = Held("Dleft", KeyCode::LeftArrow);
    const bool down = Held("Ddown", KeyCode::DownArrow), up = Held("Dup", KeyCode::UpArrow);
    // The count restarts once all directions are released. A direction held from rest moves on
    // frames 1, 11 and 21, then on 23, 25 and so on.
    downtime = right || left || down || up ? downtime + 1 : 0;
    wait = downtime <= 20 ? 10 : 2;
    if (time >= wait) {
        const int h = right ? 1 : left ? -1 : 0;
        const int v = down ? -1 : up ? 1 : 0;
        if (h != 0 || v != 0) {
            Move(h, v);
            Place();
            time = 0;
        }
    }
    // Keeps rising while nothing is held, so a press after a pause of 10 frames moves at once.
    ++time;
}

void NameInputCursorBase::Place() {
    // Positions without a coordinate leave the cursor where it is.
    if (posx < 0 || posy < 0 || posx >= static_cast<int>(moveposx.size()) || posy >= static_cast<int>(moveposy.size()))
        return;
    TransformExtension::SetLocalPosition(transform(), static_cast<float>(moveposx[posx]),
                                         static_cast<float>(moveposy[posy]), 0);
}

void NameInputCursorBase::Select() { SoundService::Get().PlaySysSEStart("sysse_select"); }

void NameInputCursor::Move(int h, int v) {
    if (h < 0 && posx > 0) {
        Select();
        --posx;
    }
    // Column 10 is reached only on the rows of the letter, digit and symbol keys.
    if (h > 0 && posx < (posy <= 1 ? kColumns - 2 : kColumns - 1)) {
        Select();
        ++posx;
    }
    if (v < 0 && posy < kRows - 1) {
        Select();
        ++posy;
    }
    // In column 10 the step up works only from rows 3 and 4, because rows 0 and 1 have no key
    // there.
    if (v > 0 && posy > 0 && (posx != kColumns - 1 || posy >= 3)) {
        Select();
        --posy;
    }
}

void NameInputCursor2::OnEnable() {
    // The scroll goes back to the top together with the cell; curMaxIndexY is kept.
    posx = posy = curIndexY = 0;
    Place();
}

void NameInputCursor2::Move(int h, int v) {
    if (h < 0 && posx > 0) {
        Select();
        --posx;
    }
    if (h > 0 && posx < kColumns - 1) {
        Select();
        ++posx;
    }
    if (v < 0) {
        if (posy >= kRows - 1) {
            // Below the last shown row the window scrolls.
            if (curIndexY < curMaxIndexY) {
                Select();
                ++curIndexY;
            }
        } else {
            Select();
            ++posy;
        }
    }
    if (v > 0) {
        if (posy <= 0) {
            if (curIndexY > 0) {
                Select();
                --curIndexY;
            }
        } else {
            Select();
            --posy;
        }
    }
}
