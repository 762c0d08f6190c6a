#pragma once
// A layer that blocks the screen below it (a pop-up, a dialog, a panel with a
// full-screen shade) for keys and pad as its shade does for taps. While such
// layers are open, the one drawn on top holds the selection: it takes it when
// it opens, navigation, Return and the pad's submit and cancel reach only
// controls inside it, and it gives the selection back when it closes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ModalLayer : public Behaviour {
public:
    // The control that takes the selection when the layer opens; unset (or
    // not usable), the first usable control in tree order does.
    Ref<GameObject> firstSelected;

    // The open layer drawn on top of the others, or null when none is open.
    static ModalLayer* Top();
    // Whether keys may reach go now: no layer is open, or go lies inside the top one.
    static bool Admits(const GameObject* go);
    bool Contains(const GameObject* go) const;
    // The control to select inside the layer, or null when it has none usable now.
    GameObject* FirstControl() const;
    // A control the player can select now: shown, enabled and interactable.
    static bool Usable(const GameObject* go);
    // Opened in this frame: the key that opened it is not its own to act on.
    bool OpenedThisFrame() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Close();
    bool open_ = false;
    int openedFrame_ = -1;
    Ref<GameObject> before_;
};

}  // namespace engine
