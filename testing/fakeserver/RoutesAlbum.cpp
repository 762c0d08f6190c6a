// The album's deeper lists as the game server gives them: a stage's
// scenarios by "stageID" from the record "albumStages" and an event's
// stories by "eventID" from "albumEventReads" (each a map of ID to the
// reply); an ID not in the map gets the record kept whole, as before.
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

Handler ById(const char* field, const char* byId, const char* whole) {
    return ForPlayer([field, byId, whole](const Call& call, Model& model, json& player) {
        const json& map = View(player, model, byId);
        const std::string id = call.Field(field);
        if (map.is_object() && map.contains(id)) return Reply::Json(map[id]);
        return Reply::Json(View(player, model, whole));
    });
}

}  // namespace

void RegisterAlbumRoutes(FakeGameServer& s) {
    s.Route("user/stage/get", ById("stageID", "albumStages", "stageGet"));
    s.Route("event/read/get", ById("eventID", "albumEventReads", "eventReadGet"));
}

}  // namespace velq::testing::routes
