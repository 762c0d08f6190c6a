/*
 * Fills the inventory windows and reacts to taps in them. Records enter through the window's
 * AddData, which routes them to the tabs of matching kinds, and a tab makes one icon per record
 * that keeps its own copy. A tap travels the other way: icon, then the tab's OnClickItem, which
 * updates selection, equip or craft state, then the window's OnClickItemIcon, which arms the
 * present button. The window's Show comes before presenting, since it sets the callback and clears
 * the last choice. Callbacks hold a Ref to their owner and do nothing once it is gone.
 */
#include "game/investigation/ADVItemList.h"

#include "engine/core/Log.h"
#include "game/core/SystemTextManager.h"
#include "game/investigation/ADVEffect.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVWidgets.h"

using engine::Log;
using Kind = ADVItemListManager::Type;

namespace {
const SystemTextManager::SystemTextItem_ADV& Texts() { return SystemTextManager::systemTextJson.adv; }

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}
void SetInteractable(engine::Button* button, bool value) {
    if (button) button->set_interactable(value);
}
// An empty name shows no picture.
void ShowSprite(SpriteAtlasManager* sprite, const std::string& name) {
    if (!sprite) return;
    sprite->UpdateSprite(name, false);
    sprite->gameObject()->SetActive(!name.empty());
}
}  // namespace

// --- icon ---

void ADVItemListIcon::Initialize(const VELQMainSystem::StoryItemMemo& data, OnClickItem cb) {
    // The record and type must both be in place before UpdateIcon, because Icon() goes through
    // Read, which picks the optional to look at by type.
    dataMemo = data;
    type = static_cast<int>(Kind::Memo);
    onClickItem = std::move(cb);
    UpdateIcon();
}
void ADVItemListIcon::Initialize(const VELQMainSystem::StoryItemData& data, OnClickItem cb) {
    dataItem = data;
    type = static_cast<int>(Kind::Item);
    onClickItem = std::move(cb);
    UpdateIcon();
}
void ADVItemListIcon::Initialize(const VELQMainSystem::StoryItemCharacter& data, OnClickItem cb) {
    dataCharacter = data;
    type = static_cast<int>(Kind::Character);
    onClickItem = std::move(cb);
    UpdateIcon();
}

void ADVItemListIcon::UpdateIcon() {
    if (spriteIcon) spriteIcon->UpdateSprite(Icon(), false);
}
void ADVItemListIcon::ShowSelectRect(bool isShow) {
    if (imageSelectRect) imageSelectRect->SetActive(isShow);
}
void ADVItemListIcon::OnClick() {
    if (onClickItem) onClickItem(this);
}

namespace {
// One read-out of the held record by kind; "" for any other kind.
template <class F>
std::string Read(const ADVItemListIcon& icon, F field) {
    // An optional without a value also reads as "", so callers get an empty string instead of
    // having to test for a missing record.
    switch (static_cast<Kind>(icon.type)) {
        case Kind::Memo: return icon.dataMemo ? field(*icon.dataMemo) : "";
        case Kind::Item: return icon.dataItem ? field(*icon.dataItem) : "";
        case Kind::Character: return icon.dataCharacter ? field(*icon.dataCharacter) : "";
        default: return "";
    }
}
// A card's own picture; a memo's and an item's detail picture is its icon.
std::string CardOr(const ADVItemListIcon& icon, std::string VELQMainSystem::StoryItemCharacter::*card) {
    // The member pointer names a field of the character record, so only that kind can use it.
    // Memos and items fall through to Read and give their icon name.
    if (static_cast<Kind>(icon.type) == Kind::Character) return icon.dataCharacter ? (*icon.dataCharacter).*card : "";
    return Read(icon, [](const auto& r) { return r.icon; });
}
}  // namespace

