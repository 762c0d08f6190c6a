/*
 * Keeps groups of buttons and their child images in step: by excluding one button, by watching for
 * a changed enabled state, or by pairing two object trees by position at start-up.
 */
#include "game/core/widgets/ButtonGroups.h"

#include "engine/ui/Graphic.h"
#include "game/core/widgets/ButtonEvents.h"
#include "game/core/widgets/LayoutHelpers.h"

void ButtonAutoInteractable::AutoInteractable(engine::Button* bt) {
    // A null bt matches no button, so the whole group becomes interactable.
    for (auto& ref : buttons)
        if (engine::Button* b = ref.get()) b->set_interactable(b != bt);
}

void ButtonInteractableColorTintChildImage::Update() {
    auto* button = GetComponent<engine::Button>();
    if (!button || button->transition != engine::Selectable::Transition::ColorTint) return;
    // Children are walked only on a change. As prevInteractable starts true, a button disabled
    // from the start is tinted on the first pass, while an enabled one leaves its images alone.
    if (button->interactable() == prevInteractable) return;
    prevInteractable = button->interactable();
    const engine::Color colour = prevInteractable ? button->colors.normalColor : button->colors.disabledColor;
    for (engine::GameObject* child : GetAllChildren::GetAll(gameObject()))
        if (auto* image = child->GetComponent<engine::Image>()) image->color = colour;
}

void ChildrenAddBypassButtonEvent::Awake() {
    const std::vector<engine::GameObject*> own = GetAllChildren::GetAll(gameObject());
    const std::vector<engine::GameObject*> twins = GetAllChildren::GetAll(twin.get());
    for (size_t i = 0; i < own.size(); ++i) {
        if (!own[i]->GetComponent<engine::Button>()) continue;
        // A twin tree of another shape leaves the rest unwired.
        if (i >= twins.size()) break;
        auto* bypass = own[i]->AddComponent<BypassButtonEvent>();
        bypass->onPointerEnter = true;
        // A twin without a Button leaves the target empty, and forwarding then skips it.
        bypass->target = twins[i]->GetComponent<engine::Button>();
    }
}
