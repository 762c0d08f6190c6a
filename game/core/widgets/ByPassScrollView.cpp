/*
 * Awake looks up the two views' parts once, and the per-frame methods then copy state one way,
 * from this view to the target. Update carries placement, scrollbars and fit modes; LateUpdate
 * carries the content position. Parts are found by the child names Content and Scrollbar, so
 * renaming those objects stops their share of the mirroring.
 */
#include "game/core/widgets/ByPassScrollView.h"

#include "engine/core/RectTransform.h"
#include "game/core/widgets/MyScroll.h"

namespace {

// Null for a missing parent as well as for a missing child, so lookups need no test beforehand.
engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::RectTransform* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The six placement values, in the order they are taken.
void CopyPlacement(const engine::RectTransform* from, engine::RectTransform* to) {
    to->localPosition = from->localPosition;
    to->sizeDelta = from->sizeDelta;
    to->anchoredPosition = from->anchoredPosition;
    to->pivot = from->pivot;
    to->localRotationZ = from->localRotationZ;
    to->localScale = from->localScale;
    // The fields are written directly, so the transform is told of the change once, after the last
    // of them.
    to->MarkChanged();
}

void CopyBar(const engine::Scrollbar* from, engine::Scrollbar* to) {
    to->set_value(from->value());
    to->set_size(from->size());
}

}  // namespace

void ByPassScrollView::Awake() {
    buttons.clear();
    content_ = Child(gameObject(), "Content");
    scroll_ = GetComponent<engine::ScrollRect>();
    if (content_) fitter_ = content_->GetComponent<engine::ContentSizeFitter>();
    engine::GameObject* target = targetScrollViewObj.get();
    // Without a target the remaining references stay empty, and Update and LateUpdate return
    // early.
    if (!target) return;
    targetContent_ = Child(target, "Content");
    targetScroll_ = target->GetComponent<engine::ScrollRect>();
    if (engine::GameObject* bar = Child(target, "Scrollbar")) {
        targetScrollbar_ = bar->GetComponent<engine::Scrollbar>();
        if (targetScroll_) {
            // One bar serves both directions of the visible view, which is why Update copies
            // either source bar onto the same target.
            targetScroll_->verticalScrollbar = targetScrollbar_;
            targetScroll_->horizontalScrollbar = targetScrollbar_;
        }
    }
    if (targetContent_) targetFitter_ = targetContent_->GetComponent<engine::ContentSizeFitter>();
}

void ByPassScrollView::Start() {
    // The selector of this view switches no item buttons: the visible view shows them.
    if (auto* selector = GetComponent<MyScroll>()) {
        // Awake emptied this list, so the selector gets no buttons unless some were added in
        // between. The list is handed over before ButtonUpdate, which is called to act on it.
        selector->buttons = buttons;
        selector->ButtonUpdate();
    }
}

void ByPassScrollView::Update() {
    engine::GameObject* target = targetScrollViewObj.get();
    if (!target) return;
    // The layers are optional: unless both are set, only the view itself is placed.
    if (thisParentLayer && targetParentLayer)
        CopyPlacement(thisParentLayer->transform(), targetParentLayer->transform());
    CopyPlacement(transform(), target->transform());
    if (engine::Scrollbar* bar = targetScrollbar_.get(); bar && scroll_) {
        // If this view has both bars, the horizontal one is copied last and its value and size are
        // what remain.
        if (engine::Scrollbar* v = scroll_->verticalScrollbar.get()) CopyBar(v, bar);
        if (engine::Scrollbar* h = scroll_->horizontalScrollbar.get()) CopyBar(h, bar);
    }
    if (fitter_ && targetFitter_) {
        targetFitter_->horizontalFit = fitter_->horizontalFit;
        targetFitter_->verticalFit = fitter_->verticalFit;
    }
}

void ByPassScrollView::LateUpdate() {
    // The target view is tested as well as its content, so copying stops once that reference is
    // empty.
    if (!content_ || !targetContent_ || !targetScrollViewObj) return;
    engine::RectTransform* to = targetContent_->transform();
    const engine::RectTransform* from = content_->transform();
    // The local position: x and y are the anchored position here.
    to->anchoredPosition = from->anchoredPosition;
    to->localPosition = from->localPosition;
    to->MarkChanged();
}
