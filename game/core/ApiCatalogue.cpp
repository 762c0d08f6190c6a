/*
 * Holds the fixed list of server endpoints and answers questions about a path. Table builds the
 * list once; All exposes it whole and Find picks one row by its path. HandsOutAccount and
 * SpendsOrGrants do not consult the table: they compare the path with lists of their own, so a
 * change to a path's spelling has to be made in each place that names it.
 */
#include "game/core/ApiCatalogue.h"

#include <functional>
#include <set>

namespace {

using D = ReplyDecoders;

// Built on the first call, which makes it usable from other files' static initializers, whatever
// order those run in. The vector is const and is not changed afterwards, so pointers and spans
// into it stay valid until the program's statics are destroyed.
const std::vector<ApiEndpoint>& Table() {
    // A row gives the path, the names of its request fields, a flag, a name for the reply and the
    // decoder. The flag is false just for user/check/finish and user/check/memo/add. A nullptr
    // decoder means that there is none to run, so it must be tested before a call. An empty reply
    // name does not mean the same: user/register and transfer/do have an empty name and still a
    // decoder.
    static const std::vector<ApiEndpoint> table = {
        // Account and content.
        {"app/version/get", {}, true, "appVersions", D::API_AppVersionGet},
        {"user/register", {"deviceID", "platform"}, true, "", D::API_Register},
        {"user/status", {}, true, "userStatus", D::API_UserStatus},
        {"user/status/current/get", {}, true, "statusCurrentGet", D::API_StatusCurrentGet},
        {"user/name/save", {"firstName", "lastName"}, true, "nameSave", D::API_NameSave},
        {"user/birthday/save", {"birthday"}, true, "", nullptr},
        {"transfer/password/save", {"password"}, true, "", nullptr},
        {"transfer/do", {"transferCode", "password", "platform"}, true, "", D::API_TransferDo},
        {"time/get", {}, true, "timeGet", D::API_TimeGet},
        {"asset/get", {"timestamp", "platform", "season"}, true, "assetGet", D::API_AssetGet},
        // Stories.
        {"user/story/get", {}, true, "storyGet", D::API_StoryGet},
        {"character/get", {}, true, "characterGet", D::API_CharacterGet},
        {"user/storystatus/get", {}, true, "storyStatus", D::API_StoryStatus},
        {"user/scenario/start", {"scenarioID"}, true, "scenarioStart", D::API_ScenarioStart},
        {"user/scenario/finish", {"scenarioID", "choice", "route"}, true, "scenarioFinish", D::API_ScenarioFinish},
        {"user/stage/get", {"stageID"}, true, "stageGet", D::API_StageGet},
        {"user/sidestory/get", {}, true, "sideStoryGet", D::API_SideStoryGet},
        {"user/sidestory/start", {"sideStoryID"}, true, "sideStoryStart", D::API_SideStoryStart},
        {"user/sidestory/finish", {"sideStoryID"}, true, "", nullptr},
        {"user/still/get", {}, true, "stillGet", D::API_StillGet},
        {"user/albumvoice/get", {}, true, "albumVoiceGet", D::API_AlbumVoiceGet},
        {"/user/albumvoice/listen", {"voiceID"}, true, "", nullptr},
        {"user/homevoice/get", {"localTime"}, true, "homeVoiceGet", D::API_HomeVoiceGet},
        {"user/mentaltips/get", {}, true, "mentalTipsGet", D::API_MentalTipsGet},
        // Points and gauges bought with gems.
        {"user/storypoint/addStoryPoint", {"usePoint", "storyID"}, true, "addStoryPoint", D::API_AddStoryPoint},
        {"user/missionpoint/add", {"usePoint", "storyID"}, true, "missionPointAdd", D::API_MissionPointAdd},
        {"user/storypoint/addStoryGauge", {"usePoint", "storyGauge"}, true, "addStoryGauge", D::API_AddStoryGauge},
        {"user/stamina/add", {"usePoint"}, true, "staminaAdd", D::API_StaminaAdd},
        {"event/storypoint/add",
         {"usePoint", "eventID", "eventStoryID"},
         true,
         "eventStoryPointAdd",
         D::API_EventStoryPointAdd},
        {"event/missionpoint/add",
         {"usePoint", "eventID", "eventStoryID"},
         true,
         "eventMissionPointAdd",
         D::API_EventMissionPointAdd},
        // Events.
        {"event/get", {}, true, "eventGet", D::API_EventGet},
        {"event/start", {"eventID"}, true, "eventStart", D::API_EventStart},
        {"event/status", {"eventID"}, true, "eventStatus", D::API_EventStatus},
        {"event/scenario/start", {"eventID", "scenarioID"}, true, "eventScenarioStart", D::API_EventScenarioStart},
        {"event/scenario/end", {"scenarioID", "choice", "route"}, true, "eventScenarioEnd", D::API_EventScenarioEnd},
        {"event/end", {"eventID"}, true, "eventEnd", D::API_EventEnd},
        {"event/end/get", {"eventID"}, true, "eventEndGet", D::API_EventEndGet},
        {"event/reward/status", {"eventID"}, true, "eventRewardStatus", D::API_EventRewardStatus},
        {"event/read/get", {"eventID"}, true, "eventReadGet", D::API_EventReadGet},
        // Gacha, trade, presents, login bonus, notices.
        {"user/gacha/get", {}, true, "gachaGet", D::API_GachaGet},
        {"user/gacha/detail", {"gachaID"}, true, "gachaDetail", D::API_GachaDetail},
        {"user/gacha/play", {"gachaID", "all"}, true, "gachaPlay", D::API_GachaPlay},
        {"shopitem/get", {}, true, "shopItemGet", D::API_ShopItemGet},
        {"shopitem/buy", {"shopItemID", "purchaseType", "amount"}, true, "shopItemBuy", D::API_ShopItemBuy},
        {"user/present/get", {}, true, "presentGet", D::API_PresentGet},
        {"user/present/add", {"presentID"}, true, "presentAdd", D::API_PresentAdd},
        {"user/present/use", {"presentID"}, true, "presentUse", D::API_PresentUse},
        {"user/loginbonus/get", {}, true, "loginBonusGet", D::API_LoginBonusGet},
        {"user/loginbonus/add", {"day"}, true, "loginBonusAdd", D::API_LoginBonusAdd},
        {"info/get", {}, true, "infoGet", D::API_InfoGet},
        {"limitinfo/get", {}, true, "limitInfoGet", D::API_LimitInfoGet},
        {"banner/get", {}, true, "bannerGet", D::API_BannerGet},
        // Mini games and stress check.
        {"minigame/get", {}, true, "miniGameGet", D::API_MiniGameGet},
        {"user/minigame/play",
         {"selection", "minigameID", "storyID", "eventStoryID"},
         true,
         "miniGamePlay",
         D::API_MiniGamePlay},
        {"randomgame/get", {}, true, "randomGameGet", D::API_RandomGameGet},
        {"user/randomgame/play", {"storyID", "eventStoryID"}, true, "randomGamePlay", D::API_RandomGamePlay},
        {"user/check/get", {}, true, "checkGet", D::API_CheckGet},
        {"user/check/start", {"category"}, true, "checkStart", D::API_CheckStart},
        // The body is the JSON text of the answers, "lang" inside it.
        {"user/check/finish", {}, false, "checkFinish", D::API_CheckFinish},
        {"user/check/memo/add", {"memo", "id"}, false, "", nullptr},
        {"user/check/incentive", {}, true, "checkIncentive", D::API_CheckIncentive},
    };
    return table;
}

}  // namespace

