/*
 * Moves a content rectangle under a viewport by changing its anchoredPosition. UpdateBounds
 * measures both in the viewport's local space, and CalculateOffset reads those cached bounds to
 * tell how far the content must shift to close a gap at an edge, so the bounds have to be
 * refreshed first. Drag, wheel and bar handlers place the content at once; LateUpdate then runs
 * spring-back and inertia, and reports a change to the bars and listeners by comparing with the
 * values UpdatePrevData stored.
 */
#include "engine/ui/ScrollRect.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns an overshoot into a smaller one that keeps its sign and does not go beyond viewSize. With
// a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport.get() : transform(); }

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        hBarListener_ = h->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 0); });
        // Remembers the bar actually subscribed to, so OnDisable unhooks that one even if the
        // public reference has been changed since.
        hBarBound_ = h;
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        vBarListener_ = v->onValueChanged.AddListener([this](float x) { SetNormalizedPosition(x, 1); });
        vBarBound_ = v;
    }
    UpdateBounds();
    // The bars show the view from the start, not only after its first change.
    UpdateScrollbars(CalculateOffset({0, 0}));
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = hBarBound_.get()) h->onValueChanged.RemoveListener(hBarListener_);
    if (Scrollbar* v = vBarBound_.get()) v->onValueChanged.RemoveListener(vBarListener_);
    hBarBound_ = nullptr;
    vBarBound_ = nullptr;
    dragging_ = scrolling_ = false;
    velocity = {0, 0};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    Rect vr = view->rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    RectTransform* c = content.get();
    if (!c) {
        contentBounds_ = viewBounds_;
        return;
    }
    Vector2 corners[4];
    c->GetWorldCorners(corners);
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-mn.x, -mn.y};
    for (auto& w : corners) {
        Vector2 l;
        if (!view->ScreenToLocal(w, l)) continue;
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    if (mn.x > mx.x) {
        contentBounds_ = viewBounds_;
        return;
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
    Vector2 excess = viewBounds_.size() - size;
    for (int a = 0; a < 2; ++a)
        if (Get(excess, a) > 0) {
            // A 40 wide content at 0 to 40 in a 100 wide view has an excess of 60; with pivot 0
            // the centre moves from 20 to 50, giving 0 to 100, so the left edge stays put.
            At(centre, a) -= Get(excess, a) * (Get(c->pivot, a) - 0.5f);
            At(size, a) = Get(viewBounds_.size(), a);
        }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the shift that would close the gap left at an edge if the content first moved by delta.
// With a view from 0 to 100 and a content left edge at 20, it is -20. One edge per axis is enough,
// because UpdateBounds pads content to at least the view's size.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min, mx = contentBounds_.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        if (mn.x > viewBounds_.min.x)
            offset.x = viewBounds_.min.x - mn.x;
        else if (mx.x < viewBounds_.max.x)
            offset.x = viewBounds_.max.x - mx.x;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        if (mx.y < viewBounds_.max.y)
            offset.y = viewBounds_.max.y - mx.y;
        else if (mn.y > viewBounds_.min.y)
            offset.y = viewBounds_.min.y - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    UpdateBounds();
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // Nothing is hidden, so the division below would be by about zero or a negative size; the
    // answer becomes one end or the other.
    if (cs <= vs || std::fabs(cs - vs) < 1e-4f) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    return (viewBounds_.min.x - contentBounds_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs || std::fabs(cs - vs) < 1e-4f) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / (cs - vs);
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::set_normalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(value)) return;
    UpdateBounds();
    float hidden = Get(contentBounds_.size(), axis) - Get(viewBounds_.size(), axis);
    // With a view of 100 from 0 and content of 300, value 0.5 puts the content's minimum at -100.
    float targetMin = Get(viewBounds_.min, axis) - value * hidden;
    float delta = targetMin - Get(contentBounds_.min, axis);
    // A smaller difference is ignored, so a bar that echoes nearly the current position does not
    // cancel the velocity.
    if (std::fabs(delta) > 0.01f) {
        At(c->anchoredPosition, axis) += delta;
        At(velocity, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 local;
    if (!viewRect()->ScreenToLocal(e.position, local)) return;
    // OnDrag works from these two starting points rather than from the last event, so rounding
    // does not pile up.
    pointerStart_ = local;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!viewRect()->ScreenToLocal(e.position, local)) return;
    UpdateBounds();
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(pos - content->anchoredPosition);
    // pos is now at the edge; in elastic mode a damped overshoot is put back on, with the opposite
    // sign of offset. Pulling 100 too far in a view of 100 leaves about 35.5.
    pos = pos + offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above
    // A view that scrolls one way takes the stronger wheel axis, so a plain vertical wheel also
    // moves a horizontal list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (e.IsScrolling()) scrolling_ = true;
    Vector2 pos = content->anchoredPosition + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) pos = pos + CalculateOffset(pos - content->anchoredPosition);
    SetContentAnchoredPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset({0, 0});
    if (dt > 0 && !dragging_ && (offset != Vector2{0, 0} || velocity != Vector2{0, 0})) {
        Vector2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Get(offset, a) != 0) {
                float speed = Get(velocity, a);
                // Wheel input this frame triples the smoothing time, so the spring pulls back more
                // gently against it.
                float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
                At(pos, a) = SmoothDamp(Get(c->anchoredPosition, a), Get(c->anchoredPosition, a) + Get(offset, a),
                                        speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second.
                At(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Get(velocity, a)) < 1) At(velocity, a) = 0;
                At(pos, a) += Get(velocity, a) * dt;
            } else {
                At(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checked against the new position, so a fast glide stops at the edge instead of
            // crossing it for a frame.
            offset = CalculateOffset(pos - c->anchoredPosition);
            pos = pos + offset;
        }
        SetContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        // Blends towards the speed of the last frame, by 20% at a dt of 0.02, so holding still
        // before release lets the speed fade.
        Vector2 fresh = (c->anchoredPosition - prevPosition_) / dt;
        velocity = velocity + (fresh - velocity) * Clamp01(dt * 10);
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        float cs = contentBounds_.size().x;
        // Overshoot shrinks the handle: view 100, content 200 and an offset of 20 give 80 / 200 =
        // 0.4 instead of 0.5.
        h->set_size(cs > 0 ? Clamp01((viewBounds_.size().x - std::fabs(offset.x)) / cs) : 1.0f);
        h->set_value(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        float cs = contentBounds_.size().y;
        v->set_size(cs > 0 ? Clamp01((viewBounds_.size().y - std::fabs(offset.y)) / cs) : 1.0f);
        v->set_value(verticalNormalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition : Vector2{0, 0};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

}  // namespace engine
