/*
 * Turns the text of a good reply into the game's shared records in VELQMainSystem, one decoder per
 * API path. Most decoders only replace their own record through Keep; others go on to update the
 * gems, gauges, names, selection or stored preferences that depend on it. A false result means the
 * reply was not accepted, and the follow-up work is skipped. Replies with the account token take a
 * separate path: they are read into a local value, checked for both account keys, stored in a
 * transaction, and only then copied to memory. Some decoders use records filled by earlier ones,
 * so the order of calls matters, above all stories before characters.
 */
#include "game/core/ReplyDecoders.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/net/WebRequest.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/OutsideText.h"
#include "game/core/VELQMainSystem.h"

using engine::PlayerPrefs;
using VMS = VELQMainSystem;

namespace {

// Decodes into the given shared slot. Callers go on to use the slot only after true, since after
// false it may be null or hold an older record.
template <class T>
bool Keep(std::shared_ptr<T>& slot, const std::string& text, const char* path) {
    return VMS::DecodeReply(slot, text, path);
}

// Replies that carry the account token. The reader's error line gives only
// sizes and offsets, never the text.
template <class T>
std::optional<T> ReadSecret(const std::string& text, const char* path) {
    // The record is handed back by value and not put in a shared slot, so the caller can check the
    // keys before anything else sees them.
    auto out = engine::Json::ParseRecord<T>(text, std::string("reply of ") + path);
    if (!out)
        engine::Log::Error(std::string("reply of ") + path + " could not be read (" + std::to_string(text.size()) +
                           " bytes); nothing was changed");
    return out;
}

// A reply that would leave the device without an account: refused before
// anything stored changes.
bool HasAccountKeys(const std::string& userToken, const std::string& transferCode, const char* path) {
    // Both keys are needed. When both are empty the log names userToken only, because it is tested
    // first.
    if (!userToken.empty() && !transferCode.empty()) return true;
    engine::Log::Error(std::string("reply of ") + path + " has no " +
                       (userToken.empty() ? "userToken" : "transferCode") + "; nothing was changed");
    return false;
}

// Gems arrive with their presence: a reply without a value leaves none.
void SetCoin(std::optional<int> value) {
    // An empty value overwrites the old count, so the gems become unknown and do not stay at a
    // stale number. Before user/status has been read there is no record to update and the value is
    // dropped.
    if (VMS::userStatus) VMS::userStatus->coin = value;
}

// One log line per scalar field of every entry of the named list. Nested
// values are left out: printing them recurses as deep as the reply nests.
void LogEntries(const nlohmann::json& j, const char* list) {
    // A missing list, or one that is not an array, logs nothing and is no error: the record has
    // already been accepted by then.
    auto it = j.find(list);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& entry : *it) {
        if (!entry.is_object()) continue;
        for (const auto& [key, value] : entry.items()) {
            if (value.is_structured()) continue;
            // Strings are taken as they are, because dump would add quotes and escapes; numbers,
            // booleans and null go through dump.
            std::string shown = value.is_string() ? value.get_ref<const std::string&>() : value.dump();
            engine::Log::Info(key + " : " + engine::WebRequest::ShortText(shown));
        }
    }
}

// A list reply kept whole, its entries logged; the text is read once.
template <class T>
bool KeepLogged(std::shared_ptr<T>& slot, const std::string& text, const char* path, const char* list) {
    // The record is built apart from the slot and swapped in only when both the parse and the read
    // succeed. Code still holding the old shared pointer keeps a complete old record.
    auto j = engine::ParseJson(text, std::string("reply of ") + path);
    T record{};
    if (!j || !engine::Json::Read(*j, record)) {
        engine::Log::Error(std::string("reply of ") + path + " could not be read; the previous record is kept");
        return false;
    }
    slot = std::make_shared<T>(std::move(record));
    // Logs from the parsed JSON and not from the record, so fields the record type does not know
    // show up too.
    LogEntries(*j, list);
    return true;
}

// A purchase with gems: the reply carries the gems left, then what was bought.
template <class T, class Then>
bool KeepPurchase(std::shared_ptr<T>& slot, const std::string& text, const char* path, Then then) {
    // The step passed as "then" runs last and only after a good decode, so it can rely on the new
    // record and on the gem count being up to date.
    if (!Keep(slot, text, path)) return false;
    SetCoin(slot->point);
    then(*slot);
    return true;
}

