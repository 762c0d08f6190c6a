/*
 * Shows a gate on the event story point: the required and the current value, and either the button
 * that goes on with the story or the one that buys points. Everything is refreshed each frame, so
 * points gained in the refill panel appear without a callback.
 */
#include "game/events/EventAffection.h"

#include "game/core/VELQMainSystem.h"
#include "game/economy/RefillPanel.h"
#include "game/events/EventGate.h"

using economy::RefillPanel;
using economy::ReplenishManager;

void EventAffection::Start() {
    events::SetEventBanner(banner.get());
    TextUpdate();
    ButtonUpdate();
}

void EventAffection::TextUpdate() {
    const events::NextScenario* entry = events::GateEntry();
    events::ShowGate(requiredValueText.get(), currentValueText.get(),
                     entry ? entry->route1RequiredStoryPoint : std::nullopt,
                     VELQMainSystem::GetEventCurrentStoryPoint());
}

void EventAffection::ButtonUpdate() {
    const events::NextScenario* entry = events::GateEntry();
    // Without an entry there is nothing to compare, and both buttons keep their last state.
    if (!entry) return;
    const bool met = events::GateMet(entry->route1RequiredStoryPoint, VELQMainSystem::GetEventCurrentStoryPoint());
    // The two buttons get opposite values of one test, so they are not offered together.
    events::SetShown(clearButton.get(), met);
    events::SetShown(replenishWithGemsButton.get(), !met);
}

void EventAffection::ReplenishEventAffection() {
    // The panel's type-4 buttons stop at this limit; without an entry the last opener's stays.
    if (const events::NextScenario* entry = events::GateEntry())
        if (entry->route1RequiredStoryPoint) ReplenishManager::limitEventAffection = *entry->route1RequiredStoryPoint;
    // If no panel opens, ReplenishCanvas keeps its former value.
    if (ReplenishManager* panel = RefillPanel::Open(ReplenishManager::EventAffrction))
        ReplenishCanvas = panel->gameObject();
}

void EventAffection::NextStory() { events::StartGatedStory(changeSceneAsync.get()); }
