#pragma once
// Building blocks of the game server's routes (Routes*.cpp).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing::routes {

using nlohmann::json;

// Wraps a handler that needs the caller's account ("app/version/get",
// "user/register" and "transfer/do" come before there is one).
Handler ForPlayer(std::function<Reply(const Call&, Model&, json& player)> fn);
// A record kept whole in the player (or, failing that, the model) under key.
Handler Record(const std::string& key);
// A call whose reply the game does not read.
Handler Ack();

// The player's own copy of a record, or the one every player shares, or {}.
const json& View(const json& player, const Model& model, const std::string& key);
// The player's own copy of a record, made from the shared one on first change.
json& Own(json& player, const Model& model, const std::string& key);

int FieldInt(const Call& call, const std::string& name, int fallback = 0);
int IntOf(const json& v, const char* key, int fallback = 0);

// A scenario's script when the story world gives none: one message line.
std::string ScenarioScript(const std::string& id);
// The player's progress record of a main story, or null.
json* MainStory(json& player, const std::string& storyID);
// The player's points record of an event route, or null: the progress of a
// route of the joined world event, else the route of the plain event status.
json* EventRoute(json& player, const std::string& eventStoryID);

// Scenario starts and finishes, side stories, story status and the login bonus.
void RegisterStoryRoutes(FakeGameServer& server);
// The name save, which refuses an empty name and the model's "refusedNames".
void RegisterTitleRoutes(FakeGameServer& server);
// Story tickets bought with gems and the present box.
void RegisterEconomyRoutes(FakeGameServer& server);
// The voice album's listen report.
void RegisterRoomsRoutes(FakeGameServer& server);
// A stage's scenarios and an event's stories for the album, by ID.
void RegisterAlbumRoutes(FakeGameServer& server);
// Gacha draws from boxes of fixed prizes and shop items that sell out.
void RegisterShopRoutes(FakeGameServer& server);
// Leaving an event, the endings of its routes and their rewards, kept per player.
void RegisterEventEndRoutes(FakeGameServer& server);
// The mini games and the stress check, judged and kept by the server.
void RegisterMiniGameRoutes(FakeGameServer& server);
// Joining events, their routes' progress and their scenarios, per player.
void RegisterEventRoutes(FakeGameServer& server);

}  // namespace velq::testing::routes