// The take-over empties the store, and these keys are read before and written back after it. A
// timestamp key that is not in this list is lost on a take-over.
constexpr std::array<const char*, 11> kTimestampKeys = {
    "velq_timestamp_ja", "velq_timestamp_de", "velq_timestamp_fr", "velq_timestamp_en",
    "velq_timestamp_pt", "velq_timestamp_es", "velq_timestamp_ru", "velq_timestamp_id",
    "velq_timestamp_ko", "velq_timestamp_ar", "velq_timestamp_it",
};

// The take-over rewrites the whole store in one transaction; its two
// riskiest moments ("deleted": every old key gone, "written": before the
// commit) are logged, so a crash there can be told from the log.
void TakeOverStage(const char* stage) { engine::Log::Info(std::string("take-over: ") + stage); }

}  // namespace

// --- account and content -------------------------------------------------------

bool ReplyDecoders::API_AppVersionGet(const std::string& text) {
    // Works out whether the app must be updated. isUpdate starts false and stays so when the reply
    // has no android entry; an android entry raises it, and a listed version equal to the running
    // one lowers it again.
    if (!Keep(VMS::appVersions, text, "app/version/get")) return false;
    VMS::isUpdate = false;
    for (const auto& v : VMS::appVersions->versions) {
        if (v.platform != "android") continue;
        VMS::isUpdate = true;
        size_t start = 0;
        // Walks the list separated by ";". For "a;bc" the pieces are 0 to 1 and 2 to 4; start then
        // becomes 5, past the size of 4, and the loop ends. The comparison covers the whole piece,
        // so a version that is only a prefix of another does not match.
        while (start <= v.version.size()) {
            size_t end = v.version.find(';', start);
            if (end == std::string::npos) end = v.version.size();
            if (v.version.compare(start, end - start, VMS::appVersion) == 0) VMS::isUpdate = false;
            start = end + 1;
        }
    }
    return true;
}

bool ReplyDecoders::API_Register(const std::string& text) {
    auto reply = ReadSecret<VMS::Register>(text, "user/register");
    // Nothing is written until the reply is both readable and complete, so a bad reply leaves the
    // existing account keys alone.
    if (!reply || !HasAccountKeys(reply->userToken, reply->transferCode, "user/register")) return false;
    // Token, user id, transfer code and device id belong together; the transaction keeps a crash
    // from storing only some of them.
    PlayerPrefs::Transaction tx;
    PlayerPrefs::SetString("velq_user_token", reply->userToken);
    PlayerPrefs::SetInt("velq_user_id", reply->userID);
    PlayerPrefs::SetString("velq_transfer_code", reply->transferCode);
    PlayerPrefs::SetString("velq_device_id", VMS::deviceID);
    tx.Commit();
    PlayerPrefs::Save();
    // The token in memory changes after the commit, so the session does not move to an account the
    // store does not have yet.
    VMS::userToken = reply->userToken;
    return true;
}

namespace {

// Cuts the fields inside the record itself, so the record and every copy taken from it afterwards
// hold the same name.
void BoundName(std::string& first, std::string& last) {
    first = outside_text::BoundedCopy(first, outside_text::kNameBytes, "first name");
    last = outside_text::BoundedCopy(last, outside_text::kNameBytes, "last name");
}

}  // namespace

bool ReplyDecoders::API_UserStatus(const std::string& text) {
    if (!Keep(VMS::userStatus, text, "user/status")) return false;
    // Must come before the copies below, or the story text would get names of unlimited length.
    BoundName(VMS::userStatus->firstName, VMS::userStatus->lastName);
    ADVManagerStatics::playername = VMS::userStatus->firstName;
    ADVManagerStatics::playerlastnames = VMS::userStatus->lastName;
    return true;
}

bool ReplyDecoders::API_NameSave(const std::string& text) {
    if (!Keep(VMS::nameSave, text, "user/name/save")) return false;
    BoundName(VMS::nameSave->firstName, VMS::nameSave->lastName);
    ADVManagerStatics::playername = VMS::nameSave->firstName;
    ADVManagerStatics::playerlastnames = VMS::nameSave->lastName;
    // The status record may not have been read yet. When it is there it gets the new name as well,
    // so screens that read either record agree.
    if (VMS::userStatus) {
        VMS::userStatus->firstName = VMS::nameSave->firstName;
        VMS::userStatus->lastName = VMS::nameSave->lastName;
    }
    return true;
}

