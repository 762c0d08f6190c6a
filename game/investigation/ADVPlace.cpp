/*
 * Runs a sliding list of places to move to. The control opens the list, a tapped button passes its
 * label to the list, and the list hands it to the caller's callback and slides shut. The place
 * last chosen is a static shared by the buttons, which poll it to show their mark. Initialize has
 * to supply names, labels and callback before a tap can have an effect.
 */
#include "game/investigation/ADVPlace.h"

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/FirstSelection.h"

// --- place button ---

ADVPlaceButton* ADVPlaceButton::Create(engine::GameObject* parent, const std::string& name, const std::string& label,
                                       OnClickPlaceButton callback) {
    // The object is named after the label, not the text shown to the player.
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, NAME_PREFIX + label);
    auto* button = go ? go->GetComponent<ADVPlaceButton>() : nullptr;
    if (button) button->Initialize(name, label, std::move(callback));
    return button;
}

void ADVPlaceButton::Initialize(const std::string& name, const std::string& l, OnClickPlaceButton c) {
    label = l;
    callback = std::move(c);
    if (textButton) textButton->text = name;
}

void ADVPlaceButton::SetCurrent(bool isCurrent) {
    if (imageCurrent) imageCurrent->set_enabled(isCurrent);
}

void ADVPlaceButton::Update() {
    // The mark is polled because the current place can change through another button's tap. The
    // image is touched just when its state differs.
    if (imageCurrent && IsCurrent() != imageCurrent->enabled()) SetCurrent(IsCurrent());
}

void ADVPlaceButton::OnClick() {
    // Tapping the place the player is already in plays the cancel sound and reports nothing, so
    // the list stays open.
    if (IsCurrent()) {
        SoundService::Get().PlaySysSEStart("sysse_cancel");
        return;
    }
    if (!callback) return;
    // The callback runs before currentPlace changes, so code called from it still sees the place
    // being left.
    callback(label);
    currentPlace = label;
}

// --- place list ---

void ADVSelectPlace::Initialize(const std::vector<std::string>& listName, const std::vector<std::string>& listLabel,
                                ADVPlaceButton::OnClickPlaceButton c) {
    // Names and labels are paired by index. On a length mismatch nothing has been changed yet, so
    // the former buttons and callback remain.
    if (listName.size() != listLabel.size()) {
        engine::Log::Error("ADVSelectPlace.Initialize: difference length, listName:" + std::to_string(listName.size()) +
                           " listLabel:" + std::to_string(listLabel.size()));
        return;
    }
    callback = std::move(c);
    // Old buttons are removed first, so a second Initialize replaces the list instead of adding to
    // it.
    ResetPlace();
    engine::Ref<ADVSelectPlace> self(this);
    for (size_t i = 0; i < listName.size(); ++i)
        ADVPlaceButton::Create(parentContent.get(), listName[i], listLabel[i], [self](const std::string& label) {
            if (auto* list = self.get()) list->OnClick(label);
        });
}

void ADVSelectPlace::ResetPlace() {
    if (engine::GameObject* content = parentContent.get()) {
        investigation::DestroyChildren(content, [](const std::string&) { return true; });
    }
}

void ADVSelectPlace::OpenWindow() {
    if (panelBG) panelBG->SetActive(true);
    HoldSelection(true);
    StartCoroutine(MoveWindow(true));
}

void ADVSelectPlace::CloseWindow() {
    // The selection is released before the slide starts, so keys aren't held to a list on its way
    // out.
    HoldSelection(false);
    StartCoroutine(MoveWindow(false));
}

void ADVSelectPlace::OnClick(const std::string& label) {
    // Without a callback the tap is dropped and the window stays open.
    if (!callback) return;
    callback(label);
    HoldSelection(false);
    StartCoroutine(MoveWindow(false));
}

void ADVSelectPlace::HoldSelection(bool hold) {
    FirstSelection* holder = GetComponent<FirstSelection>();
    // The holder is created on the first hold. Releasing a list that was never held finds none and
    // does nothing.
    if (!holder && hold) holder = FirstSelection::On(gameObject(), {parentContent.get()});
    if (holder) holder->set_enabled(hold);
}

engine::Routine ADVSelectPlace::MoveWindow(bool isOpen) {
    engine::RectTransform* base = rectTransformBase.get();
    // A tickCount of zero or less ends here, before it is used as a divisor.
    if (!base || tickCount <= 0) co_return;
    const float target = isOpen ? moveX : 0;
    // With moveX 300, tickCount 10 and intervalOpen 0.5, opening moves 30 per step and waits 0.05
    // seconds after each; closing moves -30.
    const float step = (isOpen ? moveX : -moveX) / static_cast<float>(tickCount);
    const float pause = intervalOpen / static_cast<float>(tickCount);
    float x = base->anchoredPosition.x;
    const float y = base->anchoredPosition.y;
    for (int i = 0; i < tickCount; ++i) {
        x += step;
        // The base may be destroyed during a wait, so the reference is tested again before the raw
        // pointer is used.
        if (!rectTransformBase) co_return;
        investigation::SetLocal(base->gameObject(), {x, y});
        co_await engine::WaitForSeconds{pause};
    }
    if (!rectTransformBase) co_return;
    // Setting the exact target removes rounding error from the added steps, and also corrects a
    // slide that didn't start from the opposite end.
    investigation::SetLocal(base->gameObject(), {target, y});
    // The background goes off after the slide, so it stays behind the list while that moves out.
    if (!isOpen && panelBG) panelBG->SetActive(false);
}

// --- place-move control ---

void ADVMoveSelect::Initialize(const std::vector<std::string>& listName, const std::vector<std::string>& listLabel,
                               ADVPlaceButton::OnClickPlaceButton callback) {
    if (advSelectPlace) advSelectPlace->Initialize(listName, listLabel, std::move(callback));
}

void ADVMoveSelect::OnClick() {
    if (advSelectPlace) advSelectPlace->OpenWindow();
}

namespace {
// Registers the shared current place with World, so it isn't tied to a single button's lifetime.
[[maybe_unused]] const bool kPlace = engine::World::KeepStatics("ADVPlaceButton", ADVPlaceButton::currentPlace);
}  // namespace