std::string ADVItemListIcon::ItemId() const {
    return Read(*this, [](const auto& r) { return r.id; });
}
std::string ADVItemListIcon::Title() const {
    return Read(*this, [](const auto& r) { return r.name; });
}
std::string ADVItemListIcon::Description() const {
    return Read(*this, [](const auto& r) { return r.description; });
}
std::string ADVItemListIcon::Icon() const {
    return Read(*this, [](const auto& r) { return r.icon; });
}
std::string ADVItemListIcon::Image() const { return CardOr(*this, &VELQMainSystem::StoryItemCharacter::image); }
std::string ADVItemListIcon::ImageUnknown() const {
    return CardOr(*this, &VELQMainSystem::StoryItemCharacter::image_unknown);
}

// --- one tab ---

void ADVItemListManager::Start() {
    // The detail panel starts blank; InitText then captions the equip and craft buttons where the
    // tab has them.
    SetText(textTitle.get(), "");
    SetText(textDescription.get(), "");
    ShowSprite(imageSprite.get(), "");
    InitText();
}

// Makes one icon per call without looking for an id already in the list: the same record added
// twice gives two icons, and GetIconData finds the first. The template can be defined outside the
// header because the AddData overloads below instantiate it here.
template <class Record>
void ADVItemListManager::Add(const Record& data) {
    engine::GameObject* go =
        investigation::CreateWidget(ADVItemListIcon::kTemplate, contents.get(), ADVItemListIcon::kTemplate);
    auto* icon = go ? go->GetComponent<ADVItemListIcon>() : nullptr;
    if (!icon) return;
    listItemListIcon.emplace_back(icon);
    // The icon keeps this callback, so it captures a Ref and not a bare this: a tap that comes
    // after the tab is gone finds null and ends.
    icon->Initialize(data, [self = engine::Ref<ADVItemListManager>(this)](ADVItemListIcon* i) {
        if (auto* s = self.get()) s->OnClickItem(i);
    });
    icon->ShowSelectRect(false);
}
void ADVItemListManager::AddData(const VELQMainSystem::StoryItemMemo& data) { Add(data); }
void ADVItemListManager::AddData(const VELQMainSystem::StoryItemData& data) { Add(data); }
void ADVItemListManager::AddData(const VELQMainSystem::StoryItemCharacter& data) { Add(data); }

std::vector<ADVItemListIcon*> ADVItemListManager::Icons() const {
    std::vector<ADVItemListIcon*> out;
    // A ref can still resolve after destruction of its object was requested, so both conditions
    // are tested. Lookups and frame updates go through this list and therefore skip icons on their
    // way out.
    for (const auto& ref : listItemListIcon)
        if (auto* icon = ref.get(); icon && !icon->gameObject()->IsDestroyRequested()) out.push_back(icon);
    return out;
}

// Removes the first live icon with this id and stops. The pointer is copied out of the Ref
// beforehand because erase invalidates the iterator, and the return right after Destroy keeps the
// loop from using it again.
void ADVItemListManager::DeleteIcon(const std::string& itemId) {
    for (auto it = listItemListIcon.begin(); it != listItemListIcon.end(); ++it) {
        ADVItemListIcon* icon = it->get();
        if (!icon || icon->gameObject()->IsDestroyRequested() || icon->ItemId() != itemId) continue;
        listItemListIcon.erase(it);
        engine::Destroy(icon->gameObject());
        return;
    }
}

ADVItemListIcon* ADVItemListManager::GetIconData(const std::string& itemId) const {
    for (ADVItemListIcon* icon : Icons())
        if (icon->ItemId() == itemId) return icon;
    return nullptr;
}

void ADVItemListManager::Show(bool isShow) {
    if (listWindow) listWindow->SetActive(isShow);
    if (descWindow) descWindow->SetActive(isShow);
}

void ADVItemListManager::InitSelection() {
    SetText(textTitle.get(), "");
    SetText(textDescription.get(), "");
    ShowSprite(imageSprite.get(), "");
    // What a fresh selection means depends on the tab: Equip goes back to the equipped item, Craft
    // empties both slots, and the others just lose their frame and text.
    switch (type) {
        case Kind::Equip: {
            // An equipped id with no icon on this tab counts as nothing selected: current is null,
            // no frame shows and selectEquipItemId becomes empty, which disables the equip button
            // in UpdateEquip.
            ADVItemListIcon* current = GetIconData(currentEquipItemId);
            UpdateSelection(current);
            selectEquipItemId = current ? current->ItemId() : "";
            UpdateEquip();
            break;
        }
        case Kind::Craft:
            UpdateSelection(nullptr);
            InitCraftSlot();
            break;
        default: UpdateSelection(nullptr); break;
    }
}

