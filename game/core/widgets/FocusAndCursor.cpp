/*
 * Holds two independent pad helpers. The focus keeper drives the event system: enabling it only
 * raises a flag, and the physics step does the selecting, also whenever the current selection has
 * been hidden or destroyed. The cursor list leaves the event system alone; it polls the pad axes
 * each frame, moves an index and switches the marks, labels and picture that belong to it.
 */
#include "game/core/widgets/FocusAndCursor.h"

#include <cmath>

#include "engine/ui/EventSystem.h"
#include "game/core/Config.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/PadInput.h"

using engine::EventSystem;

// --- focus keeper ----------------------------------------------------------------------------------

void SetFocusButton::Select(engine::Selectable* bt) {
    if (EventSystem* es = EventSystem::current.get()) es->SetSelectedGameObject(bt ? bt->gameObject() : nullptr);
}

// Does not store bt in focus, so a later repair by FixedUpdate goes back to focus, not to bt.
void SetFocusButton::Setfocus(engine::Selectable* bt) { Select(bt); }

void SetFocusButton::Start() {
    focus = startfocus;
    Select(focus.get());
    if (delay_second != 0) StartCoroutine(DelayedFocus(delay_second));
}

engine::Routine SetFocusButton::DelayedFocus(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Clearing first makes the next call a real change even when the button is already selected.
    Select(nullptr);
    Select(focus.get());
    changefocus = false;
}

void SetFocusButton::OnEnable() {
    changefocus = true;
    focus = startfocus;
}

void SetFocusButton::FixedUpdate() {
    EventSystem* es = EventSystem::current.get();
    // A control that went away with its pop-up (closed by a tap) holds no focus either.
    if (es && !FirstSelection::Holds(es->currentSelectedGameObject())) changefocus = true;
    if (!changefocus) return;
    Select(focus.get());
    changefocus = false;
}

// --- cursor list -----------------------------------------------------------------------------------

namespace {

void SetActive(const std::vector<engine::Ref<engine::GameObject>>& list, int i, bool on) {
    // Indices outside the list are ignored, so label lists may be shorter than the cursor list.
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    if (engine::GameObject* go = list[static_cast<size_t>(i)].get()) go->SetActive(on);
}

}  // namespace

void ChangeCur::Awake() { TakeFocus(); }

void ChangeCur::OnEnable() {
    TakeFocus();
    time = 0;
    wait = kRepeatFrames;
}

void ChangeCur::TakeFocus() {
    if (inheritance && inheritanceChangeCur) focus = inheritanceChangeCur->focus;
    // A focus of 0 or more survives closing and reopening; firstfocus counts only while there is
    // none, own or inherited.
    if (focus < 0) focus = firstfocus;
    prev_focus = focus;
    for (int i = 0; i < static_cast<int>(_curobject.size()); ++i) SetActive(_curobject, i, false);
    SetActive(_curobject, focus, true);
}

void ChangeCur::ShowEntry(int entry, bool on) {
    SetActive(_curobject, entry, on);
    if (_onText.empty()) return;
    SetActive(_onText, entry, on);
    SetActive(_offText, entry, !on);
}

void ChangeCur::Update() {
    const int count = static_cast<int>(_curobject.size());
    if (!Config::upDateStop && time >= wait && count > 0) {
        const float h = PadDirection::Horizontal(m_HorizontalAxis);
        const float v = PadDirection::Vertical(m_VerticalAxis);
        // Truncation ignores a half-tilted stick: 0.6 moves by 0, -1 moves one entry down. With 4
        // entries, 3 + 1 wraps to 0 and 0 - 1 wraps to 3.
        focus -= static_cast<int>(std::trunc(v));  // up is the previous entry
        if (focus >= count) focus = 0;
        if (focus < 0) focus = count - 1;
        if (focus != prev_focus) {
            StartCoroutine(PlaySelectSound());
            ShowEntry(prev_focus, false);
            prev_focus = focus;
            ShowEntry(focus, true);
            if (engine::Image* picture = setumei_mage.get();
                picture && focus < static_cast<int>(setumei_image_sprites.size())) {
                picture->sprite = setumei_image_sprites[static_cast<size_t>(focus)];
                picture->SetNativeSize();
            }
        }
        // Sideways input restarts the wait too. The increment below makes this 1, so with a wait
        // of 10 the next step comes exactly 10 frames later.
        if (h != 0 || v != 0) time = 0;
    }
    ++time;
}

engine::Routine ChangeCur::PlaySelectSound() {
    SoundService::Get().PlaySysSEStart("sysse_select");
    co_return;
}
