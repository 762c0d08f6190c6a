/*
 * Keeps a caret, a list of line starts and a scroll bar in step. A text change is counted, and
 * once the count has rested for a frame a routine rebuilds the line list. The wheel and the bar
 * pick an entry of that list as the new caret; LateUpdate otherwise moves the bar after the caret.
 * Because each side can trigger the other, stopScrollUpdate marks a bar move that came from the
 * caret. Tree and Wire must agree on the child names, and Wire attaches the listeners that drive
 * the rebuild and the bar.
 */
#include "game/tools/InputFieldCustom.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gfx/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/TextLines.h"

namespace tools {

namespace {
namespace ui = engine::ui;
using engine::Color;

// The lines the label shows: those of its text that fit its height.
int ShownLines(const engine::Text& label) {
    const engine::TextLayout& layout = label.layout();
    const int all = layout.lineCount();
    const float height = label.transform()->rect().height;
    if (all == 0 || layout.preferredHeight() <= height) return all;
    // A label 600 high whose 40 lines need 1200 shows 40 * 600 / 1200 = 20. A part line is not
    // counted, but the result is at least 1.
    return std::max(1, static_cast<int>(static_cast<float>(all) * height / layout.preferredHeight()));
}

}  // namespace

void InputFieldCustom::Start() {
    InputField::Start();
    if (engine::RectTransform* bar = transform()->Find(kScrollbarChild))
        scrollbar = bar->gameObject()->GetComponent<engine::Scrollbar>();
    // From here on a text change in an active field starts its rebuild directly; one still queued
    // from before starts now.
    started_ = true;
    StartQueued();
}

void InputFieldCustom::OnEnable() {
    InputField::OnEnable();
    // Routines stop with the object: a rebuild still pending starts again.
    if (ScrollListUpdateWaiting != 0 && !rebuild_.IsRunning() && coroutineList.empty())
        coroutineList.push_back(Rebuild());
    StartQueued();
}

void InputFieldCustom::StartQueued() {
    if (!gameObject()->activeInHierarchy()) return;
    std::vector<engine::Routine> queued = std::move(coroutineList);
    coroutineList.clear();
    for (auto& r : queued) rebuild_ = StartCoroutine(std::move(r));
}

void InputFieldCustom::OnPointerDown(engine::PointerEventData& e) {
    // Only the click that brings focus restores the saved caret; a click in an already active
    // field is left to the base class.
    if (Deactivated) {
        ActivateInputField();
        PointerClicked = true;
        Deactivated = false;
    }
    InputField::OnPointerDown(e);
}

void InputFieldCustom::OnDeselect(engine::BaseEventData& e) {
    // After a bar move ScrollUpdate has already saved the caret in index, so that value is kept.
    if (Scrolled_Deselect)
        Scrolled_Deselect = false;
    else
        index = caretPosition();
    Deactivated = true;
    DeactivateInputField();
    InputField::OnDeselect(e);
}

void InputFieldCustom::LateUpdate() {
    InputField::LateUpdate();
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    if (PointerClicked) {
        ++time;
        if (time >= 1) {
            PointerClicked = false;
            set_caretPosition(index);
            ForceLabelUpdate();
            time = 0;
        }
    }
    // Without focus the wheel has no effect; a bar move sets Scrolled and so still gets one pass.
    if (Deactivated && !Scrolled) return;
    const int n = static_cast<int>(scrollList.size());
    if (wheel > 0) {
        // The starts ascend, so searching from the end finds the nearest one before the caret:
        // with starts 0, 3, 7 and the caret at 5 it goes to 3, and on the next turn to 0.
        for (int i = n - 1; i >= 0; --i)
            if (scrollList[i] < caretPosition()) {
                set_caretPosition(scrollList[i]);
                break;
            }
    } else if (wheel < 0) {
        for (int i = 0; i < n; ++i)
            if (scrollList[i] > caretPosition()) {
                set_caretPosition(scrollList[i]);
                break;
            }
    }
    if (scrollIndex != 0) {
        set_caretPosition(scrollIndex);
        scrollIndex = 0;
    } else if (stopScrollUpdate) {
        stopScrollUpdate = false;
    } else {
        int i = n - 1;
        while (i >= 0 && scrollList[i] >= caretPosition()) --i;
        // A text that fits the label has no range to scroll over.
        if (i != nowIndex && n - scrolldiff > 0 && scrollbar) {
            // Setting the bar can call ScrollUpdate through its listener; the flag makes that call
            // return instead of moving the caret. If no call comes, a later late update clears it.
            stopScrollUpdate = true;
            nowIndex = i;
            // With 41 entries, 25 shown lines and i = 8, the bar goes to 1 - 8 / 16 = 0.5.
            scrollbar->set_value(1.0f - static_cast<float>(i) / static_cast<float>(n - scrolldiff));
        }
    }
    ForceLabelUpdate();
    if (Scrolled) {
        DeactivateInputField();
        Scrolled = false;
    }
}

void InputFieldCustom::ScrollUpdate() {
    if (stopScrollUpdate) {
        stopScrollUpdate = false;
        return;
    }
    if (scrollList.empty() || !scrollbar) return;
    const int n = static_cast<int>(scrollList.size());
    // The bar runs from 1 at the first entry to 0 at the last: with 41 entries a value of 0.5
    // gives entry 20.
    int k = static_cast<int>((1.0 - static_cast<double>(scrollbar->value())) * (n - 1));
    k = std::clamp(k, 0, n - 1);
    set_caretPosition(scrollList[k]);
    // scrollIndex lets LateUpdate apply this caret again after the activation below; index lets a
    // later click restore it.
    scrollIndex = index = caretPosition();
    ForceLabelUpdate();
    ActivateInputField();
    Scrolled_Deselect = true;
    Scrolled = true;
}

void InputFieldCustom::ScrollListPreUpdate() {
    // A pending rebuild only needs to see that the count moved, so at most one is started or
    // queued at a time.
    if (ScrollListUpdateWaiting != 0) {
        ++ScrollListUpdateWaiting;
        return;
    }
    if (gameObject()->activeInHierarchy() && started_)
        rebuild_ = StartCoroutine(Rebuild());
    else
        coroutineList.push_back(Rebuild());
    ScrollListUpdateWaiting = 1;
}

engine::Routine InputFieldCustom::Rebuild() {
    engine::Log::Info(gameObject()->name);
    int seen = ScrollListUpdateWaiting;
    co_await engine::NextFrame{};
    while (ScrollListUpdateWaiting != seen) {
        seen = ScrollListUpdateWaiting;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    ScrollListUpdate();
    co_await engine::NextFrame{};
    // Cleared a frame after the rebuild, so a change reported for its own set_text is only counted
    // and starts no second one.
    ScrollListUpdateWaiting = 0;
}

void InputFieldCustom::ScrollListUpdate() {
    scrollList.clear();
    std::string rebuilt;
    int offset = 0;  // in code points, as the caret counts
    for (const std::string& line : SplitLines(text())) {
        engine::Log::Info(line);
        scrollList.push_back(offset);
        rebuilt += line + "\n";
        // The 1 is the line break: lines "ab" and "cde" start at 0 and 3, and the end entry
        // becomes 7.
        offset += static_cast<int>(engine::Utf8::Decode(line).text.size()) + 1;
    }
    scrollList.push_back(offset);
    set_text(rebuilt);
    scrolldiff = textComponent ? ShownLines(*textComponent) : 0;
    const int n = static_cast<int>(scrollList.size());
    if (scrolldiff > 22 && n - scrolldiff > 0 && scrollbar)
        scrollbar->set_size(1.0f / static_cast<float>(n - scrolldiff));
}

void InputFieldCustom::SetScrollBarValue(float value) {
    if (scrollbar) scrollbar->set_value(value);
}

ui::Node InputFieldCustom::Tree(std::string name, ui::Place place, int fontSize) {
    constexpr float kBar = 24;
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = Color::white()},
            .children = {{.name = kTextChild,
                          .place = {ui::Anchor::Fill, {-kBar / 2, 0}, {-kBar - 16, -12}},
                          .text = ui::TextSpec{.size = fontSize,
                                               .color = Color(0.1f, 0.1f, 0.14f, 1),
                                               .align = engine::TextAnchor::UpperLeft}},
                         {.name = "Placeholder",
                          .place = {ui::Anchor::Fill, {-kBar / 2, 0}, {-kBar - 16, -12}},
                          .text = ui::TextSpec{.size = fontSize,
                                               .color = Color(0.5f, 0.5f, 0.5f, 1),
                                               .align = engine::TextAnchor::UpperLeft}},
                         {.name = kScrollbarChild,
                          .place = {ui::Anchor::RightTall, {0, 0}, {kBar, 0}},
                          .image = ui::ImageSpec{.color = Color(0.8f, 0.8f, 0.84f, 1)},
                          .children = {{.name = "Handle",
                                        .place = {ui::Anchor::Fill, {0, 0}, {0, 0}},
                                        .image = ui::ImageSpec{.color = Color(0.45f, 0.5f, 0.6f, 1)}}}}}};
}