void ADVItemListManager::UpdateSelection(ADVItemListIcon* icon) {
    // Compares pointers, so passing null matches no icon and takes the frame off all of them.
    for (ADVItemListIcon* i : Icons()) i->ShowSelectRect(i == icon);
}

void ADVItemListManager::UpdateTitleAndDescription(ADVItemListIcon* icon) {
    SetText(textTitle.get(), icon ? icon->Title() : "");
    SetText(textDescription.get(), icon ? icon->Description() : "");
}

// Redraws the detail panel from selectEquipItemId alone, so that id has to be set first. InitText
// is part of the refresh because the caption depends on whether the selected item is also the
// equipped one.
void ADVItemListManager::UpdateEquip() {
    ADVItemListIcon* icon = selectEquipItemId.empty() ? nullptr : GetIconData(selectEquipItemId);
    UpdateTitleAndDescription(icon);
    ShowSprite(imageSprite.get(), icon ? icon->Image() : "");
    SetInteractable(buttonEquip.get(), !selectEquipItemId.empty());
    InitText();
}

// Changes what is equipped but not what is selected. With item A selected, a notice of A turns the
// button caption from equip to remove, and a notice of another id turns it back.
void ADVItemListManager::NotifyCurrentEquipItemId(const std::string& itemId) {
    currentEquipItemId = itemId;
    UpdateEquip();
}

bool ADVItemListManager::IsSelectCurrentEquipItem() const {
    // The empty test matters: with nothing selected and nothing equipped the two ids are equal,
    // and the caption would offer to remove an item that is not there.
    return !selectEquipItemId.empty() && selectEquipItemId == currentEquipItemId;
}

void ADVItemListManager::InitCraftSlot() {
    selectItemIdLeft.clear();
    selectItemIdRight.clear();
    // The left slot is marked first, so the first tapped item goes there.
    selectSlotId = SLOT_ID_LEFT;
    UpdateCraftSlot();
}

void ADVItemListManager::UpdateCraftSlot() {
    if (imageRect1) imageRect1->SetActive(selectSlotId == SLOT_ID_LEFT);
    if (imageRect2) imageRect2->SetActive(selectSlotId == SLOT_ID_RIGHT);
    // Draws one slot from its id. An empty id, or one with no icon on this tab, leaves the slot
    // without picture and title.
    auto fill = [this](const std::string& id, SpriteAtlasManager* sprite, engine::Text* text) {
        ADVItemListIcon* icon = id.empty() ? nullptr : GetIconData(id);
        ShowSprite(sprite, icon ? icon->Icon() : "");
        SetText(text, icon ? icon->Title() : "");
    };
    fill(selectItemIdLeft, imageSpriteLeft.get(), textLeft.get());
    fill(selectItemIdRight, imageSpriteRight.get(), textRight.get());
    UpdateCraftButton();
}

void ADVItemListManager::UpdateCraftButton() {
    // Both slots need an id. They cannot both be filled with the same item by tapping, since
    // OnClickItem ignores an item that is already in a slot.
    SetInteractable(buttonCraft.get(), !selectItemIdLeft.empty() && !selectItemIdRight.empty());
}

void ADVItemListManager::InitText() {
    if (textButtonEquip)
        SystemTextManager::SetText(textButtonEquip.get(),
                                   IsSelectCurrentEquipItem() ? Texts().equipButtonRemove : Texts().equipButtonEquip);
    if (textButtonCraft) SystemTextManager::SetText(textButtonCraft.get(), Texts().equipButtonCraft);
}

