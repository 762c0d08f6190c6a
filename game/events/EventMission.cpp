/*
 * Compares the mission point that the gated scenario needs with the route's current point and
 * offers either the story or the ways to earn more. Text and buttons are refreshed every frame, so
 * a point gained elsewhere shows up without an extra call. A finished refill only raises a flag;
 * the next Update hides the pop-up and clears the flag.
 */
#include "game/events/EventMission.h"

#include "game/core/VELQMainSystem.h"
#include "game/economy/RefillPanel.h"
#include "game/events/EventGate.h"

using economy::RefillPanel;
using economy::ReplenishManager;

void EventMission::Start() {
    events::SetEventBanner(banner.get());
    TextUpdate();
    ButtonUpdate();
}

void EventMission::Update() {
    TextUpdate();
    ButtonUpdate();
    if (!isReplenishEnd) return;
    if (ReplenishCanvas) ReplenishCanvas->SetActive(false);
    isReplenishEnd = false;
}

void EventMission::TextUpdate() {
    // Without a gated scenario the requirement is passed as empty, while the current point is
    // still shown.
    const events::NextScenario* entry = events::GateEntry();
    events::ShowGate(requiredValueText.get(), currentValueText.get(),
                     entry ? entry->route1RequiredMissionPoint : std::nullopt,
                     VELQMainSystem::GetEventCurrentMissionPoint());
}

void EventMission::ButtonUpdate() {
    const events::NextScenario* entry = events::GateEntry();
    // With no gated scenario the buttons keep their present state.
    if (!entry) return;
    const bool met = events::GateMet(entry->route1RequiredMissionPoint, VELQMainSystem::GetEventCurrentMissionPoint());
    events::SetShown(clearButton.get(), met);
    events::SetShown(replenishWithGemsButton.get(), !met);
    events::SetShown(checkButton.get(), !met);
}

void EventMission::Replenish() {
    engine::Ref<EventMission> self = this;
    ReplenishManager* panel =
        RefillPanel::Open(ReplenishManager::EventMission, {.refilled = [self](ReplenishManager::Type) {
                              // The refill can finish after this screen is gone.
                              if (!self) return;
                              self->TextUpdate();
                              self->ButtonUpdate();
                              self->ReplenishEnd();
                          }});
    // If no panel opens, the earlier reference stays.
    if (panel) ReplenishCanvas = panel->gameObject();
}

void EventMission::GoCheck() {
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("MiniGame");
}

void EventMission::NextStory() { events::StartGatedStory(changeSceneAsync.get()); }
