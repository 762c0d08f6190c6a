// Routes the scene flow's chains need beyond the plain records: a claimed
// login bonus lands in the present box, so that the present it names can be
// used right after (the home road claims and uses it in one pass).
#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing {

namespace {

using nlohmann::json;

Reply LoginBonusAddToBox(const Call& call, Model& model) {
    if (model.IsRetiredToken(call.token)) return Reply::Error(500, "auth error");
    json* player = model.PlayerByToken(call.token);
    if (!player) return Reply::Error(401, "unauthorized");
    json& get = (*player)["loginBonusGet"];
    const int current =
        get.contains("currentDay") && get["currentDay"].is_number_integer() ? get["currentDay"].get<int>() : 0;
    int day = -1;
    try {
        day = std::stoi(call.Field("day"));
    } catch (...) {
    }
    if (day != current + 1) return Reply::Error(400, "wrong day");
    get["currentDay"] = day;
    const int presentID = 7000 + day;
    const std::string title = "Day " + std::to_string(day);
    json& box = (*player)["presentGet"]["presents"];
    if (!box.is_array()) box = json::array();
    box.push_back(
        {{"presentID", std::to_string(presentID)}, {"presentTitle", title}, {"status", 0}, {"items", json::array()}});
    return Reply::Json(
        {{"currentDay", day}, {"presentID", presentID}, {"presentTitle", title}, {"items", json::array()}});
}

}  // namespace

void RegisterPrefetchRoutes(FakeGameServer& s) { s.Route("user/loginbonus/add", LoginBonusAddToBox); }

}  // namespace velq::testing
