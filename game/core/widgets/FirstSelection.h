#pragma once
// Where a key or pad player starts: a screen or pop-up names its first
// control, which takes the selection when the holder opens. Holders stack in
// the order they were enabled; a pop-up that closes gives the selection back
// to what was selected before it opened. The keeper on the shared input
// object mends a lost selection (cleared while input was blocked, or left on
// a control that went away): the last control that held it when that one is
// still there, else the first control of the newest open holder.
#include <initializer_list>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

class FirstSelection : public engine::MonoBehaviour {
public:
    // A control, or a place (a list whose rows come with the server's
    // reply, a whole screen) whose first usable control in tree order counts.
    struct Place {
        Place(engine::Selectable* control) : go(control ? control->gameObject() : nullptr) {}  // NOLINT
        Place(engine::GameObject* place) : go(place) {}  // NOLINT
        engine::GameObject* go;
    };
    // The first of these that offers a usable control gives the first
    // control (a screen that shows one of several buttons in one place names
    // them all, then maybe the whole screen).
    std::vector<engine::Ref<engine::GameObject>> first;

    // Puts a holder on `holder` (one per object; naming again replaces).
    static FirstSelection* On(engine::GameObject* holder, std::initializer_list<Place> first);
    // The control that takes the selection now, if any.
    engine::GameObject* Usable() const;

    // Still a place for the selection: alive and shown (a panel without a
    // control of its own may hold it on purpose).
    static bool Holds(const engine::GameObject* go);
    // A control a player can select now: alive, shown, enabled and interactable.
    static bool Selectable(const engine::GameObject* go);
    // The first control of the newest open holder that can take the selection.
    static engine::GameObject* Fallback();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();
    bool open_ = false;
    engine::Ref<engine::GameObject> before_;
};

class SelectionKeeper : public engine::MonoBehaviour {
protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> last_;
};