bool ReplyDecoders::API_TransferDo(const std::string& text) {
    // Moves an existing account onto this device: the reply is checked first, the values to keep
    // are read, the store is emptied and refilled in one transaction, and memory follows last.
    // Reading the kept values after DeleteAll would give only the defaults.
    auto reply = ReadSecret<VMS::TransferDo>(text, "transfer/do");
    if (!reply || !HasAccountKeys(reply->userToken, reply->transferCode, "transfer/do")) return false;

    // What survives the move to this device.
    const int language = PlayerPrefs::GetInt("velq_language_type", 2);
    const int firstStartup = PlayerPrefs::GetInt("velq_first_startup", 0);
    const int firstPrivacy = PlayerPrefs::GetInt("velq_first_privacy_policy", 0);
    std::array<std::string, kTimestampKeys.size()> timestamps;
    // A key that was not stored reads as an empty string and is written back as one, so after a
    // take-over all the timestamp keys exist.
    for (size_t i = 0; i < kTimestampKeys.size(); ++i) timestamps[i] = PlayerPrefs::GetString(kTimestampKeys[i], "");

    // One transaction: a crash anywhere in here leaves the old store whole.
    PlayerPrefs::Transaction tx;
    PlayerPrefs::DeleteAll();
    TakeOverStage("deleted");
    PlayerPrefs::SetString("velq_user_token", reply->userToken);
    PlayerPrefs::SetString("velq_transfer_code", reply->transferCode);
    // The id is optional in this reply. Without it the store has no "velq_user_id" at all, since
    // DeleteAll removed the old one.
    if (reply->userID) PlayerPrefs::SetInt("velq_user_id", *reply->userID);
    // Both gauges start full on the new device. The same maxima are set in memory after the
    // commit, so the running game and the store agree.
    PlayerPrefs::SetInt("velq_story_gauge", VMS::storyGaugeMax);
    PlayerPrefs::SetInt("velq_minigame_gauge", VMS::miniGameGaugeMax);
    PlayerPrefs::SetInt("velq_language_type", language);
    PlayerPrefs::SetInt("velq_first_startup", firstStartup);
    PlayerPrefs::SetInt("velq_first_privacy_policy", firstPrivacy);
    for (size_t i = 0; i < kTimestampKeys.size(); ++i) PlayerPrefs::SetString(kTimestampKeys[i], timestamps[i]);
    PlayerPrefs::SetInt("velq_chara_selected", 1);
    PlayerPrefs::SetInt("velq_force_cache_clear_107", 1);
    TakeOverStage("written");
    tx.Commit();
    PlayerPrefs::Save();

    VMS::userToken = reply->userToken;
    // Assigned even when the reply has no id: the old id belongs to the account that was just
    // replaced.
    if (VMS::userStatus) VMS::userStatus->userID = reply->userID;
    VMS::storyGauge = VMS::storyGaugeMax;
    VMS::miniGameGauge = VMS::miniGameGaugeMax;
    return true;
}

// Restores the selected character and story from the server's main status. A reply without one is
// good and leaves the present selection untouched.
bool ReplyDecoders::API_StatusCurrentGet(const std::string& text) {
    if (!Keep(VMS::statusCurrentGet, text, "user/status/current/get")) return false;
    if (!VMS::statusCurrentGet->mainStatus) return true;
    const std::string storyID = VMS::statusCurrentGet->mainStatus->storyID;
    VMS::Story* story = VMS::GetStoryStatus(storyID);
    if (story && VMS::characterGet) {
        const auto& characters = VMS::characterGet->characters;
        // Selection numbers start at 1, so the entry at index 0 is passed over. A match at index 3
        // stores 3 as the selected character.
        for (size_t i = 1; i < characters.size(); ++i) {
            if (characters[i].characterID != story->characterID) continue;
            VMS::selectCharaNumber = static_cast<int>(i);
            PlayerPrefs::SetInt("velq_select_chara_number", VMS::selectCharaNumber);
            PlayerPrefs::Save();
            VMS::SetSelectStoryID(storyID);
            return true;
        }
    }
    // Reached when the story is unknown, the characters have not been read, or none of them owns
    // the story. The selection falls back to character 1, which is saved too, so the next start
    // does not bring back the old number.
    PlayerPrefs::SetInt("velq_select_chara_number", 1);
    PlayerPrefs::Save();
    VMS::selectCharaNumber = 1;
    if (VMS::CharacterData* first = VMS::GetCharacterData(1); first && !first->storyId1st().empty())
        VMS::selectStoryID = first->storyId1st();
    return true;
}