// The span does not own the rows; it refers to the one static table, so callers can keep it
// without copying.
std::span<const ApiEndpoint> ApiCatalogue::All() { return Table(); }

// Returns the row itself, not a copy, or null for a path that is not listed, so callers must check
// the result before using it.
const ApiEndpoint* ApiCatalogue::Find(const std::string& path) {
    // The comparison is exact, including case: "user/storypoint/addStoryPoint" is found,
    // "user/storypoint/addstorypoint" is not. The rows are searched from the top, so if a path
    // were listed twice, the first row would win.
    for (const ApiEndpoint& e : Table())
        if (path == e.path) return &e;
    return nullptr;
}

// An unlisted path simply gives false, with no error. Neither of these two paths is in the
// SpendsOrGrants set, so code that wants to treat both groups alike has to ask both questions.
bool ApiCatalogue::HandsOutAccount(const std::string& path) { return path == "user/register" || path == "transfer/do"; }

// A new endpoint that belongs here needs an entry in this set besides its table row; without one
// the answer is silently false. For example, "event/start" gives true, while
// "event/scenario/start" gives false although it has a row.
bool ApiCatalogue::SpendsOrGrants(const std::string& path) {
    // Static, so the set is built on the first call and reused by later ones.
    static const std::set<std::string, std::less<>> paths = {
        "user/scenario/finish",
        "user/sidestory/finish",
        "user/storypoint/addStoryPoint",
        "user/missionpoint/add",
        "user/stamina/add",
        "user/storypoint/addStoryGauge",
        "event/storypoint/add",
        "event/missionpoint/add",
        "event/start",
        "event/scenario/end",
        "event/end",
        "user/gacha/play",
        "shopitem/buy",
        "user/present/add",
        "user/present/use",
        "user/loginbonus/add",
        "user/minigame/play",
        "user/randomgame/play",
        "user/check/finish",
        "user/check/incentive",
    };
    // A set holds a path at most once, so count is 1 or 0. The match is exact, as in Find.
    return paths.count(path) != 0;
}
