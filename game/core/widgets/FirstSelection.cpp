/*
 * Gives a screen or pop-up a starting selection and hands the old one back when it closes.
 * Enabling a holder appends it to one shared list and remembers what was selected; disabling
 * removes it and restores that control, or asks the remaining holders from newest to oldest. The
 * keeper runs after the normal updates and uses the same checks and fallback to replace a
 * selection that has vanished.
 */
#include "game/core/widgets/FirstSelection.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/EventSystem.h"

using engine::EventSystem;
using engine::GameObject;

namespace {

// The open holders, oldest first.
std::vector<engine::Ref<FirstSelection>>& OpenHolders() {
    static auto* holders = new std::vector<engine::Ref<FirstSelection>>();  // outlives every object
    return *holders;
}

GameObject* CurrentSelection() {
    EventSystem* es = EventSystem::current.get();
    return es ? es->currentSelectedGameObject() : nullptr;
}

void Select(GameObject* go) {
    if (EventSystem* es = EventSystem::current.get()) es->SetSelectedGameObject(go);
}

}  // namespace

FirstSelection* FirstSelection::On(GameObject* holder, std::initializer_list<Place> first) {
    if (!holder) return nullptr;
    FirstSelection* h = holder->GetComponent<FirstSelection>();
    if (!h) h = holder->AddComponent<FirstSelection>();
    h->first.clear();
    // The order of the places is their priority, since Usable stops at the first one that yields a
    // control.
    for (const Place& p : first) h->first.emplace_back(p.go);
    // Enabling ran before the controls were known.
    if (GameObject* go = h->open_ ? h->Usable() : nullptr) Select(go);
    return h;
}

// The walk has no early exit, so the test on found keeps the first match in tree order.
GameObject* FirstSelection::Usable() const {
    for (const auto& place : first) {
        GameObject* found = nullptr;
        if (GameObject* p = place.get(); p && p->activeInHierarchy())
            p->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                if (!found && Selectable(t->gameObject())) found = t->gameObject();
            });
        if (found) return found;
    }
    return nullptr;
}

bool FirstSelection::Holds(const GameObject* go) { return go && !go->IsDestroyRequested() && go->activeInHierarchy(); }

bool FirstSelection::Selectable(const GameObject* go) {
    if (!Holds(go)) return false;
    const auto* s = go->GetComponent<engine::Selectable>();
    return s && s->IsActive() && s->IsInteractable();
}

GameObject* FirstSelection::Fallback() {
    auto& holders = OpenHolders();
    // Refs whose holder is gone are dropped first, because the loop below dereferences each entry.
    std::erase_if(holders, [](const engine::Ref<FirstSelection>& h) { return !h; });
    for (auto it = holders.rbegin(); it != holders.rend(); ++it)
        if (GameObject* go = (*it)->Usable()) return go;
    return nullptr;
}

void FirstSelection::OnEnable() { Open(); }
void FirstSelection::OnDisable() { Close(); }
void FirstSelection::OnDestroy() { Close(); }

void FirstSelection::Open() {
    if (open_) return;
    open_ = true;
    OpenHolders().emplace_back(this);
    // Must be read before Select, or the holder would remember its own control.
    before_ = CurrentSelection();
    if (GameObject* go = Usable()) Select(go);
}

void FirstSelection::Close() {
    // OnDisable and OnDestroy both end here; the flag turns the second call into a no-op.
    if (!open_) return;
    open_ = false;
    // Leaving the list first keeps Fallback from choosing a control of the holder that is closing.
    std::erase_if(OpenHolders(), [this](const engine::Ref<FirstSelection>& h) { return !h || h.get() == this; });
    // Only a selection this holder took (or one that is gone) goes back.
    GameObject* now = CurrentSelection();
    const bool inside = now && now->transform()->IsChildOf(transform());
    if (!inside && Holds(now)) return;
    GameObject* back = before_.get();
    before_ = nullptr;
    // A control inside this holder is closing along with it, so Fallback decides instead.
    if (back && back->transform()->IsChildOf(transform())) back = nullptr;
    Select(Selectable(back) ? back : Fallback());
}

void SelectionKeeper::LateUpdate() {
    EventSystem* es = EventSystem::current.get();
    if (!es || es->alreadySelecting()) return;
    GameObject* now = es->currentSelectedGameObject();
    if (FirstSelection::Holds(now)) {
        last_ = now;
        return;
    }
    // Stricter than the test above: a shown but disabled control may keep the selection, yet is
    // not given it again.
    GameObject* back = FirstSelection::Selectable(last_.get()) ? last_.get() : FirstSelection::Fallback();
    if (back && back != now) es->SetSelectedGameObject(back);
}
