#pragma once
// Small button components: one pressed button out of a group, child images
// tinted with the button's enabled or disabled colour, and a tree of buttons
// wired to a twin tree of the same shape.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

class ButtonAutoInteractable : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Button>> buttons;

    // Every button of the group becomes interactable except `bt`.
    void AutoInteractable(engine::Button* bt);
};

class ButtonInteractableColorTintChildImage : public engine::MonoBehaviour {
public:
    bool prevInteractable = true;

protected:
    void Update() override;
};

class ChildrenAddBypassButtonEvent : public engine::MonoBehaviour {
public:
    // The root of the twin tree; it must have the same shape.
    engine::Ref<engine::GameObject> twin;

protected:
    void Awake() override;
};
