#pragma once
// The staff forms' multi-line field with a scroll bar beside it: a list of
// line starts, the bar and the mouse wheel move the caret line by line, the
// bar follows the caret, a click puts the caret back where it was, and the
// line list is rebuilt shortly after the text stops changing.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetTree.h"

namespace tools {

class InputFieldCustom : public engine::InputField {
public:
    static constexpr const char* kScrollbarChild = "Scrollbar";
    static constexpr const char* kTextChild = "Text";

    engine::Ref<engine::Scrollbar> scrollbar;
    std::vector<int> scrollList;  // line starts, then the text's length
    int scrollIndex = 0;  // caret to apply at the next late update; 0: none
    int index = 0;  // caret saved when focus went
    int scrolldiff = 0;  // lines the label shows
    bool Deactivated = true;
    bool Scrolled = false;
    bool PointerClicked = false;
    bool Scrolled_Deselect = false;
    bool stopScrollUpdate = false;
    int nowIndex = 0;
    int time = 0;
    int ScrollListUpdateWaiting = 0;  // changes counted while a rebuild is pending
    std::vector<engine::Routine> coroutineList;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;

    // Bound to the bar's value change.
    void ScrollUpdate();
    // Bound to the text's change.
    void ScrollListPreUpdate();
    // Rebuilds the line list now.
    void ScrollListUpdate();
    void SetScrollBarValue(float value);

    // A field node: the text area with "Text", "Placeholder" and the bar
    // "Scrollbar/Handle" at its right edge. Wire turns the built node into
    // the field (inside the caller's build scope).
    static engine::ui::Node Tree(std::string name, engine::ui::Place place, int fontSize = 24);
    static InputFieldCustom* Wire(engine::GameObject* field);

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Routine Rebuild();
    void StartRebuild();
    void StartQueued();
    engine::Coroutine rebuild_;
    bool started_ = false;
};

}  // namespace tools