void ADVItemListManager::OnClickItem(ADVItemListIcon* icon) {
    if (!icon) return;
    // The frame and the texts change for any record; the picture, equip and craft steps further
    // down are only for item and character records, so a memo shows text alone.
    UpdateSelection(icon);
    const std::string id = icon->ItemId();
    if (type == Kind::Equip) selectEquipItemId = id;
    UpdateTitleAndDescription(icon);
    // Here kind is what the record is and type is what the tab is. They differ on the Equip and
    // Craft tabs, which hold ordinary item records.
    const auto kind = static_cast<Kind>(icon->ContentType());
    if (kind == Kind::Item || kind == Kind::Character) {
        if (type == Kind::Item || type == Kind::Character) {
            if (imageSprite) {
                imageSprite->UpdateSprite(icon->Image(), false);
                imageSprite->gameObject()->SetActive(true);
            }
        } else if (type == Kind::Equip) {
            selectEquipItemId = id;
            UpdateEquip();
        } else if (type == Kind::Craft) {
            // From two empty slots, tapping A fills the left and moves the mark to the right.
            // Tapping B fills the right, and the mark stays there, so tapping C next replaces B.
            // Tapping A again changes nothing because it is already in a slot.
            const bool inSlot = id == selectItemIdLeft || id == selectItemIdRight;
            if (!inSlot && selectSlotId == SLOT_ID_LEFT) {
                selectItemIdLeft = id;
                selectSlotId = SLOT_ID_RIGHT;
            } else if (!inSlot && selectSlotId == SLOT_ID_RIGHT) {
                selectItemIdRight = id;
                // If the player marked and filled the right slot first, the mark goes back to the
                // empty left one so that the next tap completes the pair.
                if (selectItemIdLeft.empty()) selectSlotId = SLOT_ID_LEFT;
            }
            UpdateCraftSlot();
        }
    }
    // Runs last, so the listener sees the tab with its new selection already in place.
    if (callbackOnClickItem) callbackOnClickItem(icon);
}

void ADVItemListManager::OnClickEquip() {
    // The button is a toggle. On the equipped item it takes the item off and clears the selection
    // as well, and on another it makes the selected item the equipped one.
    if (IsSelectCurrentEquipItem()) {
        currentEquipItemId.clear();
        selectEquipItemId.clear();
        UpdateEquip();
    } else {
        currentEquipItemId = selectEquipItemId;
    }
    // The manager hears of both outcomes: it gets the icon of the newly equipped item, or null
    // when the item was taken off.
    if (ADVManagerEx* ex = advManagerEx.get())
        ex->NotifyChangeEquipItem(currentEquipItemId.empty() ? nullptr : GetIconData(currentEquipItemId));
}

void ADVItemListManager::OnClickCraftSlot(int index) {
    selectSlotId = index == SLOT_ID_RIGHT ? SLOT_ID_RIGHT : SLOT_ID_LEFT;
    UpdateCraftSlot();
}

void ADVItemListManager::OnClickCraft() {
    ADVManagerEx* ex = advManagerEx.get();
    if (!ex) return;
    // A non-empty result from DoCraft ends the work here with the slots as they are. An empty
    // result plays the CRAFT_NG effect, whose callback empties both slots.
    if (!ex->DoCraft(selectItemIdLeft, selectItemIdRight).empty()) return;
    ADVEffect::Create(parentPopup.get(), ADVEffect::Type::CRAFT_NG, "", [self = engine::Ref<ADVItemListManager>(this)] {
        if (auto* s = self.get()) s->InitCraftSlot();
    });
}

// --- window ---

