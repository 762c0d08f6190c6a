#pragma once
// The story fields every mini-game post carries: the language, the current
// main story and the event route being played.
#include <optional>
#include <string>

#include "engine/net/WWWForm.h"

namespace events {

// The current main-story status's storyID, empty without one.
std::string MiniGameStoryID();
// Adds "lang", "storyID", "eventStoryID" in this order.
void AddMiniGameStoryFields(engine::WWWForm& form);
// A play form: "skipCount" (when given), then the story fields.
engine::WWWForm MiniGamePlayForm(std::optional<int> skipCount = std::nullopt);

}  // namespace events
