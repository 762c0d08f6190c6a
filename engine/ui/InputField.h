#pragma once
// A single- or multi-line text entry field. Typed text comes from the
// input's text of the frame (SDL text events or the test driver) while the
// field is focused; Return ends a single-line edit, Escape ends any edit
// (keeping the text), and Up, Down and the pad's directions end it and let
// navigation leave the field.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    std::string asteriskChar = "*";
    int characterLimit = 0;  // code points; 0 = none
    bool readOnly = false;
    bool shouldActivateOnSelect = true;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Keeps only what the content type and limit allow; notifies on change.
    void set_text(const std::string& value) { SetText(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }

    // Positions are in code points.
    int caretPosition() const { return caret_; }
    void set_caretPosition(int pos);
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return caret_; }
    void set_selectionAnchorPosition(int pos);
    void set_selectionFocusPosition(int pos) { set_caretPosition(pos); }

    bool isFocused() const { return focused_; }
    // The last edit was ended by Escape.
    bool wasCanceled() const { return wasCanceled_; }
    bool multiLine() const { return lineType != LineType::SingleLine; }
    // Focus begins at the next late update, as a tap's does.
    void ActivateInputField();
    void DeactivateInputField();
    // Rewrites the shown text (masked for passwords) now.
    void ForceLabelUpdate() { UpdateLabel(); }
    // The text as shown: asterisks for passwords and pins.
    std::string shownText() const;

    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSubmit(BaseEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;

protected:
    void Start() override { UpdateLabel(); }
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetText(const std::string& value, bool notify);
    bool Accepts(uint32_t c, const std::vector<uint32_t>& cur, int pos) const;
    void Insert(const std::string& utf8);
    void DeleteSelection();
    void Changed();
    void UpdateLabel();
    static bool LeavesByNavigation();
    bool isPassword() const { return contentType == ContentType::Password || contentType == ContentType::Pin; }

    std::string text_;
    std::vector<uint32_t> chars_;
    int caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    bool activateNext_ = false;
    bool wasCanceled_ = false;
};

}  // namespace engine
