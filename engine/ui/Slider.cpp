/*
 * Turns pointer drags and directional moves into values for two one-axis widgets, and shows those
 * values by moving the anchors of child rectangles. The input handlers work out a number and pass
 * it through set_value to Set, which stores it, refreshes the visuals and fires onValueChanged
 * only when the value changed. Screen points are measured in the rectangle of the handle's parent,
 * or of the fill's parent for a Slider without a handle. The grab offset taken at the start of a
 * press or drag is subtracted on later drags. Reversed directions are flipped at these edges, so
 * stored values do not depend on them.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Writes only the chosen axis; the anchors across it stay as they were.
void SetAxisAnchors(RectTransform* rt, int axis, float min, float max) {
    if (axis == 0) {
        rt->anchorMin.x = min;
        rt->anchorMax.x = max;
    } else {
        rt->anchorMin.y = min;
        rt->anchorMax.y = max;
    }
}

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// The edges count as inside. local may be written even when the result is false.
bool ContainsScreenPoint(const RectTransform* rt, Vector2 p, Vector2* local) {
    if (!rt->ScreenToLocal(p, *local)) return false;
    Rect r = rt->rect();
    return local->x >= r.x && local->x <= r.xMax() && local->y >= r.y && local->y <= r.yMax();
}

// Where a press on the handle sits from the handle's centre, so a drag keeps
// the handle under the finger instead of jumping; false off the handle.
bool HandleGrabOffset(const RectTransform* handle, Vector2 p, Vector2* offset) {
    Vector2 local;
    if (!handle || !ContainsScreenPoint(handle, p, &local)) return false;
    // The rect is relative to the pivot, so the centre has to be worked out: with x 0 and width 20
    // the centre is 10, and a press at 14 gives an offset of 4.
    Rect hr = handle->rect();
    *offset = local - Vector2{hr.x + hr.width * 0.5f, hr.y + hr.height * 0.5f};
    return true;
}

// +1 or -1 for a move along the axis (right and up are +1), 0 across it.
int MoveSign(int axis, MoveDirection dir) {
    if (axis == 0 && (dir == MoveDirection::Left || dir == MoveDirection::Right))
        return dir == MoveDirection::Right ? 1 : -1;
    if (axis == 1 && (dir == MoveDirection::Up || dir == MoveDirection::Down)) return dir == MoveDirection::Up ? 1 : -1;
    return 0;
}

}  // namespace

// ---- Slider ----

float Slider::ClampValue(float v) const {
    // NaN never compares equal, so letting it through would make Set see a change on every call.
    if (!std::isfinite(v)) v = minValue;
    // Sorting the limits lets minValue exceed maxValue: 10 and 0 still clamp to 0..10.
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// Rounds again on reading, because wholeNumbers can be switched on after value_ was stored.
float Slider::value() const { return wholeNumbers ? std::round(value_) : value_; }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0;
    // Also works for swapped limits: with minValue 10, maxValue 0 and value 7, -3 / -10 gives 0.3.
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::set_normalizedValue(float v) { set_value(minValue + (maxValue - minValue) * Clamp01(v)); }

void Slider::Set(float v, bool notify) {
    float n = ClampValue(v);
    // The visuals are refreshed even for an equal value, since the limits or direction may have
    // changed, but no event fires. With whole numbers, dragging from 3.4 to 3.2 stays at 3 and is
    // silent.
    if (n == value_) {
        UpdateVisuals();
        return;
    }
    // Stored before the event, so a listener that calls value() reads the new one.
    value_ = n;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The limits are plain fields that may have changed since the value was stored, so it is
    // fitted to them again, without an event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        // The fill grows from the starting end: at 0.3 it spans 0 to 0.3, or 0.7 to 1 when
        // reversed.
        if (reverse())
            SetAxisAnchors(fill, a, 1 - n, 1);
        else
            SetAxisAnchors(fill, a, 0, n);
    }
    if (RectTransform* handle = handleRect.get()) {
        float p = reverse() ? 1 - n : n;
        SetAxisAnchors(handle, a, p, p);
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    // The handle's anchors are fractions of its parent, so the pointer is measured against that
    // same rectangle.
    RectTransform* track = handleRect ? handleRect->parent() : (fillRect ? fillRect->parent() : nullptr);
    if (!track) return;
    Rect r = track->rect();
    float len = Along({r.width, r.height}, axis());
    // A track without length would divide by zero.
    if (len <= 0) return;
    Vector2 local;
    if (!track->ScreenToLocal(e.position, local)) return;
    // Moves the origin to the track's minimum corner. With r.x -100, width 200 and no offset, a
    // pointer at 50 becomes 150, so v is 0.75, or 0.25 when reversed.
    local = local - Vector2{r.x, r.y} - offset_;
    float v = Clamp01(Along(local, axis()) / len);
    set_normalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    Selectable::OnPointerDown(e);
    // Cleared first because HandleGrabOffset leaves it untouched on a miss. A press on the handle
    // keeps the value; a press elsewhere moves it there at once.
    offset_ = {0, 0};
    if (!HandleGrabOffset(handleRect.get(), e.position, &offset_)) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnMove(AxisEventData& e) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    bool auto_ = navigation.mode == Navigation::Mode::Automatic;
    const int sign = MoveSign(axis(), e.moveDir);
    // Navigation along the slider's own axis, Automatic and None all let the move change the
    // value. In the other modes, and for moves across the axis, the base class gets the event.
    if (sign != 0 &&
        (auto_ || navigation.mode == (axis() == 0 ? Navigation::Mode::Horizontal : Navigation::Mode::Vertical) ||
         navigation.mode == Navigation::Mode::None)) {
        // In a reversed slider the handle moves right or up as the value falls, so the sign is
        // flipped to follow the key.
        set_value(value() + (reverse() ? -sign : sign) * step);
        e.Use();
        return;
    }
    Selectable::OnMove(e);
}

// ---- Scrollbar ----

float Scrollbar::value() const {
    // Five steps make four intervals: 0.6 * 4 rounds to 2, which reads as 0.5. Zero or one step
    // leaves the value continuous and avoids dividing by zero.
    if (numberOfSteps > 1) return std::round(value_ * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return value_;
}

void Scrollbar::set_size(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    // Compares snapped values, so with five steps a change from 0.5 to 0.55 fires nothing, though
    // value_ keeps the 0.55.
    float before = value();
    value_ = std::isfinite(v) ? Clamp01(v) : 0.0f;
    UpdateVisuals();
    if (notify && value() != before) onValueChanged.Invoke(value());
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    // The handle can travel only the part it does not cover. With size 0.2 and value 1 it spans
    // 0.8 to 1, or 0 to 0.2 when reversed.
    float movement = value() * (1 - size_);
    if (reverse())
        SetAxisAnchors(h, axis(), 1 - movement - size_, 1 - movement);
    else
        SetAxisAnchors(h, axis(), movement, movement + size_);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    // A drag that starts off the handle keeps a zero offset, so the handle centres on the pointer.
    offset_ = {0, 0};
    HandleGrabOffset(handleRect.get(), e.position, &offset_);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    RectTransform* h = handleRect.get();
    RectTransform* track = h ? h->parent() : nullptr;
    if (!track) return;
    Vector2 local;
    if (!track->ScreenToLocal(e.position, local)) return;
    Rect r = track->rect();
    Rect hr = h->rect();
    // Where the handle's minimum corner would sit, from the track's own. On a track of 200 with a
    // handle of 40 and size 0.2, a pointer 100 along gives 80 of the 160 free, so 0.5.
    Vector2 corner = local - offset_ - Vector2{r.x, r.y} - Vector2{hr.width, hr.height} * 0.5f;
    float len = Along({r.width, r.height}, axis());
    float remaining = len * (1 - size_);
    // A handle as long as the track has nowhere to go.
    if (remaining <= 0) return;
    float v = Clamp01(Along(corner, axis()) / remaining);
    set_value(reverse() ? 1 - v : v);
}

void Scrollbar::OnMove(AxisEventData& e) {
    // One move crosses one interval: 0.25 for five steps.
    float step = numberOfSteps > 1 ? 1.0f / (numberOfSteps - 1) : 0.1f;
    const int sign = MoveSign(axis(), e.moveDir);
    if (sign != 0 && IsActive() && IsInteractable() && navigation.mode == Navigation::Mode::Automatic) {
        set_value(value() + (reverse() ? -sign : sign) * step);
        e.Use();
        return;
    }
    Selectable::OnMove(e);
}

}  // namespace engine
