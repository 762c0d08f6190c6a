// The event road as the game server keeps it for each player: joining (with
// the price of a second join), the routes' progress, event scenarios started
// and finished. The world comes from the model: "eventGet" lists the events,
// "eventWorld" maps an event ID to its rest time and stories, and
// "eventScenarios" maps a scenario ID to its start record.
//
// A story of "eventWorld.<eventID>.stories": eventStoryID, storyTitle,
// imagePath, characterIDs, "stages" (stageID, title, "scenarios": IDs in
// order) and "ends" (endID, endType "happy"/"normal", endTitle, scenarioID,
// stage 100 or 200, and what finishing it brings: clearPresentID,
// specialPresentIDs, clearReadScenarios). An ID with "prologue" in it is the
// event's prologue.
//
// An event without a world keeps the plain records: "eventGet" as kept (for
// a player without progress), "eventStart" and "eventStatus", and scenario
// records made from the scenario ID.
//
// The player's progress, player["eventProgress"] (read by the other event
// routes too):
//   joinedEventID  string   the event joined now; "" or absent for none
//   played         [string] events joined before; joining one again costs its needCoin
//   routes         {eventStoryID: {read: [scenario IDs in reading order],
//                                  currentStoryPoint: int, currentMissionPoint: int}}
//                  (a join empties the joined event's routes)
//   started        string   the last scenario given by event/scenario/start
//   finished       [{scenarioID, eventStoryID, route, choice}]  each event/scenario/end, in order;
//                  "choice" is null when none was sent
#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

json& Progress(json& player) {
    json& p = player["eventProgress"];
    if (!p.is_object()) p = json::object();
    for (const char* list : {"played", "finished"})
        if (!p.contains(list) || !p[list].is_array()) p[list] = json::array();
    if (!p.contains("routes") || !p["routes"].is_object()) p["routes"] = json::object();
    return p;
}

std::string Joined(json& player) { return Progress(player).value("joinedEventID", ""); }

const json* ListedEvent(const json& player, const Model& model, const std::string& eventID) {
    const json& get = View(player, model, "eventGet");
    if (!get.contains("events") || !get["events"].is_array()) return nullptr;
    for (const auto& e : get["events"])
        if (e.value("eventID", "") == eventID) return &e;
    return nullptr;
}

const json* World(const Model& model, const std::string& eventID) {
    const auto it = model.data.find("eventWorld");
    if (it == model.data.end() || !it->is_object() || !it->contains(eventID)) return nullptr;
    return &(*it)[eventID];
}

json Stories(const json* world) { return world ? world->value("stories", json::array()) : json::array(); }

json ScenarioRecord(const Model& model, const std::string& id) {
    const auto it = model.data.find("eventScenarios");
    if (it == model.data.end() || !it->is_object() || !it->contains(id)) return json::object();
    return (*it)[id];
}

// The common scenarios of a story, stage by stage.
std::vector<std::string> CommonScenarios(const json& story) {
    std::vector<std::string> out;
    for (const auto& stage : story.value("stages", json::array()))
        for (const auto& id : stage.value("scenarios", json::array())) out.push_back(id.get<std::string>());
    return out;
}

std::string FirstScenario(const json& story) {
    const auto ids = CommonScenarios(story);
    return ids.empty() ? std::string() : ids.front();
}

bool Contains(const json& list, const std::string& id) {
    for (const auto& v : list)
        if (v == id) return true;
    return false;
}

json NextEntry(const Model& model, const std::string& id, std::optional<int> stage) {
    const json r = ScenarioRecord(model, id);
    json e = {{"eventScenarioID", id}};
    for (const char* key : {"route1RequiredMissionPoint", "route1RequiredStoryPoint", "route2RequiredMissionPoint",
                            "route2RequiredStoryPoint", "stage", "story"})
        if (r.contains(key)) e[key] = r[key];
    if (stage) e["stage"] = *stage;
    return e;
}

// What comes after the read scenarios: nothing (absent) before the first,
// the next common one, both endings once the common ones are read, then none.
std::optional<json> NextScenarios(const Model& model, const json& story, const json& read) {
    if (read.empty()) return std::nullopt;
    for (const std::string& id : CommonScenarios(story))
        if (!Contains(read, id)) return json::array({NextEntry(model, id, std::nullopt)});
    const json ends = story.value("ends", json::array());
    for (const auto& end : ends)
        if (Contains(read, end.value("scenarioID", ""))) return json::array();
    json out = json::array();
    for (const auto& end : ends) out.push_back(NextEntry(model, end.value("scenarioID", ""), end.value("stage", 0)));
    return out;
}

