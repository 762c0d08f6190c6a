/*
 * Gives route handlers their shared lookups in the player's JSON. ForPlayer wraps a handler so
 * that it runs with the player its token names; Record and Ack are built on it. View reads a
 * record from the player or else from the model, and Own copies it into the player before a
 * change. MainStory and EventRoute return pointers into the player, so callers can edit in place.
 */
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

Handler ForPlayer(std::function<Reply(const Call&, Model&, json& player)> fn) {
    return [fn = std::move(fn)](const Call& call, Model& model) {
        // Tested before the lookup, so a retired token gets 500 and not the 401 of an unknown one.
        if (model.IsRetiredToken(call.token)) return Reply::Error(500, "auth error");
        json* player = model.PlayerByToken(call.token);
        if (!player) return Reply::Error(401, "unauthorized");
        return fn(call, model, *player);
    };
}

Handler Record(const std::string& key) {
    return ForPlayer([key](const Call&, Model& model, json& player) { return Reply::Json(View(player, model, key)); });
}

Handler Ack() {
    return ForPlayer([](const Call&, Model&, json&) { return Reply::Json(json::object()); });
}

const json& View(const json& player, const Model& model, const std::string& key) {
    // Static, since a reference to it is returned.
    static const json empty = json::object();
    if (player.contains(key)) return player[key];
    if (model.data.contains(key)) return model.data[key];
    return empty;
}

json& Own(json& player, const Model& model, const std::string& key) {
    // Copied on first use, so changes through the result do not reach the model's data.
    if (!player.contains(key)) player[key] = View(player, model, key);
    return player[key];
}

int FieldInt(const Call& call, const std::string& name, int fallback) {
    try {
        // stoi reads "12abc" as 12; an empty or too large number throws and gives the fallback.
        return std::stoi(call.Field(name));
    } catch (...) {
        return fallback;
    }
}

int IntOf(const json& v, const char* key, int fallback) {
    return v.is_object() && v.contains(key) && v[key].is_number_integer() ? v[key].get<int>() : fallback;
}

std::string ScenarioScript(const std::string& id) { return "[ms]\n" + id + "\n[/ms]"; }

json* MainStory(json& player, const std::string& storyID) {
    for (auto& s : player["status"]["scenarioStatus"])
        if (s.value("storyID", "") == storyID) return &s;
    return nullptr;
}

json* EventRoute(json& player, const std::string& eventStoryID) {
    if (eventStoryID.empty()) return nullptr;
    // The routes of a joined event come first; eventStatus is searched when they lack the id.
    if (player.contains("eventProgress") && player["eventProgress"].value("joinedEventID", "") != "") {
        json& routes = player["eventProgress"]["routes"];
        if (routes.is_object() && routes.contains(eventStoryID)) return &routes[eventStoryID];
    }
    if (!player.contains("eventStatus")) return nullptr;
    for (auto& s : player["eventStatus"]["scenarioStatus"])
        if (s.value("eventStoryID", "") == eventStoryID) return &s;
    return nullptr;
}

}  // namespace velq::testing::routes
