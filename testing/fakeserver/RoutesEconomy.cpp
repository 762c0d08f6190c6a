// Economy paths of the game server: the story tickets bought with gems and
// the present box, whose fixed reward presents (the login-bonus video, the
// free reward) are added on request and pay out when used.
#include <chrono>
#include <ctime>

#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

// What a fixed reward present holds, unless the world data says otherwise.
json DefaultRewardPresents() {
    return {{"login_reward_item001",
             {{"presentTitle", "Video bonus"},
              {"presentDescription", "1 gem"},
              {"presentImagePath", "present/gem"},
              {"items", json::array({{{"itemMID", "gem"}, {"itemName", "Gem"}, {"amount", 1}}})}}},
            {"free_reward_item001",
             {{"presentTitle", "Gem fragment"},
              {"presentDescription", "1 gem fragment"},
              {"presentImagePath", "present/fragment"},
              {"items", json::array({{{"itemMID", "fragment"}, {"itemName", "Gem fragment"}, {"amount", 1}}})}}},
            {"share_incentive",
             {{"presentTitle", "Thanks for sharing"},
              {"presentDescription", "5 gems"},
              {"presentImagePath", "present/gem"},
              {"items", json::array({{{"itemMID", "gem"}, {"itemName", "Gem"}, {"amount", 5}}})}}}};
}

json& Box(json& player, const Model& model) {
    json& box = Own(player, model, "presentGet");
    if (!box.is_object()) box = json::object();
    if (!box.contains("presents") || !box["presents"].is_array()) box["presents"] = json::array();
    return box["presents"];
}

json* BoxEntry(json& player, const Model& model, const std::string& id) {
    const json presents = View(player, model, "presentGet").value("presents", json::array());
    for (size_t i = 0; i < presents.size(); ++i)
        if (presents[i].value("presentID", "") == id) return &Box(player, model)[i];
    return nullptr;
}

json AddReply(const json& present) {
    json reply = present;
    reply["sendingDate"] = present.value("presentDate", "");
    return reply;
}

// Gems, hearts and fragments reach the balance; a full set of fragments is one gem.
void PayOut(const Model& model, json& player, json& items) {
    json& status = player["status"];
    const int perGem = model.data.value("fragmentsPerGem", 5);
    for (auto& item : items) {
        const std::string kind = item.value("itemMID", "");
        const int amount = item.value("amount", 0);
        const char* key = kind == "gem"        ? "coin"
                          : kind == "heart"    ? "point"
                          : kind == "fragment" ? "coinFragments"
                                               : "";
        if (!*key) continue;
        item["beforeNumberOfItem"] = IntOf(status, key);
        status[key] = IntOf(status, key) + amount;
        if (kind == "fragment" && IntOf(status, "coinFragments") >= perGem) {
            status["coinFragments"] = IntOf(status, "coinFragments") - perGem;
            status["coin"] = IntOf(status, "coin") + 1;
        }
        item["afterNumberOfItem"] = IntOf(status, key);
    }
}

// A present of the box is marked received; a fixed reward present is put in the box first.
Reply PresentAdd(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("presentID");
    if (json* p = BoxEntry(player, model, id)) {
        (*p)["status"] = 1;
        return Reply::Json(AddReply(*p));
    }
    const json rewards = model.data.value("rewardPresents", DefaultRewardPresents());
    if (!rewards.contains(id)) return Reply::Error(400, "unknown present");
    const int serial = IntOf(player, "rewardSerial") + 1;
    player["rewardSerial"] = serial;
    json present = rewards[id];
    present["presentID"] = "reward-" + std::to_string(serial);
    present["presentDate"] = "";
    present["status"] = 1;
    Box(player, model).push_back(present);
    return Reply::Json(AddReply(present));
}

// Now in universal time, as the box shows its sending and receiving times.
std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Status 1 is unreceived and 0 received; a present without a status counts as unreceived.
Reply PresentUse(const Call& call, Model& model, json& player) {
    json* p = BoxEntry(player, model, call.Field("presentID"));
    if (!p) return Reply::Error(400, "unknown present");
    // Used before (a repeated login-bonus grant): nothing more to pay.
    if (p->contains("status") && IntOf(*p, "status", 1) == 0) return Reply::Json({{"items", json::array()}});
    (*p)["status"] = 0;
    (*p)["receivedDate"] = model.data.value("presentReceivedDate", UtcNow());
    json items = p->value("items", json::array());
    PayOut(model, player, items);
    return Reply::Json({{"items", items}});
}

Reply AddStoryGauge(const Call& call, Model& model, json& player) {
    const int used = FieldInt(call, "usePoint", -1);
    if (used < 0) return Reply::Error(400, "usePoint required");
    json& status = player["status"];
    if (IntOf(status, "coin") < used) return Reply::Error(400, "not enough coin");
    status["coin"] = IntOf(status, "coin") - used;
    // The world sets how many gems one ticket costs (five unless told).
    const int perTicket = std::max(1, model.data.value("gemsPerStoryTicket", 5));
    return Reply::Json({{"point", status["coin"]}, {"addGauge", used / perTicket}});
}

}  // namespace

void RegisterEconomyRoutes(FakeGameServer& s) {
    s.Route("user/storypoint/addStoryGauge", ForPlayer(AddStoryGauge));
    s.Route("user/present/add", ForPlayer(PresentAdd));
    s.Route("user/present/use", ForPlayer(PresentUse));
}

}  // namespace velq::testing::routes
