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
    // The first of these a player can use is the first control (a screen
    // that shows one of several buttons in one place names them all).
    std::vector<engine::Ref<engine::Selectable>> first;

    // Puts a holder on `holder` naming its first control (one holder per
    // object; naming again replaces the controls).
    static FirstSelection* On(engine::GameObject* holder, std::initializer_list<engine::Selectable*> first);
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
