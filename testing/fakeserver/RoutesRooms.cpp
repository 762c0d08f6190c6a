// The voice album as the game server keeps it: the first play of an owned
// line marks it listened in the player's copy of the list, so the next
// "user/albumvoice/get" carries the mark. A line not owned, or unknown, is
// refused and nothing changes.
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

Reply AlbumVoiceListen(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("voiceID");
    if (id.empty()) return Reply::Error(400, "voiceID required");
    json& voices = Own(player, model, "albumVoiceGet")["voices"];
    if (!voices.is_array()) return Reply::Error(400, "no such voice");
    bool found = false;
    for (json& v : voices)
        if (v.is_object() && v.value("voiceID", "") == id && v.value("have", false)) {
            v["listened"] = true;
            found = true;
        }
    if (!found) return Reply::Error(400, "no such voice");
    return Reply::Json(json::object());
}

}  // namespace

void RegisterRoomsRoutes(FakeGameServer& s) { s.Route("user/albumvoice/listen", ForPlayer(AlbumVoiceListen)); }

}  // namespace velq::testing::routes