bool ReplyDecoders::API_TimeGet(const std::string& text) { return Keep(VMS::timeGet, text, "time/get"); }
bool ReplyDecoders::API_AssetGet(const std::string& text) { return Keep(VMS::assetGet, text, "asset/get"); }

// --- stories ------------------------------------------------------------------

bool ReplyDecoders::API_StoryGet(const std::string& text) { return Keep(VMS::storyGet, text, "user/story/get"); }

// Rebuilds the link between characters and stories, which the reply itself does not carry. The
// stories must have been read before; without them the characters get empty story lists and only a
// warning is logged.
bool ReplyDecoders::API_CharacterGet(const std::string& text) {
    if (!Keep(VMS::characterGet, text, "character/get")) return false;
    if (!VMS::storyGet) engine::Log::Warning("character/get before user/story/get: the characters have no stories yet");
    const size_t stories = VMS::storyGet ? VMS::storyGet->stories.size() : 0;
    // Makes one empty pointer per story and drops the old entries. Readers must expect null until
    // an entry is filled.
    VMS::mydata = std::make_shared<std::vector<std::shared_ptr<VMS::MyData>>>(stories);
    for (auto& chara : VMS::characterGet->characters) {
        // The list is cleared before the matching stories are added in the server's order, so
        // storyId1st is the first match in that order.
        chara.ResetStoryIds();
        if (VMS::storyGet)
            for (const auto& story : VMS::storyGet->stories)
                if (story.characterID == chara.characterID) chara.AddStoryId(story.storyID);
        chara.storyID = chara.storyId1st();
    }
    // 0 stands for no selection yet, and the first character takes its place.
    if (VMS::selectCharaNumber == 0) VMS::selectCharaNumber = 1;
    VMS::CharacterData* selected = VMS::GetCharacterData(VMS::selectCharaNumber);
    if (!selected) return true;
    // A story chosen earlier is kept when it belongs to the selected character. Otherwise the
    // selection moves to that character's first story, so character and story cannot disagree.
    if (!VMS::selectStoryID.empty() && selected->ContainStoryId(VMS::selectStoryID))
        selected->storyID = VMS::selectStoryID;
    else
        VMS::SetSelectStoryID(selected->storyID);
    return true;
}

bool ReplyDecoders::API_StoryStatus(const std::string& text) {
    return Keep(VMS::storyStatus, text, "user/storystatus/get");
}
bool ReplyDecoders::API_ScenarioStart(const std::string& text) {
    return Keep(VMS::scenarioStart, text, "user/scenario/start");
}

// Compares the story points before and after a finished scenario to decide whether the affection
// popup is shown. It only raises isShowAffectionPOP and never lowers it.
bool ReplyDecoders::API_ScenarioFinish(const std::string& text) {
    // The selected character's progress as it was before this reply.
    std::optional<VMS::ScenarioStatus> before;
    // Copied by value before Keep runs, because the comparison needs the old points and the
    // pointer leads to shared state.
    if (VMS::ScenarioStatus* s = VMS::GetCurrentScenarioStatus()) before = *s;
    if (!Keep(VMS::scenarioFinish, text, "user/scenario/finish")) return false;
    const std::optional<int> now = VMS::scenarioFinish->currentStoryPoint;
    // With either value missing there is nothing to compare: the reply still counts as good, and
    // the affection fields keep what they had.
    if (!before || !before->currentStoryPoint || !now) return true;
    VMS::beforeAffection = *before->currentStoryPoint;
    VMS::nowAffection = *now;
    // While scenarios remain, a change is enough: 40 before and 55 now shows the popup from 40 to
    // 55, and 40 to 40 shows none. With no next scenario the count starts from 0, so 55 now is
    // shown as 0 to 55.
    if (!before->nextScenarios.empty()) {
        if (VMS::beforeAffection != VMS::nowAffection) VMS::isShowAffectionPOP = true;
    } else {
        VMS::beforeAffection = 0;
        if (VMS::nowAffection > 0) VMS::isShowAffectionPOP = true;
    }
    return true;
}

bool ReplyDecoders::API_StageGet(const std::string& text) { return Keep(VMS::stageGet, text, "user/stage/get"); }
bool ReplyDecoders::API_SideStoryGet(const std::string& text) {
    return Keep(VMS::sideStoryGet, text, "user/sidestory/get");
}
bool ReplyDecoders::API_SideStoryStart(const std::string& text) {
    return Keep(VMS::sideStoryStart, text, "user/sidestory/start");
}

