/*
 * Keeps one selected index and a scroll view's position in step. SetNum, DecNum and AddNum go from
 * index to position through ScrollUpdate, while drags go the other way through TakeFromPosition.
 * Only the end of a drag writes the position back, so the view snaps on release. Each path saves
 * the old index in prevnum first, because ButtonUpdate switches off that item's button and
 * switches on the new one's.
 */
#include "game/core/widgets/MyScroll.h"

#include <algorithm>
#include <cmath>

namespace {

void ShowArrow(engine::Button* arrow, bool shown) {
    if (arrow) arrow->gameObject()->SetActive(shown);
}

// An arrow that hides while keys or a pad have it selected hands the selection to the arrow that stays,
// so the player is not left on nothing at either end.
void PassSelection(engine::Button* hiding, engine::Button* staying) {
    engine::EventSystem* es = engine::EventSystem::current.get();
    // An arrow already hidden has nothing to hand over, so the calls made every frame act only at
    // the moment of hiding.
    if (!es || !hiding || !staying || !hiding->gameObject()->activeSelf()) return;
    if (es->currentSelectedGameObject() == hiding->gameObject()) es->SetSelectedGameObject(staying->gameObject());
}

}  // namespace

void MyScroll::Awake() {
    scroll_ = GetComponent<engine::ScrollRect>();
    // With 10 children and 3 visible, max is 7: the view at its end then shows items 7 to 9.
    if (Content) max = static_cast<float>(Content->transform()->childCount()) - diff;
}

void MyScroll::SetNum(int no) {
    prevnum = num;
    num = no;
    ScrollUpdate();
    ButtonUpdate();
}

void MyScroll::DecNum() {
    prevnum = num;
    if (--num < 0) num = Loop ? maxIndex() : 0;
    ScrollUpdate();
    ButtonUpdate();
}

void MyScroll::AddNum() {
    prevnum = num;
    if (++num > max) num = Loop ? 0 : maxIndex();
    ScrollUpdate();
    ButtonUpdate();
}

// Each call adds listeners, so binding the same button twice would step twice per click. The
// lambdas test self, so a click after this component is gone does nothing.
void MyScroll::BindArrows(engine::Button* back, engine::Button* on) {
    leftButton = back;
    rightButton = on;
    engine::Ref<MyScroll> self = this;
    if (back)
        back->onClick.AddListener([self] {
            if (self) self->DecNum();
        });
    if (on)
        on->onClick.AddListener([self] {
            if (self) self->AddNum();
        });
}

// Goes through the whole list to set a known state; ButtonUpdate touches just two entries and
// relies on the rest being off.
void MyScroll::ButtonInit() {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (engine::Button* b = buttons[i].get()) b->set_interactable(static_cast<int>(i) == num);
}

void MyScroll::ButtonUpdate() {
    if (!buttons.empty()) {
        // An index past the list (a screen that filled fewer buttons) is skipped.
        auto at = [&](int i) -> engine::Button* {
            return i >= 0 && i < static_cast<int>(buttons.size()) ? buttons[i].get() : nullptr;
        };
        // Off before on: when prevnum equals num, the selected button must end up interactable.
        if (engine::Button* b = at(prevnum)) b->set_interactable(false);
        if (engine::Button* b = at(num)) b->set_interactable(true);
    }
    const bool back = Loop || num > 0;
    const bool forward = Loop || num < max;
    // Must run before ShowArrow, since PassSelection ignores an arrow that is no longer active.
    if (!back && forward) {
        PassSelection(leftButton.get(), rightButton.get());
        PassSelection(topButton.get(), bottomButton.get());
    }
    if (!forward && back) {
        PassSelection(rightButton.get(), leftButton.get());
        PassSelection(bottomButton.get(), topButton.get());
    }
    ShowArrow(leftButton.get(), back);
    ShowArrow(topButton.get(), back);
    ShowArrow(rightButton.get(), forward);
    ShowArrow(bottomButton.get(), forward);
}

void MyScroll::ScrollUpdate() {
    engine::ScrollRect* s = scroll_.get();
    if (!s) return;
    // A single item has no position to divide by: it sits at the start.
    if (s->vertical)
        s->set_verticalNormalizedPosition(max > 0 ? (max - num) / max : 1.0f);
    else
        s->set_horizontalNormalizedPosition(max > 0 ? num / max : 0.0f);
}

void MyScroll::TakeFromPosition() {
    engine::ScrollRect* s = scroll_.get();
    if (!s || (!s->vertical && !s->horizontal)) return;
    float v = 0;
    if (s->vertical) {
        // The clamp bounds an overshooting drag, so the later cast to int stays in range.
        const float p = std::clamp(s->verticalNormalizedPosition(), -1.0f, 2.0f);
        // Vertical positions count from the bottom: with max 4 and p 0.7, v is 1.2 and item 1 is
        // taken.
        v = max - max * p;
    } else {
        const float p = std::clamp(s->horizontalNormalizedPosition(), -1.0f, 2.0f);
        v = max * p;
    }
    prevnum = num;
    // Halves go to the even neighbour (the default rounding mode).
    num = static_cast<int>(std::nearbyint(v));
    if (num < 0) num = Loop ? maxIndex() : 0;
    if (num > max) num = Loop ? 0 : maxIndex();
}

void MyScroll::OnDrag(engine::PointerEventData&) {
    TakeFromPosition();
    ButtonUpdate();
}

void MyScroll::OnEndDrag(engine::PointerEventData&) {
    TakeFromPosition();
    ScrollUpdate();
    ButtonUpdate();
}
