/*
 * Shows a list of choices, either as a bare column or in a window with a character, and reports
 * the one picked. A click travels outward: the button hands its data to the column, which destroys
 * itself and calls its callback; in a window that callback is OnClickChoice, which destroys the
 * window and calls the opener. An empty optional means closed without a choice. Presenting an item
 * takes another way out: the window is only hidden, so RestoreWindow can bring it back.
 */
#include "game/investigation/ADVChoice.h"

#include "engine/core/RectTransform.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVWidgets.h"
#include "game/stage/ADVCharacterImage.h"

// --- button ---

void ADVChoiceButton::SetChoiceData(const ADVManagerEx::ChoiceData& data, OnClickChoice cb) {
    choiceData = data;
    callback = std::move(cb);
    UpdateData();
}

void ADVChoiceButton::UpdateData() {
    // Without data the caption is blank and the icon hidden, so a button can be refreshed before
    // it has a choice.
    if (textChoice) textChoice->text = choiceData ? choiceData->text : "";
    if (imageChoicedIcon) imageChoicedIcon->SetActive(choiceData && choiceData->isChoiced);
}

void ADVChoiceButton::OnClick() {
    if (!callback) return;
    // The data is taken out before the call because the callback leads to the destruction of the
    // column this button sits in.
    auto data = std::move(choiceData);
    choiceData.reset();
    callback(std::move(data));
}

// --- column ---

ADVChoiceManager* ADVChoiceManager::Create(engine::GameObject* parent,
                                           const std::vector<ADVManagerEx::ChoiceData>& list,
                                           ADVChoiceButton::OnClickChoice cb) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, kTemplate);
    auto* manager = go ? go->GetComponent<ADVChoiceManager>() : nullptr;
    // On this path the callback is dropped without being called, so the opener has to check for
    // null.
    if (!manager) return nullptr;
    manager->Initialize(list, go, std::move(cb));
    // A key or pad player starts on the first choice.
    FirstSelection::On(go, {go});
    return manager;
}

// The buttons are created under parent. Both callers pass the column's own object, so they go away
// together with it.
void ADVChoiceManager::Initialize(const std::vector<ADVManagerEx::ChoiceData>& list, engine::GameObject* parent,
                                  ADVChoiceButton::OnClickChoice cb) {
    callback = std::move(cb);
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go =
            investigation::CreateWidget(ADVChoiceButton::kTemplate, parent, ADVChoiceButton::kTemplate);
        auto* button = go ? go->GetComponent<ADVChoiceButton>() : nullptr;
        if (!button) continue;
        // Centres the column on its parent, first choice on top: three choices stand at +1, 0 and
        // -1 times choiceSpaceY, two at +0.5 and -0.5. A button that could not be created leaves
        // its slot empty.
        investigation::SetLocal(go, {0, choiceSpaceY * (n - 1) * 0.5f - choiceSpaceY * i});
        button->SetChoiceData(list[i], [self = engine::Ref<ADVChoiceManager>(this)](auto data) {
            if (auto* s = self.get()) s->OnClickChoiceButton(std::move(data));
        });
    }
}

void ADVChoiceManager::OnClickChoiceButton(std::optional<ADVManagerEx::ChoiceData> data) {
    // Copied first, as the member belongs to the object being destroyed. The destroy is requested
    // before the call, so whatever the callback opens next does not compete with this column.
    auto cb = callback;
    engine::Destroy(gameObject());
    if (cb) cb(std::move(data));
}

// --- window with a character ---

