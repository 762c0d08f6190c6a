/*
 * Copies the investigation state out of an ADVManagerEx and later writes it back over whatever
 * that extension holds by then. Plain fields are assigned both ways; the two item windows are read
 * icon by icon into value records, then emptied and filled again through their own delete and add
 * calls. The current place belongs to ADVPlaceButton, not to the extension, so it is read and set
 * there.
 */
#include "game/investigation/ExtensionSnapshot.h"

#include <set>
#include <utility>

#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVModePanel.h"
#include "game/investigation/ADVPlace.h"

namespace investigation {

namespace {

using Held = ExtensionSnapshot::Held;
using Mode = ExtensionSnapshot::Mode;

// Every record a window holds once, in the order its tabs show them.
std::vector<Held> HeldBy(const ADVItemListWindow* window) {
    std::vector<Held> out;
    if (!window) return out;
    std::set<std::pair<int, std::string>> seen;
    for (const ADVItemListWindow::TabInfo& tab : window->listTabInfo) {
        const ADVItemListManager* list = tab.advItemListManager.get();
        if (!list) continue;
        for (const ADVItemListIcon* icon : list->Icons()) {
            // The key pairs content type with id: an item shown on two tabs is kept once, while a
            // memo and an item that share an id both stay.
            if (!seen.insert({icon->ContentType(), icon->ItemId()}).second) continue;
            out.push_back({icon->dataMemo, icon->dataItem, icon->dataCharacter});
        }
    }
    return out;
}

void Refill(ADVItemListWindow* window, const std::vector<Held>& held) {
    if (!window) return;
    // HeldBy returns its own list before the first deletion, so removing icons cannot disturb this
    // loop.
    for (const Held& h : HeldBy(window)) {
        if (h.memo) window->DeleteItem(h.memo->id);
        if (h.item) window->DeleteItem(h.item->id);
        if (h.card) window->DeleteItem(h.card->id);
    }
    for (const Held& h : held) {
        if (h.memo) window->AddData(*h.memo);
        if (h.item) window->AddData(*h.item);
        if (h.card) window->AddData(*h.card);
    }
}

bool HasPanel(const engine::GameObject* parent, ADVModePanel::Type type) {
    if (!parent) return false;
    const std::string name = ADVModePanel::GetObjectName(type);
    // A panel already asked to go may still be among the children, so it does not count as open.
    for (const engine::RectTransform* c : parent->transform()->children())
        if (!c->gameObject()->IsDestroyRequested() && c->gameObject()->name == name) return true;
    return false;
}

}  // namespace

ExtensionSnapshot ExtensionSnapshot::Of(const ADVManagerEx& ex) {
    ExtensionSnapshot s;
    s.dicValue = ex.dicValue;
    s.hp = ex.hp;
    s.listItemData = ex.listItemData;
    s.listCraftInfo = ex.listCraftInfo;
    s.listChoiceData = ex.listChoiceData;
    s.itemList = HeldBy(ex.advItemListWindow.get());
    s.itemEquip = HeldBy(ex.advItemEquipWindow.get());
    const engine::GameObject* popup = ex.parentPopup.get();
    // Search is tested first and wins if both panels are present.
    s.mode = HasPanel(popup, ADVModePanel::Type::Search)      ? Mode::Search
             : HasPanel(popup, ADVModePanel::Type::Detective) ? Mode::Reasoning
                                                              : Mode::None;
    s.place = ADVPlaceButton::currentPlace;
    s.widgets = WidgetSnapshot::Of(ex);
    return s;
}

void ExtensionSnapshot::ApplyTo(ADVManagerEx& ex) const {
    // Begin comes before the assignments, so anything it sets in these fields is overwritten by
    // the snapshot's values.
    ex.Begin();
    ex.dicValue = dicValue;
    ex.hp = hp;
    ex.listItemData = listItemData;
    ex.listCraftInfo = listCraftInfo;
    ex.listChoiceData = listChoiceData;
    Refill(ex.advItemListWindow.get(), itemList);
    Refill(ex.advItemEquipWindow.get(), itemEquip);
    // The equipment refresh waits until the variables and both windows hold the restored data.
    ex.UpdateEquipItem();
    if (ADVItemListWindow* w = ex.advItemEquipWindow.get())
        w->NotifyCurrentEquipItemId(ex.GetEquipItemId().value_or(""));
    widgets.ApplyTo(ex);
    ADVPlaceButton::SetCurrentPlace(place);
}

}  // namespace investigation
