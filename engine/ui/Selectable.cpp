/*
 * Keeps the flags behind a widget's look, finds the neighbour that a direction key leads to, and
 * builds clicks and on/off switching on top. Pointer and selection handlers set flags and call
 * EvaluateAndTransition, which derives one state and applies it when it differs from the last.
 * Enabled widgets share one registry, which directional search scans within the top modal layer. A
 * toggle changes through Set, which lets its group switch the others off before its own listeners
 * hear of it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModalLayer.h"

namespace engine {
namespace {

// Holds bare pointers, so OnEnable adds and both OnDisable and OnDestroy remove.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> v;
    return v;
}

Vector2 WorldCenter(const RectTransform* rt) {
    Rect r = rt->rect();
    return rt->LocalToWorld({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::set_interactable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value && EventSystem::current && EventSystem::current->currentSelectedGameObject() == gameObject())
        EventSystem::current->SetSelectedGameObject(nullptr);
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

// The order of the tests is the priority: a disabled control ignores the press, and one both
// selected and hovered shows Selected.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // OnDisable cleared the flag, so a selection this object already holds is picked up here.
    if (EventSystem::current && EventSystem::current->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    appliedOnce_ = false;
    EvaluateAndTransition();
}

void Selectable::OnDisable() {
    std::erase(Registry(), this);
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    // Applied directly, because EvaluateAndTransition would derive the state from interactability
    // and skips a disabled component.
    DoStateTransition(SelectionState::Normal);
    applied_ = SelectionState::Normal;
}

void Selectable::OnDestroy() { std::erase(Registry(), this); }

void Selectable::LateUpdate() { EvaluateAndTransition(); }

void Selectable::EvaluateAndTransition() {
    if (!isActiveAndEnabled()) return;
    SelectionState s = currentSelectionState();
    // LateUpdate comes here every frame, so an unchanged state must not restart the fade.
    if (appliedOnce_ && s == applied_) return;
    applied_ = s;
    appliedOnce_ = true;
    DoStateTransition(s);
}

void Selectable::DoStateTransition(SelectionState state) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        Color c = colors.normalColor;
        switch (state) {
            case SelectionState::Highlighted: c = colors.highlightedColor; break;
            case SelectionState::Pressed: c = colors.pressedColor; break;
            case SelectionState::Selected: c = colors.selectedColor; break;
            case SelectionState::Disabled: c = colors.disabledColor; break;
            default: break;
        }
        float m = colors.colorMultiplier;
        // Each channel is capped at 1: 0.784 with a multiplier of 1.5 would be 1.176.
        g->CrossFadeColor(
            {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)},
            colors.fadeDuration, true, true);
    } else if (transition == Transition::SpriteSwap) {
        auto* img = dynamic_cast<Image*>(g);
        if (!img) return;
        // Left at its default for Normal, so returning to that state replaces the earlier state's
        // sprite.
        SpritePtr s;
        switch (state) {
            case SelectionState::Highlighted: s = spriteState.highlightedSprite; break;
            case SelectionState::Pressed: s = spriteState.pressedSprite; break;
            case SelectionState::Selected: s = spriteState.selectedSprite; break;
            case SelectionState::Disabled: s = spriteState.disabledSprite; break;
            default: break;
        }
        img->overrideSprite = s;
    }
}

Selectable* Selectable::FindSelectable(Vector2 dir) { return FindSelectable(dir, Registry()); }

// Starts at the edge of this rectangle, scores the usable candidates in front of it and returns
// the best, or null. On a tie the earlier entry of among wins.
Selectable* Selectable::FindSelectable(Vector2 dir, const std::vector<Selectable*>& among) {
    float len = dir.magnitude();
    if (len <= 0) return nullptr;
    dir = dir / len;
    // Start from the point of our rectangle's edge in that direction.
    const RectTransform* rt = transform();
    Vector2 o = rt->LocalToWorld({0, 0});
    Vector2 ax = rt->LocalToWorld({1, 0}) - o, ay = rt->LocalToWorld({0, 1}) - o;
    float det = ax.x * ay.y - ax.y * ay.x;
    if (std::fabs(det) < 1e-12f) return nullptr;
    // Solves for dir in the rectangle's own axes, which may be rotated or scaled: at a scale of 2,
    // det is 4 and dir (1, 0) becomes (0.5, 0).
    Vector2 localDir{(dir.x * ay.y - dir.y * ay.x) / det, (ax.x * dir.y - ax.y * dir.x) / det};
    float m = std::max(std::fabs(localDir.x), std::fabs(localDir.y));
    // Brings the larger component to 1 so the point lands on the border: (0.6, 0.8) becomes (0.75,
    // 1), on the top edge.
    if (m > 0) localDir = localDir / m;
    Rect r = rt->rect();
    Vector2 edge{r.x + r.width * 0.5f + r.width * localDir.x * 0.5f,
                 r.y + r.height * 0.5f + r.height * localDir.y * 0.5f};
    Vector2 pos = rt->LocalToWorld(edge);

    float best = -std::numeric_limits<float>::infinity();
    Selectable* bestPick = nullptr;
    const ModalLayer* top = ModalLayer::Top();  // the arrows never leave an open modal layer
    for (Selectable* sel : among) {
        if (sel == this || !sel->IsInteractable() || sel->navigation.mode == Navigation::Mode::None) continue;
        if (top && !top->Contains(sel->gameObject())) continue;
        if (!sel->isActiveAndEnabled()) continue;
        Vector2 v = WorldCenter(sel->transform()) - pos;
        float dot = dir.x * v.x + dir.y * v.y;
        // Rejects what lies behind or level, and a centre exactly at pos, which would divide by
        // zero below.
        if (dot <= 0) continue;
        // This is the cosine of the angle divided by the distance. A centre 120 straight ahead
        // scores 0.0083 and beats one 80 ahead and 80 aside, 80 / 12800 = 0.00625, although that
        // one is nearer.
        float score = dot / (v.x * v.x + v.y * v.y);
        if (score > best) {
            best = score;
            bestPick = sel;
        }
    }
    return bestPick;
}

Selectable* Selectable::FindSelectableOnLeft() {
    // An explicit link is returned as it is, even when null; Navigate checks that it is active and
    // within reach.
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.get();
    if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({-1, 0});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.get();
    if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({1, 0});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.get();
    if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({0, 1});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.get();
    if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({0, -1});
    return nullptr;
}

void Selectable::Select() {
    if (!EventSystem::current || EventSystem::current->alreadySelecting()) return;
    EventSystem::current->SetSelectedGameObject(gameObject());
}

void Selectable::Navigate(AxisEventData& e, Selectable* target) {
    // Explicit links can lead to a disabled control or out of the open modal layer, so the target
    // is tested here; without a valid one the event stays unused.
    if (target && target->IsActive() && ModalLayer::Admits(target->gameObject())) {
        e.Use();
        if (EventSystem::current) EventSystem::current->SetSelectedGameObject(target->gameObject(), e);
    }
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
        case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
        case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
        case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
        default: break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // With navigation set to None the control still shows as pressed but does not take the
    // selection.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None && EventSystem::current)
        EventSystem::current->SetSelectedGameObject(gameObject(), e);
    isPointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition();
}

// ---- Button ----

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

// ---- Toggle ----

void Toggle::set_group(ToggleGroup* g) {
    if (group_.get() == g) return;
    // The old group is left before group_ changes, so this toggle is not in two lists at once.
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
    PlayEffect();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the group is told. When A turns on, the group calls Set(false) on B; B then
    // finds A on and stays off. Stored later, B would see no toggle on and switch itself back on.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && isActiveAndEnabled() && g->isActiveAndEnabled()) {
        // A group that may not be empty keeps its last toggle on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect();
    // Sends the settled value, which can differ from the one asked for when the group kept the
    // toggle on.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle* t) {
    // set_group and OnEnable can both register the same toggle, so a repeat is ignored.
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Listeners run inside the loop and may enable or disable toggles, which changes toggles_, so
    // it walks a copy.
    auto copy = toggles_;
    for (auto& r : copy) {
        Toggle* o = r.get();
        if (!o || o == t) continue;
        if (sendCallback)
            o->set_isOn(false);
        else
            o->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (r && r->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, the last toggle to go off would find the group empty and turn itself back on
    // in Set.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& r : copy)
        if (Toggle* t = r.get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

// Turns on the first registered toggle if the group needs one, then, whatever allowSwitchOff says,
// leaves only the first of several on. Toggles start as on, so three fresh ones end with just the
// first on.
void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        if (Toggle* t = toggles_.front().get()) t->set_isOn(true);
    }
    auto on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* keep = on.front();
        for (Toggle* t : on)
            if (t != keep) t->set_isOn(false);
    }
}

}  // namespace engine