bool ReplyDecoders::API_StillGet(const std::string& text) {
    // The last argument names the list inside the reply whose entries are logged; it has no effect
    // on what is stored.
    return KeepLogged(VMS::stillGet, text, "user/still/get", "stills");
}

bool ReplyDecoders::API_AlbumVoiceGet(const std::string& text) {
    return Keep(VMS::albumVoiceGet, text, "user/albumvoice/get");
}
bool ReplyDecoders::API_HomeVoiceGet(const std::string& text) {
    return Keep(VMS::homeVoiceGet, text, "user/homevoice/get");
}
bool ReplyDecoders::API_MentalTipsGet(const std::string& text) {
    return Keep(VMS::mentalTipsGet, text, "user/mentaltips/get");
}

// --- points and gauges bought with gems -------------------------------------------

bool ReplyDecoders::API_AddStoryPoint(const std::string& text) {
    // The reply holds the resulting points, not the amount bought, so the value is set and not
    // added.
    return KeepPurchase(VMS::addStoryPoint, text, "user/storypoint/addStoryPoint",
                        [](const auto& r) { VMS::SetCurrentScenarioStatus_CurrentStoryPoint(r.currentStoryPoint); });
}

bool ReplyDecoders::API_MissionPointAdd(const std::string& text) {
    return KeepPurchase(VMS::missionPointAdd, text, "user/missionpoint/add", [](const auto& r) {
        VMS::SetCurrentScenarioStatus_CurrentMissionPoint(r.currentMissionPoint);
    });
}

bool ReplyDecoders::API_AddStoryGauge(const std::string& text) {
    return KeepPurchase(VMS::addStoryGauge, text, "user/storypoint/addStoryGauge", [](const auto& r) {
        // Here the reply gives an increase, so it is added to the gauge. Without one the gauge
        // stays as it is, while the gem count has already been updated.
        if (r.addGauge) VMS::StoryGaugeAdd(*r.addGauge);
    });
}

// Fills the mini-game gauge to its maximum whatever amount the reply names; only the gems left are
// taken from it.
bool ReplyDecoders::API_StaminaAdd(const std::string& text) {
    return KeepPurchase(VMS::staminaAdd, text, "user/stamina/add",
                        [](const auto&) { VMS::MiniGameGaugeSet(VMS::miniGameGaugeMax); });
}

// Event points are kept apart from those of the main story. A reply without a value leaves the old
// event points in place, though the purchase itself is accepted.
bool ReplyDecoders::API_EventStoryPointAdd(const std::string& text) {
    return KeepPurchase(VMS::eventStoryPointAdd, text, "event/storypoint/add", [](const auto& r) {
        if (auto v = r.currentStoryPoint) VMS::SetEventCurrentStoryPoint(*v);
    });
}

bool ReplyDecoders::API_EventMissionPointAdd(const std::string& text) {
    return KeepPurchase(VMS::eventMissionPointAdd, text, "event/missionpoint/add", [](const auto& r) {
        if (auto v = r.currentMissionPoint) VMS::SetEventCurrentMissionPoint(*v);
    });
}

// --- events ---------------------------------------------------------------------

bool ReplyDecoders::API_EventGet(const std::string& text) { return Keep(VMS::eventGet, text, "event/get"); }
bool ReplyDecoders::API_EventStart(const std::string& text) { return Keep(VMS::eventStart, text, "event/start"); }
bool ReplyDecoders::API_EventStatus(const std::string& text) { return Keep(VMS::eventStatus, text, "event/status"); }
bool ReplyDecoders::API_EventScenarioStart(const std::string& text) {
    return Keep(VMS::eventScenarioStart, text, "event/scenario/start");
}
bool ReplyDecoders::API_EventScenarioEnd(const std::string& text) {
    return Keep(VMS::eventScenarioEnd, text, "event/scenario/end");
}
bool ReplyDecoders::API_EventEnd(const std::string& text) { return Keep(VMS::eventEnd, text, "event/end"); }
bool ReplyDecoders::API_EventEndGet(const std::string& text) { return Keep(VMS::eventEndGet, text, "event/end/get"); }
bool ReplyDecoders::API_EventRewardStatus(const std::string& text) {
    return Keep(VMS::eventRewardStatus, text, "event/reward/status");
}
bool ReplyDecoders::API_EventReadGet(const std::string& text) {
    return Keep(VMS::eventReadGet, text, "event/read/get");
}

// --- gacha, trade, presents, login bonus, notices -----------------------------------

bool ReplyDecoders::API_GachaGet(const std::string& text) { return Keep(VMS::gachaGet, text, "user/gacha/get"); }
bool ReplyDecoders::API_GachaDetail(const std::string& text) {
    return Keep(VMS::gachaDetail, text, "user/gacha/detail");
}

// Does not go through KeepPurchase, because the gems left arrive as afterPaidPoint and not as
// point.
bool ReplyDecoders::API_GachaPlay(const std::string& text) {
    if (!Keep(VMS::gachaPlay, text, "user/gacha/play")) return false;
    SetCoin(VMS::gachaPlay->afterPaidPoint);
    return true;
}

bool ReplyDecoders::API_ShopItemGet(const std::string& text) { return Keep(VMS::shopItemGet, text, "shopitem/get"); }

// The reply gives the price and not the balance, so the points left are worked out here: 500 held
// and a price of 120 leave 380.
bool ReplyDecoders::API_ShopItemBuy(const std::string& text) {
    if (!Keep(VMS::shopItemBuy, text, "shopitem/buy")) return false;
    if (VMS::userStatus) {
        auto& point = VMS::userStatus->point;
        const auto& price = VMS::shopItemBuy->pointPrice;
        // If the balance or the price is unknown the result is unknown as well, which is kept as
        // no value and not as 0.
        point = point && price ? std::optional<int>(*point - *price) : std::nullopt;
    }
    return true;
}

bool ReplyDecoders::API_PresentGet(const std::string& text) { return Keep(VMS::presentGet, text, "user/present/get"); }
bool ReplyDecoders::API_PresentAdd(const std::string& text) { return Keep(VMS::presentAdd, text, "user/present/add"); }
bool ReplyDecoders::API_PresentUse(const std::string& text) { return Keep(VMS::presentUse, text, "user/present/use"); }
bool ReplyDecoders::API_LoginBonusGet(const std::string& text) {
    return Keep(VMS::loginBonusGet, text, "user/loginbonus/get");
}

// After the bonus is granted, the day in the earlier loginbonus/get record is moved on too, so a
// screen reading that record shows the new day without another request.
bool ReplyDecoders::API_LoginBonusAdd(const std::string& text) {
    if (!Keep(VMS::loginBonusAdd, text, "user/loginbonus/add")) return false;
    if (VMS::loginBonusGet) VMS::loginBonusGet->currentDay = VMS::loginBonusAdd->currentDay;
    VMS::SaveLoginBonusTime();
    // Each granted bonus resets the stored ad-reward value to 0, and Save follows at once.
    PlayerPrefs::SetInt("velq_loginbonus_ad_reward", 0);
    PlayerPrefs::Save();
    return true;
}

bool ReplyDecoders::API_InfoGet(const std::string& text) { return KeepLogged(VMS::infoGet, text, "info/get", "info"); }

// Reads the list under "limitInfo", spelled differently from the "info" list of the decoder above;
// a wrong name here would only silence the log.
bool ReplyDecoders::API_LimitInfoGet(const std::string& text) {
    return KeepLogged(VMS::limitInfoGet, text, "limitinfo/get", "limitInfo");
}

bool ReplyDecoders::API_BannerGet(const std::string& text) { return Keep(VMS::bannerGet, text, "banner/get"); }

// --- mini games and stress check --------------------------------------------------

bool ReplyDecoders::API_MiniGameGet(const std::string& text) { return Keep(VMS::miniGameGet, text, "minigame/get"); }
bool ReplyDecoders::API_MiniGamePlay(const std::string& text) {
    return Keep(VMS::miniGamePlay, text, "user/minigame/play");
}
bool ReplyDecoders::API_RandomGameGet(const std::string& text) {
    return Keep(VMS::randomGameGet, text, "randomgame/get");
}
bool ReplyDecoders::API_RandomGamePlay(const std::string& text) {
    return Keep(VMS::randomGamePlay, text, "user/randomgame/play");
}
bool ReplyDecoders::API_CheckGet(const std::string& text) { return Keep(VMS::checkGet, text, "user/check/get"); }
bool ReplyDecoders::API_CheckStart(const std::string& text) { return Keep(VMS::checkStart, text, "user/check/start"); }
bool ReplyDecoders::API_CheckFinish(const std::string& text) {
    return Keep(VMS::checkFinish, text, "user/check/finish");
}
bool ReplyDecoders::API_CheckIncentive(const std::string& text) {
    return Keep(VMS::checkIncentive, text, "user/check/incentive");
}
