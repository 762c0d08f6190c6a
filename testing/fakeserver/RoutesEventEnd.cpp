// The end of an event and the endings' state as the game server keeps them
// for a player, under player["eventEnd"]:
//   "endedEventIDs": events the player has left ("event/end");
//   "clearedEndIDs": endings the player has seen; "event/end/get" marks them
//   cleared and "event/reward/status" reports the rewards they earn.
// Leaving needs the joined event ("status" 1 in the player's event list, or
// the event road's joined event, which leaving then clears);
// leaving it again is accepted and kept once (the event-over check may ask
// twice). Its status then reads "closed", so the over check stops asking.
// The endings are asked for by an event of the player's list.
#include <algorithm>

#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

json& EndState(json& player) {
    json& state = player["eventEnd"];
    if (!state.is_object()) state = json::object();
    return state;
}

bool Listed(const json& state, const char* key, const std::string& id) {
    const json list = state.value(key, json::array());
    return list.is_array() && std::find(list.begin(), list.end(), id) != list.end();
}

// The event the event road's routes record as joined ("eventProgress"), or "".
std::string JoinedOnRoad(const json& player) {
    const auto it = player.find("eventProgress");
    return it != player.end() && it->is_object() ? it->value("joinedEventID", "") : "";
}

// The player's event of that id; joined: only while its status is 1 or the
// road records it as joined.
bool HasEvent(const json& player, const Model& model, const std::string& id, bool joined) {
    if (id.empty()) return false;
    if (joined && JoinedOnRoad(player) == id) return true;
    for (const auto& e : View(player, model, "eventGet").value("events", json::array()))
        if (e.value("eventID", "") == id && (!joined || e.value("status", 0) == 1)) return true;
    return false;
}

Reply EventEnd(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("eventID");
    if (id.empty()) return Reply::Error(400, "eventID required");
    json& state = EndState(player);
    const bool left = Listed(state, "endedEventIDs", id);
    if (!left && !HasEvent(player, model, id, true)) return Reply::Error(400, "not in this event");
    if (!state["endedEventIDs"].is_array()) state["endedEventIDs"] = json::array();
    if (!left) state["endedEventIDs"].push_back(id);
    if (JoinedOnRoad(player) == id) player["eventProgress"]["joinedEventID"] = "";
    if (player.contains("eventStatus")) player["eventStatus"]["status"] = "closed";
    return Reply::Json({{"accept", "ok"}});
}

Reply EventEndGet(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("eventID");
    if (!HasEvent(player, model, id, false)) return Reply::Error(400, "unknown event");
    json reply = View(player, model, "eventEndGet");
    if (!reply.is_object()) reply = json::object();
    reply["eventID"] = id;
    const json& state = EndState(player);
    if (reply.contains("eventStories") && reply["eventStories"].is_array())
        for (auto& story : reply["eventStories"])
            if (story.contains("ends") && story["ends"].is_array())
                for (auto& end : story["ends"])
                    if (Listed(state, "clearedEndIDs", end.value("endID", ""))) end["cleared"] = true;
    return Reply::Json(reply);
}

// A reward whose route has a cleared ending of its route type is "cleard", as the server spells it.
Reply RewardStatus(const Call&, Model& model, json& player) {
    json reply = View(player, model, "eventRewardStatus");
    if (!reply.is_object()) reply = json::object();
    const json& state = EndState(player);
    const json ends = View(player, model, "eventEndGet").value("eventStories", json::array());
    auto cleared = [&](const std::string& storyID, const std::string& routeType) {
        for (const auto& story : ends) {
            if (story.value("eventStoryID", "") != storyID) continue;
            for (const auto& end : story.value("ends", json::array()))
                if (end.value("endType", "") == routeType &&
                    (end.value("cleared", false) || Listed(state, "clearedEndIDs", end.value("endID", ""))))
                    return true;
        }
        return false;
    };
    if (reply.contains("rewardResults") && reply["rewardResults"].is_array())
        for (auto& r : reply["rewardResults"])
            if (cleared(r.value("requiredStoryID", ""), r.value("requiredRouteType", ""))) r["rewardStatus"] = "cleard";
    return Reply::Json(reply);
}

}  // namespace

void RegisterEventEndRoutes(FakeGameServer& s) {
    s.Route("event/end", ForPlayer(EventEnd));
    s.Route("event/end/get", ForPlayer(EventEndGet));
    s.Route("event/reward/status", ForPlayer(RewardStatus));
}

}  // namespace velq::testing::routes
