// The game's API paths as the fake server answers them. One entry per path;
// handlers read and change the model and return the reply record as JSON.
#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing {

namespace {

using nlohmann::json;

// Wraps a handler that needs the caller's account ("app/version/get",
// "user/register" and "transfer/do" come before there is one).
Handler ForPlayer(std::function<Reply(const Call&, Model&, json& player)> fn) {
    return [fn = std::move(fn)](const Call& call, Model& model) {
        if (model.IsRetiredToken(call.token)) return Reply::Error(500, "auth error");
        json* player = model.PlayerByToken(call.token);
        if (!player) return Reply::Error(401, "unauthorized");
        return fn(call, model, *player);
    };
}

// A record kept whole in the player (or, failing that, the model) under key.
Handler Record(const std::string& key) {
    return ForPlayer([key](const Call&, Model& model, json& player) {
        if (player.contains(key)) return Reply::Json(player[key]);
        if (model.data.contains(key)) return Reply::Json(model.data[key]);
        return Reply::Json(json::object());
    });
}

// A call whose reply the game does not read.
Handler Ack() {
    return ForPlayer([](const Call&, Model&, json&) { return Reply::Json(json::object()); });
}

std::string RandomCode(size_t digits) {
    static uint64_t counter = 0x5eed;
    std::string out;
    for (size_t i = 0; i < digits; ++i) {
        counter = counter * 6364136223846793005ULL + 1442695040888963407ULL;
        out += "0123456789abcdef"[(counter >> 33) % 16];
    }
    return out;
}

Reply AppVersionGet(const Call&, Model& model) {
    return Reply::Json(model.data["appVersions"]);
}

Reply UserRegister(const Call& call, Model& model) {
    if (!call.Has("deviceID")) return Reply::Error(400, "deviceID required");
    json& p = model.RegisterPlayer(call.Field("deviceID"), call.Field("platform"));
    return Reply::Json({{"userID", p["status"]["userID"]},
                        {"userToken", p["userToken"]},
                        {"transferCode", p["transferCode"]}});
}

Reply UserNameSave(const Call& call, Model&, json& player) {
    json& s = player["status"];
    s["firstName"] = call.Field("firstName");
    s["lastName"] = call.Field("lastName");
    return Reply::Json({{"userID", s["userID"]}, {"firstName", s["firstName"]}, {"lastName", s["lastName"]}});
}

Reply UserBirthdaySave(const Call& call, Model&, json& player) {
    player["status"]["birthday"] = call.Field("birthday");
    return Reply::Json(json::object());
}

Reply TransferPasswordSave(const Call& call, Model&, json& player) {
    if (call.Field("password").empty()) return Reply::Error(400, "password required");
    player["transferPassword"] = call.Field("password");
    return Reply::Json(json::object());
}

Reply TransferDo(const Call& call, Model& model) {
    for (auto& p : model.data["players"]) {
        if (p.value("transferCode", "") != call.Field("transferCode")) continue;
        if (p.contains("transferLockedHours"))
            return Reply::Error(400, "transfer locked", p["transferLockedHours"].get<int>());
        if (!p.contains("transferPassword") || p["transferPassword"] != call.Field("password")) break;
        model.RetireToken(p["userToken"].get<std::string>());
        p["userToken"] = RandomCode(40);
        p["transferCode"] = RandomCode(10);
        p.erase("transferPassword");
        return Reply::Json(
            {{"userID", p["status"]["userID"]}, {"userToken", p["userToken"]}, {"transferCode", p["transferCode"]}});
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
            int size = a.contains("fileSize") ? a["fileSize"].get<int>() : content ? static_cast<int>(content->size()) : 0;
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
    return Reply::Json({{"time", {{"date", "2024-04-01 12:00:00.000000"}, {"timezone_type", 3}, {"timezone", "Asia/Tokyo"}}}});
}

}  // namespace

void RegisterDefaultRoutes(FakeGameServer& s) {
    // Account and content.
    s.Route("app/version/get", AppVersionGet);
    s.Route("user/register", UserRegister);
    s.Route("user/status", ForPlayer([](const Call&, Model&, json& p) { return Reply::Json(p["status"]); }));
    s.Route("user/status/current/get", Record("statusCurrentGet"));
    s.Route("user/name/save", ForPlayer(UserNameSave));
    s.Route("user/birthday/save", ForPlayer(UserBirthdaySave));
    s.Route("transfer/password/save", ForPlayer(TransferPasswordSave));
    s.Route("transfer/do", TransferDo);
    s.Route("time/get", ForPlayer(TimeGet));
    s.Route("asset/get", ForPlayer(AssetGet));

    // Stories.
    s.Route("user/story/get", Record("storyGet"));
    s.Route("character/get", Record("characterGet"));
    s.Route("user/storystatus/get", Record("storyStatus"));
    s.Route("user/sidestory/get", Record("sideStoryGet"));
    s.Route("user/still/get", Record("stillGet"));
    s.Route("user/albumvoice/get", Record("albumVoiceGet"));
    s.Route("user/albumvoice/listen", Ack());
    s.Route("user/sidestory/finish", Ack());

    // Events.
    s.Route("event/get", Record("eventGet"));
    s.Route("event/status", Record("eventStatus"));

    // Notices.
    s.Route("user/loginbonus/get", Record("loginBonusGet"));
    s.Route("info/get", Record("infoGet"));
    s.Route("limitinfo/get", Record("limitInfoGet"));
    s.Route("banner/get", Record("bannerGet"));
}

}  // namespace velq::testing