ADVChoiceWithChara* ADVChoiceWithChara::ShowChoice(ADVManagerEx* ex, const std::vector<ADVManagerEx::ChoiceData>& list,
                                                   engine::GameObject* parent, const std::string& charaName,
                                                   const std::string& dressName, const std::string& faceName,
                                                   const std::string& type, const std::string& target,
                                                   ADVChoiceButton::OnClickChoice cb) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, kTemplate);
    auto* window = go ? go->GetComponent<ADVChoiceWithChara>() : nullptr;
    if (!window) return nullptr;
    window->callback = std::move(cb);
    window->advManagerEx = ex;
    window->askTarget = target;
    // Presenting an item jumps to the target label, so without a target there is nothing to offer
    // and the button is hidden.
    if (window->buttonShowItem) window->buttonShowItem->SetActive(!target.empty());
    // Fills the column that is already part of the window instead of creating one, and routes its
    // result through the window so that both are removed.
    if (ADVChoiceManager* inner = window->Choices())
        inner->Initialize(list, inner->gameObject(), [self = engine::Ref<ADVChoiceWithChara>(window)](auto data) {
            if (auto* s = self.get()) s->OnClickChoice(std::move(data));
        });
    // The choices are in place whatever the picture builder makes of the name.
    if (window->maskObject)
        stage::ADVCharacterImage::Create(window->maskObject.get(), charaName, dressName, faceName, type);
    // The first choice, else the present button, takes a key or pad player's selection.
    ADVChoiceManager* inner = window->Choices();
    FirstSelection::On(go, {inner ? inner->gameObject() : nullptr, window->buttonShowItem.get()});
    return window;
}

void ADVChoiceWithChara::OnClickChoice(std::optional<ADVManagerEx::ChoiceData> data) {
    auto cb = callback;
    // Requested before the callback, so Find already skips this window if the callback looks for
    // one or opens another.
    engine::Destroy(gameObject());
    if (cb) cb(std::move(data));
}

void ADVChoiceWithChara::OnClickShowItem() {
    // The tab is chosen before the list opens. Opening from the button resets the selection,
    // whereas RestoreWindow reopens the list with that flag off.
    if (ADVManagerEx* ex = advManagerEx.get()) ex->SetItemListWindowSelectTab(ADVItemListManager::Type::Memo, false);
    ShowItemListWindow(true);
}

void ADVChoiceWithChara::ShowItemListWindow(bool isResetSelect) {
    ADVManagerEx* ex = advManagerEx.get();
    if (!ex) return;
    // The list may outlive this window, so its callback goes through a Ref and does nothing once
    // the window is gone.
    ex->ShowItemListWindow(
        true, false,
        [self = engine::Ref<ADVChoiceWithChara>(this)](const std::string& id) {
        if (auto* s = self.get()) s->OnPresent(id);
        },
        isResetSelect);
}

void ADVChoiceWithChara::OnPresent(const std::string& itemId) {
    ADVManagerEx* ex = advManagerEx.get();
    // An empty id means nothing was presented, and the window stays as it is.
    if (itemId.empty() || !ex) return;
    ex->SetSelectAttackItemId(itemId);
    // Hidden, not closed: the choice callback is not called, and the window remains for
    // RestoreWindow.
    HideWindow();
    ex->SetLabelJump(askTarget);
    // Cleared last, when the item id and the label to jump to are both set.
    ex->IsRunning = false;
}

// Looks at direct children only and returns the first match by template name. A window whose
// destruction has been requested can still be in the list, so it is passed over.
ADVChoiceWithChara* ADVChoiceWithChara::Find(engine::GameObject* parent) {
    if (!parent) return nullptr;
    for (auto* c : parent->transform()->children()) {
        engine::GameObject* go = c->gameObject();
        if (go->IsDestroyRequested() || go->name != kTemplate) continue;
        return go->GetComponent<ADVChoiceWithChara>();
    }
    return nullptr;
}

// Closes the window as if no choice was made, so the opener's callback still runs, with an empty
// optional.
void ADVChoiceWithChara::DeleteWindow(engine::GameObject* parent) {
    if (ADVChoiceWithChara* window = Find(parent)) window->CloseWindow();
}

// False tells the caller that no window was there to bring back.
bool ADVChoiceWithChara::RestoreWindow(engine::GameObject* parent) {
    ADVChoiceWithChara* window = Find(parent);
    if (!window) return false;
    window->RestoreWindow();
    return true;
}

void ADVChoiceWithChara::RestoreWindow() {
    gameObject()->SetActive(true);
    ShowItemListWindow(false);
}

void ADVChoiceWithChara::HideWindow() { gameObject()->SetActive(false); }

void ADVChoiceWithChara::CloseWindow() { OnClickChoice(std::nullopt); }
