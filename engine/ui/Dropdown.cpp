/*
 * Builds the option list from ordinary UI objects each time it opens and destroys it on closing.
 * Show puts a blocker and then the list under the outermost canvas; a tap on a row runs Choose,
 * which sets the value, notifies listeners and then hides the list. A tap on the blocker, a cancel
 * or disabling the dropdown closes it without a choice. A set list_ is what marks the dropdown as
 * open. Rows are made from the options as they stand at opening, so later changes appear only when
 * it is opened again.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// The value returns to 0 without onValueChanged, even if another option was chosen before.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// Out-of-range values are clamped: with three options, 7 becomes 2, and with none the value is 0.
// Listeners hear only of a real change, after value and caption are up to date.
void Dropdown::Set(int v, bool notify) {
    if (options.empty()) v = 0;
    v = std::clamp(v, 0, std::max(0, static_cast<int>(options.size()) - 1));
    if (v == value_) {
        // The caption is refreshed even for an unchanged index, because the options are public and
        // the text behind that index may be new.
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

// An index outside the options, possible when they are edited directly, empties the caption
// instead of reading past the end.
void Dropdown::RefreshShownValue() {
    const OptionData* o =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (Image* img = captionImage.get()) {
        img->sprite = o ? o->image : nullptr;
        img->set_enabled(img->sprite != nullptr);
    }
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || list_ || options.empty()) return;
    Canvas* own = GetComponentInParent<Canvas>();
    Canvas* canvas = own ? own->rootCanvas() : nullptr;
    if (!canvas) return;
    RectTransform* root = canvas->transform();
    Text* caption = captionText.get();

    // A transparent full-canvas blocker closes the list when tapped outside.
    GameObject* blocker = GameObject::Create("Blocker", root);
    blocker->transform()->StretchToParent();
    blocker->AddComponent<Image>()->color = Color::clear();
    // The blocker belongs to the canvas and not to the dropdown, so the listener holds a Ref and
    // checks it instead of keeping a bare pointer.
    blocker->AddComponent<Button>()->onClick.AddListener([self = Ref<Dropdown>(this)] {
        if (self) self->Hide();
    });

    Vector2 corners[4];
    transform()->GetWorldCorners(corners);
    Vector2 topLeft;
    root->ScreenToLocal(corners[0], topLeft);
    Rect own_r = transform()->rect();
    float height = itemHeight * static_cast<float>(options.size());
    // Twenty rows of 60 need 1200; with maxListHeight at 300 the list shows 300 and scrolls.
    const bool scrolls = maxListHeight > 0 && height > maxListHeight;
    const float shown = scrolls ? maxListHeight : height;

    GameObject* list = GameObject::Create("Dropdown List", root);
    RectTransform* lt = list->transform();
    // The pivot is the list's top left corner, so the list extends right and down from the point
    // converted above.
    lt->pivot = {0, 1};
    lt->anchoredPosition = topLeft;
    lt->sizeDelta = {own_r.width, shown};
    list->AddComponent<Image>()->color = listColor;
    // A long list: the items sit on a content strip that scrolls under a clip.
    RectTransform* items = lt;
    if (scrolls) {
        list->AddComponent<RectMask2D>();
        GameObject* content = GameObject::Create("Content", lt);
        items = content->transform();
        // Anchored across the parent's top edge: a width of 0 in sizeDelta means as wide as the
        // list, and the strip grows downwards.
        items->anchorMin = {0, 1};
        items->anchorMax = {1, 1};
        items->pivot = {0.5f, 1};
        items->anchoredPosition = {0, 0};
        items->sizeDelta = {0, height};
        auto* scroll = list->AddComponent<ScrollRect>();
        scroll->content = items;
        scroll->horizontal = false;
        scroll->vertical = true;
    }

    GameObject* firstSelected = nullptr;
    for (size_t i = 0; i < options.size(); ++i) {
        const OptionData& o = options[i];
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + o.text, items);
        RectTransform* it = item->transform();
        it->anchorMin = {0, 1};
        it->anchorMax = {1, 1};
        it->pivot = {0.5f, 1};
        // Rows stack down from the top, y being up: with height 60, row 2 starts at -120.
        it->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        it->sizeDelta = {0, itemHeight};
        item->AddComponent<Image>()->color = Color::clear();
        auto* button = item->AddComponent<DropdownItem>();
        button->owner = this;
        button->navigation.mode = Navigation::Mode::Vertical;
        int index = static_cast<int>(i);
        button->onClick.AddListener([self = Ref<Dropdown>(this), index] {
            if (self) self->Choose(index);
        });
        if (index == value_) {
            GameObject* check = GameObject::Create("Item Checkmark", it);
            check->transform()->anchorMin = {0, 0.5f};
            check->transform()->anchorMax = {0, 0.5f};
            check->transform()->anchoredPosition = {itemHeight * 0.3f, 0};
            check->transform()->sizeDelta = {itemHeight * 0.3f, itemHeight * 0.3f};
            auto* ci = check->AddComponent<Image>();
            ci->color = checkColor;
            // Kept out of hit testing so that a tap here reaches the row's button.
            ci->raycastTarget = false;
            firstSelected = item;
        }
        GameObject* label = GameObject::Create("Item Label", it);
        label->transform()->StretchToParent();
        label->transform()->set_offsetMin({itemHeight * 0.6f, 0});
        auto* t = label->AddComponent<Text>();
        t->text = o.text;
        t->raycastTarget = false;
        t->alignment = TextAnchor::MiddleLeft;
        t->color = itemTextColor;
        if (caption) {
            t->font = caption->font;
            t->fontSize = caption->fontSize;
        }
    }
    // The chosen item is in view when the list opens.
    if (scrolls) {
        // Centres the chosen row, then clamps to the strip's ends. With 20 rows of 60 and 300
        // shown, row 10 gives 600 - 120 = 480; row 0 gives -120, raised to 0; row 19 gives 1020,
        // cut to 900.
        const float top = itemHeight * static_cast<float>(value_) - (shown - itemHeight) / 2;
        items->anchoredPosition = {0, std::clamp(top, 0.0f, height - shown)};
    }
    // Keys stay in the open list as taps stay off what lies behind its blocker.
    list->AddComponent<ModalLayer>()->firstSelected = firstSelected;
    list_ = list;
    blocker_ = blocker;
    // If the value matches no option, no row was marked and the selection is left as it was.
    if (EventSystem::current && firstSelected) EventSystem::current->SetSelectedGameObject(firstSelected);
}

void Dropdown::Hide() {
    // Read before the loop clears the refs. Hide also runs when nothing is open, and must not take
    // the selection then.
    bool wasOpen = static_cast<bool>(list_);
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* g = r->get()) {
            // Deactivated first so that it disappears at once, whenever Destroy removes it.
            g->SetActive(false);
            Destroy(g);
        }
        *r = nullptr;
    }
    // Returns the selection to the dropdown, except when it is itself inactive or disabled.
    if (wasOpen && isActiveAndEnabled()) Select();
}

// Listeners of onValueChanged run while the list is still open, since Hide comes second.
void Dropdown::Choose(int index) {
    Set(index, true);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnDisable() {
    // The list and blocker are not children of the dropdown, so they would stay on screen without
    // this call.
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine
