// Story progress as the game server keeps it. The story world (optional) is
// the model's "scenarios": scenario ID -> the start record's fields plus
// "storyID" and "next" (the IDs that open once it is finished), and
// optionally "insentiveAvailableChecks" (the stress-check categories its
// finish offers hearts for). Without a world a finished scenario opens nothing.
//
// Finish reports are sent again when a reply is lost (the client retries), so
// a repeated report of the scenario last finished gets the same reply and adds
// nothing; the same holds for the login bonus of the day already granted.
#include <map>
#include <optional>

#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

const json* WorldScenario(const Model& model, const std::string& id) {
    if (!model.data.contains("scenarios") || !model.data["scenarios"].is_object()) return nullptr;
    const json& world = model.data["scenarios"];
    auto it = world.find(id);
    return it != world.end() && it->is_object() ? &*it : nullptr;
}

// The status entry of a scenario that can be started next.
json NextEntry(const std::string& id, const json& scenario) {
    json entry = {{"scenarioID", id}};
    for (const char* key : {"requiredTicket", "route1RequiredMissionPoint", "route1RequiredStoryPoint",
                            "route2RequiredMissionPoint", "route2RequiredStoryPoint", "stage", "story"})
        entry[key] = scenario.contains(key) ? scenario[key] : json(nullptr);
    return entry;
}

json NextEntries(const Model& model, const std::string& finished) {
    json out = json::array();
    const json* scenario = WorldScenario(model, finished);
    if (!scenario) return out;
    for (const auto& id : scenario->value("next", json::array()))
        if (const json* next = id.is_string() ? WorldScenario(model, id.get<std::string>()) : nullptr)
            out.push_back(NextEntry(id.get<std::string>(), *next));
    return out;
}

// The story whose first scenario this is, or "".
std::string StoryStartingWith(const json& player, const Model& model, const std::string& id) {
    for (const auto& story : View(player, model, "storyGet").value("stories", json::array()))
        if (story.value("firstScenarioID", "") == id) return story.value("storyID", "");
    return "";
}

bool WasRead(const json& player, const std::string& id) {
    for (const auto& r : player.value("readScenarios", json::array()))
        if (r == id) return true;
    return false;
}

Reply StartReply(const Model& model, const std::string& id, const json& status, const json& next) {
    json reply = {{"scenarioID", id},
                  {"storyID", status["storyID"]},
                  {"title", "Scenario " + id},
                  {"stage", next.value("stage", 1)},
                  {"story", next.value("story", 1)},
                  {"requiredTicket", next.value("requiredTicket", 1)},
                  {"route1ScenarioData", ScenarioScript(id)}};
    if (next.contains("route1RequiredMissionPoint"))
        reply["route1RequiredMissionPoint"] = next["route1RequiredMissionPoint"];
    if (const json* scenario = WorldScenario(model, id))
        for (const auto& [key, value] : scenario->items())
            if (key != "next" && key != "storyID" && key != "insentiveAvailableChecks") reply[key] = value;
    return Reply::Json(reply);
}

Reply ScenarioStart(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("scenarioID");
    if (id.empty()) return Reply::Error(400, "scenarioID required");
    const json* scenario = WorldScenario(model, id);
    for (const auto& s : player["status"]["scenarioStatus"])
        for (const auto& next : s.value("nextScenarios", json::array()))
            if (next.value("scenarioID", "") == id) return StartReply(model, id, s, next);
    // The current scenario again (the profile screen reads its title).
    for (const auto& s : player["status"]["scenarioStatus"])
        if (s.value("currentScenarioID", "") == id)
            return StartReply(model, id, s,
                              scenario ? NextEntry(id, *scenario)
                                       : json{{"stage", s.value("stage", 1)}, {"story", s.value("story", 1)}});
    // The first scenario of a story begins the player's record of that story;
    // once begun, it and every read scenario may be played again (the story
    // list starts a finished story from its first scenario).
    const std::string storyID = scenario ? StoryStartingWith(player, model, id) : "";
    const std::string ownStory = scenario ? scenario->value("storyID", "") : "";
    if (scenario && (WasRead(player, id) || (!storyID.empty() && MainStory(player, storyID)))) {
        const json* status = MainStory(player, storyID.empty() ? ownStory : storyID);
        return StartReply(model, id, status ? *status : json{{"storyID", ownStory}}, NextEntry(id, *scenario));
    }
    if (storyID.empty()) return Reply::Error(400, "scenario not open");
    json status = {{"storyID", storyID},
                   {"currentScenarioID", ""},
                   {"stage", scenario->value("stage", 1)},
                   {"story", 0},
                   {"currentStoryPoint", 0},
                   {"currentMissionPoint", 0},
                   {"nextScenarios", json::array({NextEntry(id, *scenario)})}};
    player["status"]["scenarioStatus"].push_back(status);
    return StartReply(model, id, status, status["nextScenarios"][0]);
}

void MarkRead(json& player, const std::string& id) {
    json& read = player["readScenarios"];
    if (!read.is_array()) read = json::array();
    for (const auto& r : read)
        if (r == id) return;
    read.push_back(id);
}

// The story a world scenario belongs to ("" when the world does not say).
std::string WorldStory(const Model& model, const std::string& id) {
    const json* scenario = WorldScenario(model, id);
    return scenario ? scenario->value("storyID", "") : "";
}

// A scenario that opens one of another story begins that story's record
// (or adds to its next scenarios).
void OpenInOtherStories(json& player, const Model& model, const std::string& storyID, const json& nexts) {
    for (const auto& n : nexts) {
        const std::string other = WorldStory(model, n.value("scenarioID", ""));
        if (other.empty() || other == storyID) continue;
        json* status = MainStory(player, other);
        if (!status) {
            player["status"]["scenarioStatus"].push_back({{"storyID", other},
                                                          {"currentScenarioID", ""},
                                                          {"stage", n.value("stage", json(0))},
                                                          {"story", 0},
                                                          {"currentStoryPoint", 0},
                                                          {"currentMissionPoint", 0},
                                                          {"nextScenarios", json::array()}});
            status = &player["status"]["scenarioStatus"].back();
        }
        (*status)["nextScenarios"].push_back(n);
    }
}

bool Read(const json& player, const std::string& id) {
    for (const auto& r : player.value("readScenarios", json::array()))
        if (r == id) return true;
    return false;
}

// A read scenario played again (from the story list) is reported like a
// first play; it grants nothing and leaves the story where it stands.
Reply ReplayFinish(json& player, const std::string& storyID) {
    const json* status = storyID.empty() ? nullptr : MainStory(player, storyID);
    if (!status) return Reply::Error(400, "scenario not started");
    return Reply::Json({{"storyID", storyID},
                        {"nextScenarios", status->value("nextScenarios", json::array())},
                        {"currentStoryPoint", IntOf(*status, "currentStoryPoint")},
                        {"still", json::array()}});
}

// What the played route needed and the player lacks, or "".
std::string RouteRefusal(const Model& model, const json& status, const std::string& id, int route) {
    const json* scenario = WorldScenario(model, id);
    const json world = scenario ? *scenario : json::object();
    if (route != 1 && route != 2) return "unknown route";
    if (route == 2 && world.value("route2ScenarioData", "").empty()) return "the scenario has no second route";
    const std::string prefix = "route" + std::to_string(route);
    if (IntOf(status, "currentStoryPoint") < IntOf(world, (prefix + "RequiredStoryPoint").c_str()))
        return "not enough affection for route " + std::to_string(route);
    if (IntOf(status, "currentMissionPoint") < IntOf(world, (prefix + "RequiredMissionPoint").c_str()))
        return "not enough mission points for route " + std::to_string(route);
    return "";
}

Reply ScenarioFinish(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("scenarioID");
    json& last = player["lastFinish"];
    if (!last.is_object()) last = json::object();
    for (auto& s : player["status"]["scenarioStatus"]) {
        const std::string storyID = s.value("storyID", "");
        if (last.contains(storyID) && last[storyID].value("scenarioID", "") == id &&
            s.value("currentScenarioID", "") == id)
            return Reply::Json(last[storyID]["reply"]);
        for (const auto& n : s.value("nextScenarios", json::array())) {
            if (n.value("scenarioID", "") != id) continue;
            const int route = FieldInt(call, "route", 1);
            if (const std::string refused = RouteRefusal(model, s, id, route); !refused.empty())
                return Reply::Error(400, refused);
            // Every finished scenario adds 10 affection, a chosen branch 5 more.
            const int points = IntOf(s, "currentStoryPoint") + 10 + (call.Field("choice").empty() ? 0 : 5);
            s["currentStoryPoint"] = points;
            s["currentScenarioID"] = id;
            if (n.contains("stage")) s["stage"] = n["stage"];
            if (n.contains("story")) s["story"] = n["story"];
            const json nexts = NextEntries(model, id);
            json own = json::array();
            for (const auto& e : nexts)
                if (WorldStory(model, e.value("scenarioID", "")).empty() ||
                    WorldStory(model, e.value("scenarioID", "")) == storyID)
                    own.push_back(e);
            s["nextScenarios"] = own;
            MarkRead(player, id);
            json reply = {{"storyID", storyID},
                          {"nextScenarios", nexts},
                          {"currentStoryPoint", points},
                          {"still", json::array()}};
            if (const json* world = WorldScenario(model, id); world && world->contains("insentiveAvailableChecks"))
                reply["insentiveAvailableChecks"] = (*world)["insentiveAvailableChecks"];
            last[storyID] = {{"scenarioID", id}, {"reply", reply}};
            // The record of every finish: what was played, with its choice and route.
            json record = {{"scenarioID", id}, {"route", route}};
            record["choice"] = call.Field("choice").empty() ? json(nullptr) : json(FieldInt(call, "choice"));
            player["finishes"].push_back(record);
            OpenInOtherStories(player, model, storyID, nexts);
            return Reply::Json(reply);
        }
    }
    if (last.empty()) player.erase("lastFinish");
    if (Read(player, id)) return ReplayFinish(player, WorldStory(model, id));
    return Reply::Error(400, "scenario not started");
}

// The read marks of the world's scenarios, story by story and stage by stage.
Reply StoryStatus(const Call&, Model& model, json& player) {
    if (player.contains("storyStatus") || !model.data.contains("scenarios") || !model.data["scenarios"].is_object())
        return Reply::Json(View(player, model, "storyStatus"));
    std::map<std::string, std::map<int, json>> byStory;
    for (const auto& [id, scenario] : model.data["scenarios"].items()) {
        bool read = false;
        for (const auto& r : player.value("readScenarios", json::array())) read = read || r == id;
        byStory[scenario.value("storyID", "")][scenario.value("stage", 1)].push_back(
            {{"scenarioID", id}, {"story", scenario.value("story", 1)}, {"read", read}});
    }
    json data = json::array();
    for (auto& [storyID, stages] : byStory) {
        json list = json::array();
        for (auto& [stage, scenarios] : stages)
            list.push_back(
                {{"stageID", storyID + "_" + std::to_string(stage)}, {"stage", stage}, {"scenarios", scenarios}});
        data.push_back({{"storyID", storyID}, {"stages", list}});
    }
    return Reply::Json({{"scenarioData", data}});
}

std::optional<size_t> SideStoryIndex(const json& player, const Model& model, const std::string& id) {
    const json list = View(player, model, "sideStoryGet").value("sideStories", json::array());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].value("sideStoryID", "") == id) return i;
    return std::nullopt;
}

Reply SideStoryStart(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("sideStoryID");
    auto at = SideStoryIndex(player, model, id);
    if (!at) {
        // Records of a side story kept whole (fixtures without a side story list).
        if (player.contains("sideStoryStart") || model.data.contains("sideStoryStart"))
            return Reply::Json(View(player, model, "sideStoryStart"));
        return Reply::Error(400, "unknown side story");
    }
    const json entry = View(player, model, "sideStoryGet")["sideStories"][*at];
    json reply = {{"sideStoryID", id},
                  {"characterIDs", entry.value("characterIDs", json::array())},
                  {"title", entry.value("title", "")},
                  {"route1ScenarioData", ScenarioScript(id)}};
    CarryLanguageVersions(entry, reply, {{"title", "title"}});
    const json scripts = model.data.value("sideStoryScenarios", json::object());
    if (scripts.contains(id) && scripts[id].is_object())
        for (const auto& [key, value] : scripts[id].items()) {
            if (key == kLanguageVersions)
                reply[key].merge_patch(value);  // the script's versions join the title's
            else
                reply[key] = value;
        }
    return Reply::Json(reply);
}

Reply SideStoryFinish(const Call& call, Model& model, json& player) {
    if (auto at = SideStoryIndex(player, model, call.Field("sideStoryID")))
        Own(player, model, "sideStoryGet")["sideStories"][*at]["read"] = true;
    return Reply::Json(json::object());
}

Reply LoginBonusAdd(const Call& call, Model& model, json& player) {
    const int day = FieldInt(call, "day", -1);
    const int current = IntOf(View(player, model, "loginBonusGet"), "currentDay");
    const int presentID = 7000 + day;
    json reply = {{"currentDay", day},
                  {"presentID", presentID},
                  {"presentTitle", "Day " + std::to_string(day)},
                  {"items", json::array()}};
    if (day > 0 && day == current) return Reply::Json(reply);  // already granted
    if (day != current + 1) return Reply::Error(400, "wrong day");
    Own(player, model, "loginBonusGet")["currentDay"] = day;
    // The bonus waits in the present box, where "user/present/use" takes it.
    json& box = Own(player, model, "presentGet");
    if (!box.is_object()) box = json::object();
    if (!box.contains("presents") || !box["presents"].is_array()) box["presents"] = json::array();
    box["presents"].push_back({{"presentID", std::to_string(presentID)},
                               {"presentTitle", reply["presentTitle"]},
                               {"presentDate", ""},
                               {"items", json::array()},
                               {"status", 0}});
    return Reply::Json(reply);
}

}  // namespace

void RegisterStoryRoutes(FakeGameServer& s) {
    s.Route("user/scenario/start", ForPlayer(ScenarioStart));
    s.Route("user/scenario/finish", ForPlayer(ScenarioFinish));
    s.Route("user/storystatus/get", ForPlayer(StoryStatus));
    s.Route("user/sidestory/start", ForPlayer(SideStoryStart));
    s.Route("user/sidestory/finish", ForPlayer(SideStoryFinish));
    s.Route("user/loginbonus/add", ForPlayer(LoginBonusAdd));
}

}  // namespace velq::testing::routes
