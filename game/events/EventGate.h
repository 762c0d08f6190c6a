#pragma once
// What the event gates, the ending choice, the ending-after and the event
// data screens share: the gated next scenario, the joined event's banner,
// the list rows between their spacers, and the end of an event.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/events/NextScenario.h"
#include "game/flow/ChangeSceneAsync.h"

namespace events {

constexpr const char* kEventRouteKey = "velq_event_route_id";
constexpr const char* kEndAfterFlagKey = "velq_event_end_after_flag";

// The first next scenario of the route whose id is VELQMainSystem::nextScenarioID; null when none.
NextScenario* GateEntry();
// A gem count known to be 0 or less: the earn-with-gems buttons do nothing.
bool NoGems();
// "" for an absent point.
std::string PointText(const std::optional<int>& point);
// The joined event's banner sprite on image; a missing sprite keeps the picture.
void SetEventBanner(engine::Image* image);
// The joined event's id, "" (and a log line) without one.
std::string JoinedEventID();

// The gates' requirement: present and reached.
bool GateMet(const std::optional<int>& required, int current);
// The required point (kept while unknown) and the current point in decimal.
void ShowGate(engine::Text* required, engine::Text* current, const std::optional<int>& point, int now);
void SetShown(engine::GameObject* go, bool shown);
// Plays the next event scenario in the story scene, back to the hub afterwards.
void StartGatedStory(ChangeSceneAsync* change);

// Destroys every descendant of content, then starts the rows with a spacer named "header".
void StartRows(engine::GameObject* content, const engine::Template& spacer);
// A copy of row under content, activated.
engine::GameObject* AddRow(engine::GameObject* content, const engine::Template& row);
// Closes the rows with a spacer named "footer".
void EndRows(engine::GameObject* content, const engine::Template& spacer);

// The end of an event on this device: both event keys go and the back stack empties.
void ForgetEvent();

}  // namespace events
