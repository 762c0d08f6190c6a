/*
 * Watches the event system's selection and scrolls the list when it changes. LateUpdate hands the
 * new object to Show, which climbs its parents to check that it lies under the content. Show then
 * compares the world corners of row and view and moves the content by the difference.
 */
#include "game/core/widgets/SelectionInView.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/EventSystem.h"

namespace {

bool Below(const engine::GameObject* go, const engine::RectTransform* ancestor) {
    for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace

void SelectionInView::Show(engine::GameObject* row) {
    if (!scroll || !scroll->content || !row || !Below(row, scroll->content.get())) return;
    engine::RectTransform* view = scroll->viewport ? scroll->viewport.get() : scroll->gameObject()->transform();
    engine::Vector2 v[4], r[4];
    view->GetWorldCorners(v);
    row->transform()->GetWorldCorners(r);
    const float viewHeight = v[2].y - v[0].y, rowHeight = r[2].y - r[0].y;
    if (viewHeight <= 0) return;
    // Screen units to the content's own; a row taller than the view shows its top.
    float shift = 0;
    // Corner 0 is the bottom left, corner 2 the top right. With a view from 100 to 500 and a row
    // from 520 to 560, shift is -60; at scale 2 the content moves by -30.
    if (r[2].y > v[2].y || rowHeight > viewHeight)
        shift = v[2].y - r[2].y;
    else if (r[0].y < v[0].y)
        shift = v[0].y - r[0].y;
    if (shift == 0) return;
    const float scale = viewHeight / view->rect().height;
    scroll->StopMovement();
    scroll->content->anchoredPosition.y += shift / scale;
}

void SelectionInView::LateUpdate() {
    engine::EventSystem* es = engine::EventSystem::current.get();
    engine::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (selected == last_) return;
    last_ = selected;
    Show(selected);
}