void ADVItemListWindow::Start() {
    bool equipCraft = false;
    for (const TabInfo& tab : listTabInfo) {
        ADVItemListManager* list = tab.advItemListManager.get();
        if (!list) continue;
        // The craft effect is created under the window's parent, which makes it a sibling of the
        // window and not a part of it.
        list->SetPopupParent(transform()->parent() ? transform()->parent()->gameObject() : nullptr);
        const auto& t = Texts();
        // Indexed by the tab's type, so the order here has to match the values of ItemTab. A new
        // kind of tab needs its own entry, or the index runs past the end.
        const SystemTextManager::SystemLanguage* entries[] = {
            &t.itemlistTabMemo, &t.itemlistTabItem, &t.itemlistTabCharacter, &t.equipTabEquip, &t.equipTabCraft};
        if (tab.tabText) SystemTextManager::SetText(tab.tabText.get(), *entries[static_cast<int>(list->type)]);
        equipCraft = equipCraft || list->type == Kind::Equip || list->type == Kind::Craft;
    }
    // A single Equip or Craft tab is enough to give the whole window the equip title.
    if (textTitle) SystemTextManager::SetText(textTitle.get(), equipCraft ? Texts().equipTitle : Texts().itemlistTitle);
    if (textButtonAttack) SystemTextManager::SetText(textButtonAttack.get(), Texts().itemlistButtonShow);
}

void ADVItemListWindow::RegisterADVManagerEx(ADVManagerEx* ex) {
    for (const TabInfo& tab : listTabInfo)
        if (auto* list = tab.advItemListManager.get()) list->RegisterADVManagerEx(ex);
}

// Hands a record to the tab of one kind. A window without such a tab ignores it, so the same
// record can be offered to either window.
void ADVItemListWindow::Route(Kind type, const std::function<void(ADVItemListManager*)>& add) {
    ADVItemListManager* list = GetItemListManager(type);
    if (!list) return;
    // Set again with each record, which just replaces the callback by an equal one. It is in place
    // before add creates the first icon.
    list->SetCallbackOnClickItem([self = engine::Ref<ADVItemListWindow>(this)](ADVItemListIcon* icon) {
        if (auto* s = self.get()) s->OnClickItemIcon(icon);
    });
    add(list);
}

void ADVItemListWindow::AddData(const VELQMainSystem::StoryItemMemo& data) {
    Route(Kind::Memo, [&](ADVItemListManager* l) { l->AddData(data); });
}
void ADVItemListWindow::AddData(const VELQMainSystem::StoryItemData& data) {
    // One item record becomes up to three icons: on the item-list window only the Item tab takes
    // it, on the equip/craft window the Equip and the Craft tab both do.
    for (Kind k : {Kind::Item, Kind::Equip, Kind::Craft}) Route(k, [&](ADVItemListManager* l) { l->AddData(data); });
}
void ADVItemListWindow::AddData(const VELQMainSystem::StoryItemCharacter& data) {
    Route(Kind::Character, [&](ADVItemListManager* l) { l->AddData(data); });
}

void ADVItemListWindow::DeleteItem(const std::string& itemId) {
    // Goes through all tabs without stopping at the first hit, because one item can have an icon
    // on both Equip and Craft.
    for (const TabInfo& tab : listTabInfo)
        if (auto* list = tab.advItemListManager.get()) list->DeleteIcon(itemId);
}

ADVItemListManager* ADVItemListWindow::GetItemListManager(Kind type) const {
    for (const TabInfo& tab : listTabInfo)
        if (auto* list = tab.advItemListManager.get(); list && list->type == type) return list;
    return nullptr;
}

void ADVItemListWindow::SelectTab(Kind type, bool isLock) {
    if (ADVItemListManager* list = GetItemListManager(type)) OnClickTabWithLock(list, isLock);
}

void ADVItemListWindow::Show(bool isShow, bool isAttack, bool isCloseDisable, OnCallbackClickAttack action,
                             bool isSelectReset) {
    // Kept because selectItemId is cleared two lines on. Without isSelectReset, the tab that holds
    // the previous entry keeps its frame and text while the other tabs start afresh. The present
    // button still begins disabled, so an entry has to be tapped again before it can be presented.
    const std::string previous = selectItemId;
    callback = std::move(action);
    selectItemId.clear();
    if (buttonClose) buttonClose->gameObject()->SetActive(!isCloseDisable);
    for (Kind k : {Kind::Memo, Kind::Item, Kind::Character, Kind::Equip, Kind::Craft}) {
        ADVItemListManager* list = GetItemListManager(k);
        if (list && (isSelectReset || !list->GetIconData(previous))) list->InitSelection();
    }
    // The equip/craft window has no present button, so isAttack has no effect there.
    if (IsTypeItemList()) {
        SetEnableAttackButton(isAttack);
        SetInteractableAttackButton(false);
    }
    // Activated last, when callback, tabs and buttons are already set for this opening.
    gameObject()->SetActive(isShow);
}

