#include "game/core/MyDialogScroll.h"

#include <algorithm>

#include "engine/core/RectTransform.h"

float MyDialogScroll::Range() const {
    if (!content) return 0.0f;
    return std::max(0.0f, content->rect().height - transform()->rect().height);
}

float MyDialogScroll::verticalNormalizedPosition() const {
    float range = Range();
    if (range <= 0.0f || !content) return 1.0f;
    return 1.0f - std::clamp(content->anchoredPosition.y / range, 0.0f, 1.0f);
}

void MyDialogScroll::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    content->anchoredPosition.y = (1.0f - std::clamp(value, 0.0f, 1.0f)) * Range();
    content->MarkChanged();
}

void MyDialogScroll::MoveBy(float dy) {
    if (!content) return;
    content->anchoredPosition.y = std::clamp(content->anchoredPosition.y + dy, 0.0f, Range());
    content->MarkChanged();
}

void MyDialogScroll::OnDrag(engine::PointerEventData& e) { MoveBy(e.delta.y); }

void MyDialogScroll::OnScroll(engine::PointerEventData& e) { MoveBy(-e.scrollDelta.y * scrollSensitivity); }