InputFieldCustom* InputFieldCustom::Wire(engine::GameObject* field) {
    if (!field) return nullptr;
    auto* self = field->AddComponent<InputFieldCustom>();
    self->lineType = LineType::MultiLineNewline;
    if (engine::RectTransform* t = field->transform()->Find(kTextChild))
        self->textComponent = t->gameObject()->GetComponent<engine::Text>();
    if (engine::RectTransform* p = field->transform()->Find("Placeholder"))
        self->placeholder = p->gameObject()->GetComponent<engine::Text>();
    if (engine::RectTransform* b = field->transform()->Find(kScrollbarChild)) {
        auto* bar = b->gameObject()->AddComponent<engine::Scrollbar>();
        if (engine::RectTransform* h = b->Find("Handle")) bar->handleRect = h;
        // Set before the listener is added, so this first value does not reach ScrollUpdate.
        bar->set_value(1);
        engine::Ref<InputFieldCustom> ref = self;
        bar->onValueChanged.AddListener([ref](float) {
            if (ref) ref->ScrollUpdate();
        });
    }
    engine::Ref<InputFieldCustom> ref = self;
    self->onValueChanged.AddListener([ref](const std::string&) {
        if (ref) ref->ScrollListPreUpdate();
    });
    return self;
}

}  // namespace tools