// Unlike Close, this hides the window without calling the callback.
void ADVItemListWindow::Hide() { gameObject()->SetActive(false); }

void ADVItemListWindow::NotifyCurrentEquipItemId(const std::string& itemId) {
    if (ADVItemListManager* list = GetItemListManager(Kind::Equip)) list->NotifyCurrentEquipItemId(itemId);
}

void ADVItemListWindow::OnClickTabWithLock(ADVItemListManager* chosen, bool isLock) {
    for (const TabInfo& tab : listTabInfo) {
        ADVItemListManager* list = tab.advItemListManager.get();
        if (!list) continue;
        const bool selected = list == chosen;
        if (tab.tabImage) tab.tabImage->UpdateSprite(selected ? tabImageSelected : tabImageNormal, false);
        // With an entry chosen, tabs that do not hold it are reset, and the one that does keeps
        // its frame for when the player comes back.
        if (IsTypeItemList() && !selectItemId.empty() && !list->GetIconData(selectItemId)) list->InitSelection();
        list->Show(selected);
        // The shown tab cannot be pressed again. With isLock the others cannot be pressed either,
        // which holds the player on the chosen tab.
        SetInteractable(tab.tabButton.get(), !isLock && !selected);
    }
    // Presenting is possible only while the chosen entry is on the shown tab. Pick an item, switch
    // to Memo and the button goes off; switch back to Item and it comes on again, since
    // selectItemId was kept.
    if (IsEnableAttackButton())
        SetInteractableAttackButton(chosen && !selectItemId.empty() && chosen->GetIconData(selectItemId));
}

void ADVItemListWindow::OnClickTab(int index) {
    if (index < 0 || index >= static_cast<int>(listTabInfo.size())) {
        Log::Info("OnClickTab: invalid index = " + std::to_string(index));
        return;
    }
    // Changes only tab pictures and pages. Tab buttons, lock and selection stay as they are,
    // unlike in OnClickTabWithLock.
    for (int i = 0; i < static_cast<int>(listTabInfo.size()); ++i) {
        const TabInfo& tab = listTabInfo[i];
        if (tab.tabImage) tab.tabImage->UpdateSprite(i == index ? tabImageSelected : tabImageNormal, false);
        if (auto* list = tab.advItemListManager.get()) list->Show(i == index);
    }
}

void ADVItemListWindow::OnClickItemIcon(ADVItemListIcon* icon) {
    // Without a visible present button nothing is remembered, so taps on the equip/craft window
    // leave selectItemId empty.
    if (!icon || !IsEnableAttackButton()) return;
    selectItemId = icon->ItemId();
    SetInteractableAttackButton(true);
}

void ADVItemListWindow::OnClickAttack() {
    if (selectItemId.empty()) return;
    SetEnableAttackButton(false);
    Close(selectItemId);
}

// The close button presents nothing, even after an entry was tapped.
void ADVItemListWindow::OnClickClose() { Close(""); }

void ADVItemListWindow::Close(const std::string& reported) {
    // Hidden before the callback runs, so a callback that opens the window again is not undone
    // here.
    gameObject()->SetActive(false);
    if (callback) callback(reported);
}

// Shown and pressable are two separate states. This reports the first, which Show sets from
// isAttack; SetInteractableAttackButton controls the second.
bool ADVItemListWindow::IsEnableAttackButton() const {
    return buttonAttack && buttonAttack->gameObject()->activeSelf();
}
void ADVItemListWindow::SetEnableAttackButton(bool isEnable) {
    if (buttonAttack) buttonAttack->gameObject()->SetActive(isEnable);
}
void ADVItemListWindow::SetInteractableAttackButton(bool isInteractable) {
    SetInteractable(buttonAttack.get(), isInteractable);
}