json RouteStatus(const Model& model, const json& story, const json& route) {
    const json read = route.value("read", json::array());
    json s = {{"eventStoryID", story.value("eventStoryID", "")},
              {"imagePath", story.value("imagePath", "")},
              {"characterIDs", story.value("characterIDs", json::array())},
              {"currentEventScenarioID", read.empty() ? "" : read.back().get<std::string>()},
              {"currentStoryPoint", route.value("currentStoryPoint", 0)},
              {"currentMissionPoint", route.value("currentMissionPoint", 0)}};
    // The stage being read: the first with an unread scenario, else the last.
    const json stages = story.value("stages", json::array());
    for (size_t i = 0; i < stages.size(); ++i) {
        int readHere = 0;
        const json ids = stages[i].value("scenarios", json::array());
        for (const auto& id : ids) readHere += Contains(read, id.get<std::string>()) ? 1 : 0;
        s["stage"] = static_cast<int>(i) + 1;
        s["story"] = readHere;
        s["currentStageID"] = stages[i].value("stageID", "");
        s["currentStageTitle"] = stages[i].value("title", "");
        s.erase(kLanguageVersions);
        CarryLanguageVersions(stages[i], s, {{"title", "currentStageTitle"}});
        s["currentStageStoryCount"] = static_cast<int>(ids.size());
        if (readHere < static_cast<int>(ids.size())) break;
    }
    if (auto next = NextScenarios(model, story, read)) s["nextScenarios"] = *next;
    return s;
}

// The joined event's story holding the scenario (as a common one or an ending), or null.
const json* StoryOf(const json* world, const std::string& scenarioID) {
    if (!world || !world->contains("stories")) return nullptr;
    for (const auto& story : (*world)["stories"]) {
        for (const std::string& id : CommonScenarios(story))
            if (id == scenarioID) return &story;
        for (const auto& end : story.value("ends", json::array()))
            if (end.value("scenarioID", "") == scenarioID) return &story;
    }
    return nullptr;
}

Reply EventGet(const Call&, Model& model, json& player) {
    json reply = View(player, model, "eventGet");
    if (!player.contains("eventProgress")) return Reply::Json(reply);
    const std::string joined = Joined(player);
    const json played = Progress(player)["played"];
    for (auto& e : reply["events"]) {
        const std::string id = e.value("eventID", "");
        e["status"] = id == joined ? 1 : 0;
        if (Contains(played, id)) e["played"] = true;
    }
    return Reply::Json(reply);
}

Reply EventStart(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("eventID");
    if (!World(model, id)) return Reply::Json(View(player, model, "eventStart"));
    const json* event = ListedEvent(player, model, id);
    if (!event || !event->value("inTime", false)) return Reply::Error(400, "no such event being held");
    json& progress = Progress(player);
    if (event->value("played", false) || Contains(progress["played"], id)) {
        const int price = IntOf(*event, "needCoin");
        const int coin = IntOf(player["status"], "coin");
        if (coin < price) return Reply::Json({{"accept", "short coin"}, {"selectableStories", json::array()}});
        player["status"]["coin"] = coin - price;
    }
    if (!Contains(progress["played"], id)) progress["played"].push_back(id);
    progress["joinedEventID"] = id;
    json stories = json::array();
    for (const auto& story : Stories(World(model, id))) {
        progress["routes"].erase(story.value("eventStoryID", ""));
        json s = story;
        s.erase("ends");
        s["firstScenarioID"] = FirstScenario(story);
        stories.push_back(s);
    }
    return Reply::Json({{"accept", "ok"}, {"selectableStories", stories}});
}

Reply EventStatus(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("eventID");
    const json* world = World(model, id);
    if (!world) return Reply::Json(View(player, model, "eventStatus"));
    json& routes = Progress(player)["routes"];
    json status = json::array();
    for (const auto& story : Stories(world))
        status.push_back(RouteStatus(model, story, routes.value(story.value("eventStoryID", ""), json::object())));
    return Reply::Json({{"status", world->value("status", "")},
                        {"scenarioStatus", status},
                        {"restTime", world->value("restTime", 0)}});
}

