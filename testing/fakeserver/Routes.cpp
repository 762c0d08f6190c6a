// The game's API paths as the fake server answers them. One entry per path;
// handlers read and change the model and return the reply record as JSON.
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/PasswordHash.h"
#include "testing/fakeserver/RequestGuard.h"
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing {

namespace {

using nlohmann::json;
using namespace routes;

// What a new or moved account signs in with.
json Credentials(const json& player) {
    return {{"userID", player["status"]["userID"]},
            {"userToken", player["userToken"]},
            {"transferCode", player["transferCode"]}};
}

Reply AppVersionGet(const Call&, Model& model) { return Reply::Json(model.data["appVersions"]); }

// The answer to a resend of an account call: the account under a fresh token,
// a 409 for the id with another request, a refusal when the route's check
// fails again; nullopt when no account went out under the id.
std::optional<Reply> AccountResend(const Call& call, Model& model,
                                   const std::function<bool(const Model::AccountRequest&)>& stillAdmits) {
    const Model::AccountRequest kept = model.FindAccountRequest(RequestIdKey(call), RequestDigest(call));
    if (!kept.player) return std::nullopt;
    if (!kept.sameRequest) return ReusedIdRefusal(call);
    if (!stillAdmits(kept)) return Reply::Error(400, "transfer error");
    model.ReplaceToken(*kept.player, RandomSecretHex(40));
    return Reply::Json(Credentials(*kept.player));
}

Reply UserRegister(const Call& call, Model& model) {
    if (!call.Has("deviceID")) return Reply::Error(400, "deviceID required");
    if (auto resent = AccountResend(call, model, [](const Model::AccountRequest&) { return true; })) return *resent;
    json& p = model.RegisterPlayer(call.Field("deviceID"), call.Field("platform"));
    model.NoteAccountRequest(p, RequestIdKey(call), RequestDigest(call));
    return Reply::Json(Credentials(p));
}

Reply UserBirthdaySave(const Call& call, Model&, json& player) {
    player["status"]["birthday"] = call.Field("birthday");
    return Reply::Json(json::object());
}

Reply TransferPasswordSave(const Call& call, Model&, json& player) {
    if (call.Field("password").empty()) return Reply::Error(400, "password required");
    // Kept only as a salted hash: the state file must not give the password away.
    player["transferPasswordHash"] = HashPassword(call.Field("password"));
    player.erase("transferPassword");
    return Reply::Json(json::object());
}

// The check made before the route ran, else one made now (the state moved
// between the two).
bool PasswordChecked(const Call& call, const std::string& kept) {
    for (const auto& [hash, matches] : call.passwordVerdicts)
        if (hash == kept) return matches;
    return PasswordMatches(kept, call.Field("password"));
}

// Seeded accounts may carry their password as given; saved ones carry a hash.
bool TransferPasswordMatches(const json& player, const Call& call) {
    if (player.contains("transferPasswordHash") && player["transferPasswordHash"].is_string())
        return PasswordChecked(call, player["transferPasswordHash"].get<std::string>());
    return player.contains("transferPassword") && player["transferPassword"] == call.Field("password");
}

// What a transfer checks its password against: the hash kept with an account
// it may be a resend for, and those of the accounts holding its code.
std::vector<std::string> TransferPasswordHashes(const Call& call, const Model& model) {
    std::vector<std::string> hashes;
    if (std::string kept = model.KeptPasswordHash(RequestIdKey(call)); !kept.empty()) hashes.push_back(kept);
    const nlohmann::json& players = model.data.at("players");
    for (const size_t place : model.PlacesWithTransferCode(call.Field("transferCode"))) {
        const auto h = players[place].find("transferPasswordHash");
        if (h != players[place].end() && h->is_string()) hashes.push_back(h->get<std::string>());
    }
    return hashes;
}

Reply TransferDo(const Call& call, Model& model) {
    // An empty code would match an account that has none.
    if (call.Field("transferCode").empty()) return Reply::Error(400, "transfer error");
    // The account moved, but its new code and token never arrived; the
    // password is checked again (the account's own went with the move).
    if (auto resent = AccountResend(
            call, model, [&](const Model::AccountRequest& kept) { return PasswordChecked(call, kept.passwordHash); }))
        return *resent;
    for (const size_t place : model.PlacesWithTransferCode(call.Field("transferCode"))) {
        json& p = model.data["players"][place];
        if (p.contains("transferLockedHours"))
            return Reply::Error(400, "transfer locked", p["transferLockedHours"].get<int>());
        if (!TransferPasswordMatches(p, call)) break;
        // The account's own hash is of the password just checked: a resend is
        // checked against it without a second (slow) hash with all calls held off.
        const auto own = p.find("transferPasswordHash");
        const std::string passwordHash = own != p.end() && own->is_string() ? own->get<std::string>()
                                                                            : HashPassword(call.Field("password"));
        model.ReplaceToken(p, RandomSecretHex(40));
        p["transferCode"] = RandomSecretHex(10);
        model.NoteTransferCode(place);
        p.erase("transferPassword");
        p.erase("transferPasswordHash");
        if (!call.requestId.empty()) model.NoteAccountRequest(p, RequestIdKey(call), RequestDigest(call), passwordHash);
        return Reply::Json(Credentials(p));
    }
    return Reply::Error(400, "transfer error");
}

Reply AssetGet(const Call& call, Model& model, json&) {
    const std::string timestamp = model.data.value("timestamp", "");
    json assets = json::array();
    // Up to date: nothing new since the timestamp the device sent.
    if (call.Field("timestamp") != timestamp || timestamp.empty()) {
        const std::string lang = call.Field("lang");
        for (const auto& a : model.data.value("assets", json::array())) {
            const std::string assetLang = a.value("lang", "");
            if (!assetLang.empty() && assetLang != lang && assetLang != "all") continue;
            const std::string file = a.value("file", "");
            auto content = model.File(file);
            int size = a.contains("fileSize") ? a["fileSize"].get<int>()
                       : content              ? static_cast<int>(content->size())
                                              : 0;
            assets.push_back({{"assetID", a.value("assetID", "")},
                              {"lang", assetLang},
                              {"fileURL", call.baseUrl + "files/" + file},
                              {"fileSize", size}});
        }
    }
    return Reply::Json({{"timestamp", timestamp}, {"assets", assets}});
}

Reply TimeGet(const Call&, Model& model, json&) {
    if (model.data.contains("timeGet")) return Reply::Json(model.data["timeGet"]);
    return Reply::Json(
        {{"time", {{"date", "2024-04-01 12:00:00.000000"}, {"timezone_type", 3}, {"timezone", "Asia/Tokyo"}}}});
}

// Takes cost from the player's balance under key; an error reply when it is short.
std::optional<Reply> Charge(json& player, const char* key, int cost) {
    json& status = player["status"];
    const int balance = IntOf(status, key);
    if (balance < cost) return Reply::Error(400, std::string("not enough ") + key);
    status[key] = balance - cost;
    return std::nullopt;
}

// Takes usePoint gems from the player; an error reply when they are short.
std::optional<Reply> Spend(const Call& call, json& player, int& used) {
    used = FieldInt(call, "usePoint", -1);
    if (used < 0) return Reply::Error(400, "usePoint required");
    return Charge(player, "coin", used);
}

// The entry of a list in one of the player's (or the shared) records whose idKey is id.
std::optional<json> ListEntry(const json& player, const Model& model, const char* record, const char* list,
                              const char* idKey, const std::string& id) {
    for (const auto& entry : View(player, model, record).value(list, json::array()))
        if (entry.value(idKey, "") == id) return entry;
    return std::nullopt;
}

// A gem purchase that raises one counter of a story or event route, by the
// model's "<perGemKey>" points a gem (1 when the model gives none).
Handler BuyPoints(bool event, const char* counter, const char* addedKey, const char* perGemKey) {
    return ForPlayer([=](const Call& call, Model& model, json& player) {
        json* target = event ? EventRoute(player, call.Field("eventStoryID"))
                             : MainStory(player, call.Field("storyID"));
        if (!target) return Reply::Error(400, "unknown story");
        int used = 0;
        if (auto err = Spend(call, player, used)) return *err;
        const int added = used * model.data.value(perGemKey, 1);
        const int now = IntOf(*target, counter) + added;
        (*target)[counter] = now;
        return Reply::Json({{"point", player["status"]["coin"]}, {addedKey, added}, {counter, now}});
    });
}

Reply StaminaAdd(const Call& call, Model&, json& player) {
    int used = 0;
    if (auto err = Spend(call, player, used)) return *err;
    return Reply::Json({{"point", player["status"]["coin"]}});
}

Reply GachaPlay(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("gachaID");
    auto gacha = ListEntry(player, model, "gachaGet", "gachas", "gachaID", id);
    if (!gacha) return Reply::Error(400, "unknown gacha");
    const int draws = call.Field("all") == "true" ? 10 : 1;
    if (auto err = Charge(player, "coin", IntOf(*gacha, "usePaidPoint", 10) * draws)) return *err;
    json present = json::array();
    for (int i = 0; i < draws; ++i)
        present.push_back({{"presentID", 9000 + i}, {"presentTitle", "Prize"}, {"items", json::array()}});
    return Reply::Json({{"gachaID", id}, {"afterPaidPoint", player["status"]["coin"]}, {"present", present}});
}

Reply ShopItemBuy(const Call& call, Model& model, json& player) {
    auto item = ListEntry(player, model, "shopItemGet", "shopitems", "shopItemID", call.Field("shopItemID"));
    if (!item) return Reply::Error(400, "unknown shop item");
    if (auto err = Charge(player, "point", IntOf(*item, "pointPrice"))) return *err;
    json reply = *item;
    reply.erase("items");
    reply["items"] = json::array();
    return Reply::Json(reply);
}

Reply EventEnd(const Call& call, Model&, json& player) {
    if (call.Field("eventID").empty()) return Reply::Error(400, "eventID required");
    if (player.contains("eventStatus")) player["eventStatus"]["status"] = "closed";
    return Reply::Json({{"accept", "ok"}});
}

Reply EventScenarioStart(const Call& call, Model&, json&) {
    const std::string id = call.Field("scenarioID");
    if (id.empty()) return Reply::Error(400, "scenarioID required");
    return Reply::Json({{"eventScenarioID", id}, {"title", "Event " + id}, {"route1ScenarioData", ScenarioScript(id)}});
}

Reply EventScenarioEnd(const Call& call, Model&, json& player) {
    const json status = player.value("eventStatus", json::object());
    return Reply::Json({{"eventStoryID", call.Field("route")},
                        {"nextScenarios", json::array()},
                        {"status", status.value("status", "")},
                        {"restTime", status.value("restTime", 0)}});
}

Reply CheckFinish(const Call& call, Model&, json& player) {
    json body = json::parse(call.body, nullptr, false);
    if (!body.is_object() || !body.contains("answerA")) return Reply::Error(400, "answers required");
    int score = 0;
    for (const char* part : {"answerA", "answerB", "answerC", "answerD"})
        for (const auto& a : body.value(part, json::array()))
            if (a.is_number_integer()) score += a.get<int>();
    const int count = IntOf(player, "stressCheckCount") + 1;
    player["stressCheckCount"] = count;
    return Reply::Json({{"id", count},
                        {"stressCheckCount", count},
                        {"addPoint", 5},
                        {"all", {{"score", score}, {"level", score > 40 ? "high" : "low"}}}});
}

Reply MiniGamePlay(const Call& call, Model&, json& player) {
    const bool skip = call.Has("skipCount");
    return Reply::Json({{"mainStoryID", call.Field("storyID")},
                        {"mainStoryMissionPoint", skip ? 1 : 3},
                        {"eventStoryID", call.Field("eventStoryID")},
                        {"eventStoryMissionPoint", skip ? 1 : 3},
                        {"skipCpunt", IntOf(player, "skipCount")},
                        {"mingameID", call.Field("minigameID")},
                        {"selections", {{"id", FieldInt(call, "selection", 0)}, {"title", "answer"}}}});
}

Reply RandomGamePlay(const Call& call, Model&, json&) {
    return Reply::Json({{"randomgameID", "rg01"},
                        {"result", "park"},
                        {"mainStoryID", call.Field("storyID")},
                        {"eventStoryID", call.Field("eventStoryID")},
                        {"mainStoryMissionPoint", 2},
                        {"eventStoryMissionPoint", 2}});
}

}  // namespace

void RegisterDefaultRoutes(FakeGameServer& s) {
    // Account and content.
    s.Route("app/version/get", AppVersionGet);
    s.Route("user/register", UserRegister);
    s.Route("user/status", ForPlayer([](const Call&, Model&, json& p) { return Reply::Json(p["status"]); }));
    s.Route("user/status/current/get", Record("statusCurrentGet"));
    s.Route("user/birthday/save", ForPlayer(UserBirthdaySave));
    s.Route("transfer/password/save", ForPlayer(TransferPasswordSave));
    s.Route("transfer/do", TransferDo, TransferPasswordHashes);
    s.Route("time/get", ForPlayer(TimeGet));
    s.Route("asset/get", ForPlayer(AssetGet));

    // Stories.
    s.Route("user/story/get", Record("storyGet"));
    s.Route("character/get", Record("characterGet"));
    s.Route("user/sidestory/get", Record("sideStoryGet"));
    s.Route("user/still/get", Record("stillGet"));
    s.Route("user/albumvoice/get", Record("albumVoiceGet"));
    s.Route("user/albumvoice/listen", Ack());

    s.Route("user/stage/get", Record("stageGet"));
    s.Route("user/homevoice/get", Record("homeVoiceGet"));
    s.Route("user/mentaltips/get", Record("mentalTipsGet"));

    // Points and gauges bought with gems.
    s.Route("user/storypoint/addStoryPoint",
            BuyPoints(false, "currentStoryPoint", "addStoryPoint", "storyPointsPerGem"));
    s.Route("user/missionpoint/add", BuyPoints(false, "currentMissionPoint", "addMissionPoint", "missionPointsPerGem"));
    s.Route("user/stamina/add", ForPlayer(StaminaAdd));
    s.Route("event/storypoint/add", BuyPoints(true, "currentStoryPoint", "addStoryPoint", "storyPointsPerGem"));
    s.Route("event/missionpoint/add", BuyPoints(true, "currentMissionPoint", "addMissionPoint", "missionPointsPerGem"));

    // Events.
    s.Route("event/get", Record("eventGet"));
    s.Route("event/start", Record("eventStart"));
    s.Route("event/status", Record("eventStatus"));
    s.Route("event/scenario/start", ForPlayer(EventScenarioStart));
    s.Route("event/scenario/end", ForPlayer(EventScenarioEnd));
    s.Route("event/end", ForPlayer(EventEnd));
    s.Route("event/end/get", Record("eventEndGet"));
    s.Route("event/reward/status", Record("eventRewardStatus"));
    s.Route("event/read/get", Record("eventReadGet"));

    // Gacha, trade, presents, login bonus, notices.
    s.Route("user/gacha/get", Record("gachaGet"));
    s.Route("user/gacha/detail", Record("gachaDetail"));
    s.Route("user/gacha/play", ForPlayer(GachaPlay));
    s.Route("shopitem/get", Record("shopItemGet"));
    s.Route("shopitem/buy", ForPlayer(ShopItemBuy));
    s.Route("user/present/get", Record("presentGet"));
    s.Route("user/loginbonus/get", Record("loginBonusGet"));
    s.Route("info/get", Record("infoGet"));
    s.Route("limitinfo/get", Record("limitInfoGet"));
    s.Route("banner/get", Record("bannerGet"));

    // Mini games and stress check.
    s.Route("minigame/get", Record("miniGameGet"));
    s.Route("user/minigame/play", ForPlayer(MiniGamePlay));
    s.Route("randomgame/get", Record("randomGameGet"));
    s.Route("user/randomgame/play", ForPlayer(RandomGamePlay));
    s.Route("user/check/get", Record("checkGet"));
    s.Route("user/check/start", Record("checkStart"));
    s.Route("user/check/finish", ForPlayer(CheckFinish));
    s.Route("user/check/memo/add", Ack());
    s.Route("user/check/incentive", Record("checkIncentive"));

    // Story progress, side stories and the login bonus: they change the player.
    RegisterStoryRoutes(s);
    RegisterTitleRoutes(s);
    // Story tickets and the present box.
    RegisterEconomyRoutes(s);
    RegisterRoomsRoutes(s);
    RegisterAlbumRoutes(s);
    RegisterShopRoutes(s);
    RegisterEventEndRoutes(s);
    RegisterMiniGameRoutes(s);
    RegisterEventRoutes(s);
}

}  // namespace velq::testing
