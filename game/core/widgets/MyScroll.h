#pragma once
// The paged scroll selector: a scroll view whose content is a row of equal
// items, one of them selected. Dragging snaps to an item, arrows step
// through them, and only the selected item's button can be pressed.
//
// Set up on the object that carries the ScrollRect (inside a BuildScope so
// the fields are in place for Awake):
//   auto* s = obj->AddComponent<MyScroll>();
//   s->Content = content; s->diff = 3;  // items visible at once
//   s->leftButton = ...; s->buttons = {...};  // optional
// Screens that fill the content at run time call SetMax(rows - 1) and then
// SetNum(i) once the rows exist. `num` counts from 0; index 0 sits at the
// top of a vertical view and at the left of a horizontal one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

class MyScroll : public engine::MonoBehaviour, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    engine::Ref<engine::GameObject> Content;  // its children are the items
    float diff = 0;  // items visible at once
    float max = 8;  // highest selectable index
    bool Loop = false;  // stepping past one end wraps
    engine::Ref<engine::Button> leftButton, rightButton, topButton, bottomButton;
    int num = 0;
    int prevnum = 0;
    // One button per index 0..max (or empty: no item buttons switched).
    std::vector<engine::Ref<engine::Button>> buttons;

    int GetNum() const { return num; }
    float GetMax() const { return max; }
    float GetDiff() const { return diff; }
    void SetMax(int _max) { max = static_cast<float>(_max); }
    // Selects `no` and scrolls to it; callers pass valid indexes.
    void SetNum(int no);
    void DecNum();
    void AddNum();
    // Makes back and on the arrows that step back and on by one item.
    void BindArrows(engine::Button* back, engine::Button* on);
    // Exactly the selected item's button becomes interactable.
    void ButtonInit();
    void ButtonUpdate();
    void ScrollUpdate();
    // The event is not read: screens that move the view in code call
    // OnDrag themselves to take the selection from the new position.
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    engine::ScrollRect* scrollRect() const { return scroll_.get(); }

protected:
    void Awake() override;
    void Start() override { ButtonUpdate(); }
    void Update() override { ButtonUpdate(); }

private:
    int maxIndex() const { return static_cast<int>(max); }
    void TakeFromPosition();
    engine::Ref<engine::ScrollRect> scroll_;
};