// The named script in the call's language when the pack has it, else the plain one.
std::string ScriptOf(const Model& model, json& record, const std::string& id, const std::string& lang) {
    if (record.contains("route1ScenarioFile") && record["route1ScenarioFile"].is_string()) {
        const std::string name = record["route1ScenarioFile"];
        if (name.find('/') == std::string::npos) {
            auto text = IsLanguageCode(lang) ? model.File("scripts/" + lang + "/" + name) : nullptr;
            if (!text) text = model.File("scripts/" + name);
            if (text) {
                DropLanguageVersions(record, "route1ScenarioData");
                return *text;
            }
        }
    }
    return record.value("route1ScenarioData", ScenarioScript(id));
}

Reply EventScenarioStart(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("scenarioID");
    if (id.empty()) return Reply::Error(400, "scenarioID required");
    const json* world = World(model, call.Field("eventID"));
    const json* story = StoryOf(world, id);
    if (!world)
        return Reply::Json(
            {{"eventScenarioID", id}, {"title", "Event " + id}, {"route1ScenarioData", ScenarioScript(id)}});
    if (!story) return Reply::Error(400, "no such event scenario");
    json reply = ScenarioRecord(model, id);
    reply["route1ScenarioData"] = ScriptOf(model, reply, id, call.Field("lang"));
    reply.erase("route1ScenarioFile");
    reply["eventScenarioID"] = id;
    reply["eventStoryID"] = story->value("eventStoryID", "");
    if (!reply.contains("title")) reply["title"] = "Event " + id;
    Progress(player)["started"] = id;
    return Reply::Json(reply);
}

Reply EventScenarioEnd(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("scenarioID");
    const json* world = World(model, Joined(player));
    if (!world) {
        const json status = View(player, model, "eventStatus");
        return Reply::Json({{"eventStoryID", call.Field("route")},
                            {"nextScenarios", json::array()},
                            {"status", status.value("status", "")},
                            {"restTime", status.value("restTime", 0)}});
    }
    const json* story = StoryOf(world, id);
    if (!story) return Reply::Error(400, "no such event scenario");
    const std::string storyID = story->value("eventStoryID", "");
    json& progress = Progress(player);
    json& route = progress["routes"][storyID];
    if (!route.contains("read")) route["read"] = json::array();
    if (!Contains(route["read"], id)) route["read"].push_back(id);
    const int choice = FieldInt(call, "choice", 0);
    if (choice >= 1 && choice <= 3) {
        const int points =
            IntOf(ScenarioRecord(model, id), ("choice" + std::to_string(choice) + "GetStoryPoint").c_str());
        route["currentStoryPoint"] = IntOf(route, "currentStoryPoint") + points;
    }
    progress["finished"].push_back({{"scenarioID", id},
                                    {"eventStoryID", storyID},
                                    {"route", FieldInt(call, "route", 1)},
                                    {"choice", call.Has("choice") ? json(choice) : json(nullptr)}});
    const json status = RouteStatus(model, *story, route);
    json reply = {{"eventStoryID", storyID},
                  {"nextScenarios", status.value("nextScenarios", json::array())},
                  {"currentStoryPoint", status["currentStoryPoint"]},
                  {"specialPresentIDs", json::array()},
                  {"status", world->value("status", "")},
                  {"restTime", world->value("restTime", 0)}};
    // An ending tells what it brings.
    for (const auto& end : story->value("ends", json::array()))
        if (end.value("scenarioID", "") == id)
            for (const char* key : {"clearPresentID", "specialPresentIDs", "clearReadScenarios"})
                if (end.contains(key)) reply[key] = end[key];
    return Reply::Json(reply);
}

}  // namespace

void RegisterEventRoutes(FakeGameServer& s) {
    s.Route("event/get", ForPlayer(EventGet));
    s.Route("event/start", ForPlayer(EventStart));
    s.Route("event/status", ForPlayer(EventStatus));
    s.Route("event/scenario/start", ForPlayer(EventScenarioStart));
    s.Route("event/scenario/end", ForPlayer(EventScenarioEnd));
}

}  // namespace velq::testing::routes
