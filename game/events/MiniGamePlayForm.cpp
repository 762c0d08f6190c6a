/*
 * Fills the form of a mini-game post from the current story state; a missing story or event goes
 * out as an empty field, so the form keeps its shape.
 */
#include "game/events/MiniGamePlayForm.h"

#include "game/core/Config.h"
#include "game/core/VELQMainSystem.h"

namespace events {

std::string MiniGameStoryID() {
    const VELQMainSystem::ScenarioStatus* status = VELQMainSystem::GetCurrentScenarioStatus();
    return status ? status->storyID : std::string();
}

void AddMiniGameStoryFields(engine::WWWForm& form) {
    form.AddField("lang", Config::GetLanguageCode());
    form.AddField("storyID", MiniGameStoryID());
    form.AddField("eventStoryID", VELQMainSystem::GetEventCurrentStoryID().value_or(""));
}

engine::WWWForm MiniGamePlayForm(std::optional<int> skipCount) {
    engine::WWWForm form;
    // Tests presence, not value: a count of 0 is sent too.
    if (skipCount) form.AddField("skipCount", *skipCount);
    AddMiniGameStoryFields(form);
    return form;
}

}  // namespace events
