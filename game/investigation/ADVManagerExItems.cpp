// The extension's side of the item windows and the choice displays.
#include "engine/core/Log.h"
#include "game/investigation/ADVChoice.h"
#include "game/investigation/ADVEffect.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/PopupItemGet.h"

using engine::Log;

// Both windows hold the same items, so an addition goes to the list window and to the equip
// window. Each is checked on its own, and a missing one doesn't keep the other from being updated.
void ADVManagerEx::AddItemToUI(const VELQMainSystem::StoryItemData& itemData) {
    for (ADVItemListWindow* w : {advItemListWindow.get(), advItemEquipWindow.get()})
        if (w) w->AddData(itemData);
}

void ADVManagerEx::DeleteItemFromUI(const std::string& itemId) {
    for (ADVItemListWindow* w : {advItemListWindow.get(), advItemEquipWindow.get()})
        if (w) w->DeleteItem(itemId);
    // A deleted item can't stay equipped, or the equipped id would name an item that both windows
    // have dropped. While no id is held the comparison is false and nothing is written.
    if (GetEquipItemId() == itemId) SetEquipItemId("");
}

void ADVManagerEx::SetItemListWindowSelectTab(investigation::ItemTab type, bool isLock) {
    if (ADVItemListWindow* w = advItemListWindow.get()) w->SelectTab(type, isLock);
}

void ADVManagerEx::ShowItemListWindow(bool isAttack, bool isCloseDisable,
                                      std::function<void(const std::string&)> callback, bool isResetSelect) {
    // The attack choice is cleared before the window opens, so an id picked during an earlier
    // showing can't be read as the answer to this one.
    SetSelectAttackItemId("");
    if (ADVItemListWindow* w = advItemListWindow.get())
        w->Show(true, isAttack, isCloseDisable, std::move(callback), isResetSelect);
}

void ADVManagerEx::ShowItemListButton(bool isShow) {
    if (buttonItemList) buttonItemList->SetActive(isShow);
}

void ADVManagerEx::ShowItemEquipButton(bool isShow) {
    if (buttonItemEquip) buttonItemEquip->SetActive(isShow);
}

void ADVManagerEx::NotifyChangeEquipItem(ADVItemListIcon* icon) {
    // A null icon means nothing is equipped and stores the empty id. Hiding the window and
    // clearing IsRunning happen in either case.
    SetEquipItemId(icon ? icon->ItemId() : "");
    if (ADVItemListWindow* w = advItemEquipWindow.get()) w->Hide();
    IsRunning = false;
}

// Returns the result's id at once, while the item itself reaches the windows later, after the
// effect and then the pop-up have called back. The first matching recipe in listCraftInfo wins. An
// empty return means that no ingredient was removed.
std::string ADVManagerEx::DoCraft(const std::string& item1, const std::string& item2) {
    const CraftInfo* recipe = nullptr;
    for (const CraftInfo& c : listCraftInfo)
        if (c.IsCraft(item1, item2)) {
            recipe = &c;
            break;
        }
    if (!recipe) return "";
    // Nothing is used up for a result that no item definition names.
    const VELQMainSystem::StoryItemData* found = GetItemData(recipe->Result());
    if (!found) {
        Log::Info("DoCraft: result item is not defined : " + recipe->Result());
        return "";
    }
    // Result and label are copied because the callbacks below run after this method has returned
    // and must not lean on pointers into the recipe list or the item definitions.
    const VELQMainSystem::StoryItemData result = *found;
    const std::string label = recipe->Label();
    DeleteItemFromUI(item1);
    DeleteItemFromUI(item2);
    engine::Ref<ADVManagerEx> self(this);
    ADVEffect::Create(parentPopup.get(), ADVEffect::Type::CRAFT_OK, "", [self, result, label] {
        ADVManagerEx* ex = self.get();
        if (!ex) return;
        PopupItemGet::Popup(ex->parentPopup.get(), result.name, result.image, [self, result, label] {
            // The reference is tested again here, since the manager may have gone while the pop-up
            // was open.
            ADVManagerEx* ex = self.get();
            if (!ex) return;
            ex->AddItemToUI(result);
            if (ADVItemListWindow* w = ex->advItemEquipWindow.get()) w->Hide();
            // With no run in progress the item is still added, but no jump is set. Otherwise the
            // label is stored before IsRunning drops.
            if (!ex->IsRunning) return;
            if (!label.empty()) ex->SetLabelJump(label);
            ex->IsRunning = false;
        });
    });
    return result.id;
}

void ADVManagerEx::OnClickItemList() {
    SetItemListWindowSelectTab(investigation::ItemTab::Memo, false);
    ShowItemListWindow(false, false, nullptr, true);
}

void ADVManagerEx::OnClickItemEquip() {
    ADVItemListWindow* w = advItemEquipWindow.get();
    if (!w) return;
    w->NotifyCurrentEquipItemId(GetEquipItemId().value_or(""));
    w->SelectTab(investigation::ItemTab::Equip, false);
    w->Show(true, false, false, nullptr, true);
}

void ADVManagerEx::ShowChoice() {
    if (!listChoiceData.empty())
        ADVChoiceManager::Create(parentSelect.get(), listChoiceData,
                                 [self = engine::Ref<ADVManagerEx>(this)](auto data) {
            if (auto* s = self.get()) s->OnClickChoiceButton(std::move(data));
        });
}

void ADVManagerEx::OnClickChoiceButton(std::optional<ChoiceData> choiceData) {
    // Without choice data no value is set and the label stays empty, yet OnClickTouchArea is still
    // called with it.
    std::string label;
    if (choiceData) {
        SetValue(choiceData->id, "1");
        label = choiceData->target;
    }
    OnClickTouchArea(label);
    // Emptying the list makes a further ShowChoice do nothing until new choices are added.
    listChoiceData.clear();
}
