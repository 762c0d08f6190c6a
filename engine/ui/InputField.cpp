/*
 * Edits a line or block of text from the frame's keyboard input. The text is held twice: chars_ as
 * code points, which the caret and anchor count in, and text_ as UTF-8 for callers, and SetText
 * and Changed bring the two back in step. A selection, press, submit or direct call only sets
 * activateNext_, and LateUpdate then gives the focus. While focused, OnUpdateSelected turns keys
 * into caret moves and edits. Focus ends through DeactivateInputField, which reports the final
 * text.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xE3 shifted right by 4 is 14, so three
        // bytes. Zero marks a byte that cannot start a character.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
            ++i;  // a stray byte is dropped
            continue;
        }
        // The mask strips the length bits from the lead byte, and six bits follow from each later
        // byte. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        uint32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

// The reverse of Decode: 0x3042 becomes E3 81 82. Text that went through both has lost its stray
// bytes.
std::string Encode(const std::vector<uint32_t>& cs) {
    std::string out;
    for (uint32_t c : cs) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Letters beyond ASCII (kana, hangul, Cyrillic, Arabic ...) count as letters.
bool IsLetter(uint32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0x3000); }

}  // namespace

// Judges c as if it were put at pos in cur. Callers pass the text without what is being replaced,
// since the rules look at the character before and at what is already present.
bool InputField::Accepts(uint32_t c, const std::vector<uint32_t>& cur, int pos) const {
    if (c == '\r') return false;
    // Settled before the control character test below, which would refuse a newline.
    if (c == '\n') return multiLine() && contentType != ContentType::IntegerNumber;
    if (c < 0x20 || c == 0x7F) return false;
    auto has = [&](uint32_t x) { return std::find(cur.begin(), cur.end(), x) != cur.end(); };
    switch (contentType) {
        case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && pos == 0 && !has('-'));
        case ContentType::Pin: return IsDigit(c);
        // One dot may stand at any position, while a minus must come first: after "1.5" both a
        // second dot and a minus are refused.
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '.' && !has('.')) || (c == '-' && pos == 0 && !has('-'));
        case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name: {
            // A space needs a character other than a space before it, and the whole name may hold
            // one apostrophe, not at its start.
            uint32_t prev = pos > 0 ? cur[static_cast<size_t>(pos - 1)] : 0;
            if (c == ' ') return pos > 0 && prev != ' ';
            if (c == '\'') return pos > 0 && prev != '\'' && !has('\'');
            return IsLetter(c);
        }
        case ContentType::EmailAddress: {
            static const std::string symbols = "!#$%&'*+-/=?^_`{|}~";
            if (IsDigit(c) || IsAsciiLetter(c)) return true;
            if (c == '@') return !has('@');
            if (c == '.') return pos > 0 && cur[static_cast<size_t>(pos - 1)] != '.';
            // The range test must come before the cast: 0x121 narrowed to a char would pass for
            // '!'.
            return c < 0x80 && symbols.find(static_cast<char>(c)) != std::string::npos;
        }
        default: return true;
    }
}

// Each character is judged against those kept so far, as if typed in order. An integer field with
// a limit of 3 turns "a1b234" into "123", because refused characters do not use up the limit.
void InputField::SetText(const std::string& value, bool notify) {
    std::vector<uint32_t> kept;
    for (uint32_t c : Decode(value)) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
        if (Accepts(c, kept, static_cast<int>(kept.size()))) kept.push_back(c);
    }
    std::string next = Encode(kept);
    bool changed = next != text_;
    chars_ = std::move(kept);
    text_ = std::move(next);
    int n = static_cast<int>(chars_.size());
    // The new text may be shorter, and both positions must stay within chars_.
    caret_ = std::min(caret_, n);
    anchor_ = std::min(anchor_, n);
    // The label is rewritten even when the text is the same, and before the event, so listeners
    // find it up to date.
    UpdateLabel();
    if (changed && notify) onValueChanged.Invoke(text_);
}

// Moving both positions together drops the selection.
void InputField::set_caretPosition(int pos) { caret_ = anchor_ = std::clamp(pos, 0, static_cast<int>(chars_.size())); }

// The caret stays, so the text between it and the new anchor becomes the selection.
void InputField::set_selectionAnchorPosition(int pos) { anchor_ = std::clamp(pos, 0, static_cast<int>(chars_.size())); }

std::string InputField::shownText() const {
    if (!isPassword()) return text_;
    std::string out;
    // One mask per code point, so a character of several bytes still shows as one.
    for (size_t i = 0; i < chars_.size(); ++i) out += asteriskChar;
    return out;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->text = shownText();
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!textComponent || !IsActive() || !IsInteractable()) return;
    activateNext_ = true;
}

void InputField::DeactivateInputField() {
    // Also withdraws a request that LateUpdate has not yet served.
    activateNext_ = false;
    if (!focused_) return;
    // Cleared before the event, so a listener sees the field unfocused, and one that deactivates
    // it again does not raise a second onEndEdit.
    focused_ = false;
    caret_ = anchor_ = 0;
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (!activateNext_) return;
    activateNext_ = false;
    // A request made while already focused is dropped here, so it does not select the whole text
    // again.
    if (focused_) return;
    if (EventSystem::current) EventSystem::current->SetSelectedGameObject(gameObject());
    focused_ = true;
    wasCanceled_ = false;
    // Focus selects everything, so typing replaces the old text.
    anchor_ = 0;
    caret_ = static_cast<int>(chars_.size());
}

void InputField::OnDisable() {
    // Runs before the base class, so disabling a focused field still reports the end of the edit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    if (shouldActivateOnSelect) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // A press during an edit puts the caret at the end and drops the selection, while the first
    // press leads to the select-all in LateUpdate.
    if (focused_) set_caretPosition(static_cast<int>(chars_.size()));
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (!focused_) activateNext_ = true;
}

// Leaves text_ and the label behind, so the caller must follow with Changed. With no selection the
// range is empty and nothing is erased.
void InputField::DeleteSelection() {
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    chars_.erase(chars_.begin() + a, chars_.begin() + b);
    caret_ = anchor_ = a;
}

void InputField::Changed() {
    // text_ comes first, because the label and the listeners read it.
    text_ = Encode(chars_);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::Insert(const std::string& utf8) {
    bool changed = false;
    for (uint32_t c : Decode(utf8)) {
        // The selection goes before the limit and Accepts are tested, so both judge what remains.
        // With a limit of 3 and "abc" selected, typing x gives "x".
        if (anchor_ != caret_) {
            DeleteSelection();
            changed = true;
        }
        if (characterLimit > 0 && static_cast<int>(chars_.size()) >= characterLimit) break;
        if (!Accepts(c, chars_, caret_)) continue;
        chars_.insert(chars_.begin() + caret_, c);
        caret_ = anchor_ = caret_ + 1;
        changed = true;
    }
    // One event covers the whole batch, however many characters came in.
    if (changed) Changed();
}

bool InputField::LeavesByNavigation() {
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::DownArrow)) return true;
    // The pad has no caret to move: each of its directions, and the stick up or down, leaves.
    for (const char* name : {"Dup", "Ddown", "Dleft", "Dright"})
        if (Input::GetButtonDown(name)) return true;
    const std::string vertical = EventSystem::current ? EventSystem::current->verticalAxis : "Vertical";
    // The button test confines this to the frame of the press, and the axis value confirms a
    // direction.
    return Input::GetButtonDown(vertical) && Input::GetAxisRaw(vertical) != 0;
}

void InputField::OnUpdateSelected(BaseEventData& e) {
    if (!focused_) return;
    // The edit ends with the text as typed and the event system's navigation moves on.
    if (LeavesByNavigation()) {
        // Returns before e.Use(), so the event stays unused for navigation.
        DeactivateInputField();
        return;
    }
    e.Use();
    bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Set before the edit ends, so that onEndEdit listeners can already read it.
        wasCanceled_ = true;
        DeactivateInputField();
        return;
    }
    if (enter && lineType != LineType::MultiLineNewline) {
        DeactivateInputField();
        return;
    }
    int n = static_cast<int>(chars_.size());
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    auto moveTo = [&](int pos) {
        caret_ = std::clamp(pos, 0, static_cast<int>(chars_.size()));
        // With shift held the anchor stays, and the selection stretches to the new caret.
        if (!shift) anchor_ = caret_;
    };
    // Without shift, an arrow collapses a selection to its near end: anchor 1 and caret 4 go to 1,
    // not to 3.
    if (Input::GetKeyDown(KeyCode::LeftArrow))
        moveTo(anchor_ != caret_ && !shift ? std::min(anchor_, caret_) : caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow))
        moveTo(anchor_ != caret_ && !shift ? std::max(anchor_, caret_) : caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) moveTo(0);
    if (Input::GetKeyDown(KeyCode::End)) moveTo(n);
    // A read-only field can still be focused, and its caret and selection still move.
    if (readOnly) return;
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        if (anchor_ != caret_) {
            DeleteSelection();
            Changed();
        } else if (caret_ > 0) {
            chars_.erase(chars_.begin() + caret_ - 1);
            caret_ = anchor_ = caret_ - 1;
            Changed();
        }
    }
    if (Input::GetKeyDown(KeyCode::Delete)) {
        if (anchor_ != caret_) {
            DeleteSelection();
            Changed();
        } else if (caret_ < static_cast<int>(chars_.size())) {
            chars_.erase(chars_.begin() + caret_);
            Changed();
        }
    }
    std::string typed = Input::inputString();
    // The newline goes through Insert like typed text, so the limit and content type apply to it
    // too.
    if (enter && lineType == LineType::MultiLineNewline) typed += "\n";
    if (!typed.empty()) Insert(typed);
}

}  // namespace engine
