#pragma once
// Reading and answering the common dialog in tests, without any test
// framework (the download benchmark uses it too).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/MyDialog.h"

namespace dialog_test {

// The active panel of the dialog while it waits for a press, if any.
inline engine::GameObject* ShownPanel(engine::GameObject* dialogObj) {
    MyDialog* dialog = dialogObj ? dialogObj->GetComponent<MyDialog>() : nullptr;
    if (!dialog || !dialog->GetShowDialog()) return nullptr;
    for (auto* t : dialogObj->transform()->children())
        if (t->gameObject()->activeSelf()) return t->gameObject();
    return nullptr;
}

inline engine::Button* ButtonOf(engine::GameObject* panel, const char* name) {
    engine::RectTransform* t = panel ? panel->transform()->Find(std::string("Window/") + name) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

inline std::string TextOf(engine::GameObject* panel, const char* path) {
    engine::RectTransform* t = panel ? panel->transform()->Find(path) : nullptr;
    engine::Text* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "";
}

// The button that answers the panel: YES or NO where it asks, else its single
// button (OK, Close). Null when it has none.
inline engine::Button* AnswerButton(engine::GameObject* panel, bool yes) {
    if (engine::Button* b = ButtonOf(panel, "YesButton")) return yes ? b : ButtonOf(panel, "NoButton");
    if (engine::Button* b = ButtonOf(panel, "OkButton")) return b;
    return ButtonOf(panel, "CloseButton");
}

}  // namespace dialog_test
