/*
 * Runs the server calls a scene change needs before its target loads. RunPrefetch looks the target
 * up in two tables, one of hand-written routines and one of plain call lists, and returns the
 * matching routine or an empty one. The routines share one PrefetchResult and return once its
 * outcome is no longer Load. Replies reach later steps through VELQMainSystem's records, so a call
 * that fills a record must come before the code that reads it.
 */
#include "game/flow/Prefetch.h"

#include <array>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Clock.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/core/EventLimitOver.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ServerCall.h"

namespace flow {

namespace {

// Call lists kept out of the routines' frames.
constexpr std::array<const char*, 5> kCalls2 = {"user/status", "info/get", "banner/get", "user/present/get",
                                                "user/story/get"};
constexpr std::array<const char*, 3> kCalls3 = {"user/storystatus/get", "user/story/get", "character/get"};

using engine::PlayerPrefs;
using engine::Routine;
using Type = MyWebRequest::ErrorDialogType;
using ResultPtr = std::shared_ptr<PrefetchResult>;

// A call of a plain chain: checked ones end the change when they fail.
struct Step {
    const char* path;
    // An unchecked step may fail and the change still loads its target, as with VoiceAlbum, Trade
    // and Tech below.
    bool checked = true;
};

// Chains that are a fixed list of calls without fields.
const std::map<std::string, std::vector<Step>>& PlainChains() {
    static const std::map<std::string, std::vector<Step>> chains = {
        {"Main", {{"user/storystatus/get"}}},
        {"ScenarioAlbum",
         {{"user/story/get"},
          {"user/storystatus/get"},
          {"user/sidestory/get"},
          {"user/mentaltips/get"},
          {"event/get"}}},
        {"VoiceAlbum", {{"user/albumvoice/get", false}}},
        {"ImageAlbum", {{"user/still/get"}}},
        {"Gacha", {{"user/gacha/get"}}},
        {"Trade", {{"shopitem/get", false}}},
        {"Tech", {{"shopitem/get", false}}},
        {"MiniGame", {{"randomgame/get"}}},
        {"StressCheckTop", {{"user/check/incentive"}}},
    };
    return chains;
}

// Needs a scene that is in PlainChains(), because at() throws otherwise; RunPrefetch checks this
// first. The name is read once, before the first await.
Routine Plain(ResultPtr r) {
    for (const Step& step : PlainChains().at(r->scene)) {
        bool ok = co_await Call(step.path, MyWebRequest::YESNO);
        if (!ok && step.checked) {
            r->outcome = PrefetchResult::Failed;
            co_return;
        }
    }
}

// The chain has failed or sends the player home. (Conditions read after the
// await: GCC 12 has been seen to skip a routine awaited inside a condition.)
bool Stopped(const ResultPtr& r) { return r->outcome != PrefetchResult::Load; }

// A checked call: false marks the change as failed.
Routine Checked(ResultPtr r, std::string path, Type type, engine::WWWForm form) {
    // Only a failure is written to the outcome, so a success can't hide an earlier stop. The
    // yielded value lets a caller test the call directly, as MyDateChain does; the others use
    // Stopped.
    bool ok = co_await Call(std::move(path), type, std::move(form));
    if (!ok) r->outcome = PrefetchResult::Failed;
    co_yield ok;
}

Routine MyPage(ResultPtr r) {
    for (const char* path : kCalls2) {
        co_await Checked(r, path, MyWebRequest::YESNO, Form());
        if (Stopped(r)) co_return;
    }
    VELQMainSystem::isStressCheckPromotion = !VELQMainSystem::CheckStressCheckPromo();
    co_await Checked(r, "user/homevoice/get", MyWebRequest::YESNO, Form("localTime", LocalTimeField()));
    if (Stopped(r)) co_return;
    if (VELQMainSystem::GetJoiningEvent()) {
        co_await Checked(r, "event/status", MyWebRequest::YESNO, EventForm());
        if (Stopped(r)) co_return;
        // The home screen opens also when the event has ended.
        co_await EventLimitOver::CheckEventLimitOver();
    }
}

Routine LoginBonus(ResultPtr r) {
    co_await Call("user/loginbonus/get", MyWebRequest::YESNO);
    VELQMainSystem::CheckLoginBonusTime();
    if (!VELQMainSystem::isLoginBonus) co_return;
    engine::WWWForm add = Form();
    // The day comes from the loginBonusGet record, so it is worked out after user/loginbonus/get:
    // a currentDay of 4 sends 5.
    add.AddField("day", NextLoginBonusDay());
    co_await Call("user/loginbonus/add", MyWebRequest::YESNO, add);
    // Read after the add call, whose record names the present that the next call uses.
    const std::string presentID = ClaimedPresentID();
    co_await Checked(r, "user/present/use", MyWebRequest::OK_RETRY, Form("presentID", presentID));
    if (Stopped(r)) co_return;
    co_await Checked(r, "user/status", MyWebRequest::OK_RETRY, Form());
}

// Picks one of three roads by the number of next scenarios: two or more switch the target to
// StorySelectEnd without a call, exactly one is started directly, and none begins the story at its
// first scenario.
Routine StoryChain(ResultPtr r) {
    VELQMainSystem::ScenarioStatus* status = VELQMainSystem::GetCurrentScenarioStatus();
    const size_t nexts = status ? status->nextScenarios.size() : 0;
    if (nexts >= 2) {
        r->scene = "StorySelectEnd";
        co_return;
    }
    engine::WWWForm start;
    if (nexts == 1) {
        start.AddField("scenarioID", status->nextScenarios[0].scenarioID);
    } else {
        // A story not begun yet has no status: the selected character's story is begun.
        const VELQMainSystem::CharacterData* chara =
            VELQMainSystem::GetCharacterData(VELQMainSystem::selectCharaNumber);
        // Copied to a string before the await, so nothing from status or chara is read after the
        // call. The current status wins over the selected character.
        const std::string storyID = status ? status->storyID : chara ? chara->storyID : std::string();
        co_await Checked(r, "user/story/get", MyWebRequest::YESNO, Form());
        if (Stopped(r)) co_return;
        if (const auto& stories = VELQMainSystem::storyGet)
            for (const auto& story : stories->stories)
                if (story.storyID == storyID) start.AddField("scenarioID", story.firstScenarioID);
    }
    start.AddField("lang", Config::GetLanguageCode());
    co_await Checked(r, "user/scenario/start", MyWebRequest::YESNO, start);
    if (Stopped(r)) co_return;
    const auto& started = VELQMainSystem::scenarioStart;
    // The required points are optional: a set value of 0 waives the mission, an unset one doesn't.
    // With a saved flag of 1, a requirement of 3 leads to StoryMission and 0 keeps Story.
    const bool needsNoMission = started && started->route1RequiredMissionPoint &&
                                *started->route1RequiredMissionPoint == 0;
    if (!needsNoMission && started && PlayerPrefs::GetInt(MissionKey(started->scenarioID), 0) == 1)
        r->scene = "StoryMission";
}

// Applies only while velq_prologue is 0. Starting the prologue scenario turns Top into Main; when
// no such scenario is found or its call fails, Top loads as before.
Routine TopChain(ResultPtr r) {
    if (PlayerPrefs::GetInt("velq_prologue", 0) != 0) co_return;
    auto status = VELQMainSystem::userStatus;  // held: the start replaces the record list's owner only
    if (!status) co_return;
    for (const auto& s : status->scenarioStatus) {
        if (s.storyID != "prologue_story_1" || s.nextScenarios.empty()) continue;
        MyWebRequest::SetInputActive(false);
        bool ok = co_await Call("user/scenario/start", MyWebRequest::OK_RETRY,
                                Form("scenarioID", s.nextScenarios[0].scenarioID));
        if (!ok) continue;
        if (VELQMainSystem::scenarioStart) VELQMainSystem::scenarioStart->routeChoice = 1;
        VELQMainSystem::isPrologue = true;
        r->scene = "Main";
    }
}

// When the joined event has ended the player goes home; true then.
Routine EventEnded(ResultPtr r) {
    bool ended = co_await EventLimitOver::CheckEventLimitOver();
    if (ended) r->outcome = PrefetchResult::GoHome;
    co_yield ended;
}

Routine EventChain(ResultPtr r) {
    co_await Checked(r, "event/get", MyWebRequest::YESNO, Form());
    if (Stopped(r)) co_return;
    if (!VELQMainSystem::GetJoiningEvent()) co_return;
    co_await Checked(r, "event/status", MyWebRequest::YESNO, EventForm());
    if (Stopped(r)) co_return;
    co_await EventEnded(r);
}

Routine EventRouteChain(ResultPtr r) {
    co_await Checked(r, "event/status", MyWebRequest::YESNO, EventForm());
    if (Stopped(r)) co_return;
    co_await EventEnded(r);
    if (Stopped(r)) co_return;
    co_await Checked(r, "event/end/get", MyWebRequest::YESNO, EventForm());
}

// An empty saved route ID ends the chain with ToEventRoute before any call. Otherwise the end
// check comes before the reward and scenario calls, so an ended event sends the player home
// without them.
Routine EventMainChain(ResultPtr r) {
    if (PlayerPrefs::GetString("velq_event_route_id", "").empty()) {
        r->outcome = PrefetchResult::ToEventRoute;
        co_return;
    }
    co_await Checked(r, "event/end/get", MyWebRequest::YESNO, EventForm());
    if (Stopped(r)) co_return;
    co_await Checked(r, "event/status", MyWebRequest::YESNO, EventForm());
    if (Stopped(r)) co_return;
    co_await EventEnded(r);
    if (Stopped(r)) co_return;
    co_await Checked(r, "event/reward/status", MyWebRequest::YESNO, EventForm());
    if (Stopped(r)) co_return;
    // Both flags are cleared first because the paths that start a scenario don't set them and
    // would otherwise keep the values of an earlier visit.
    VELQMainSystem::isEventEndRouteClear = false;
    VELQMainSystem::isEventEndRouteSelect = false;
    std::string startID;
    // With a current scenario the number of next ones decides: 1 starts it, 0 sets the clear flag,
    // 2 or more set the select flag. Without a current scenario the route starts at its common
    // first one.
    if (!VELQMainSystem::GetEventCurrentScenarioID().empty()) {
        auto* nexts = VELQMainSystem::GetEventNextScenarios();
        const size_t n = nexts ? nexts->size() : 0;
        if (n == 1) {
            startID = (*nexts)[0].eventScenarioID;
        } else {
            VELQMainSystem::eventScenarioStart.reset();
            VELQMainSystem::isEventEndRouteClear = n == 0;
            VELQMainSystem::isEventEndRouteSelect = n >= 2;
            co_return;
        }
    } else {
        startID = VELQMainSystem::GetEventCurrentCommonFirstScenarioID();
    }
    if (startID.empty()) {
        // No scenario to ask for: the screen opens without a started one rather than an old one.
        engine::Log::Warning("event main: the route names no scenario to start");
        VELQMainSystem::eventScenarioStart.reset();
        co_return;
    }
    co_await Checked(r, "event/scenario/start", MyWebRequest::YESNO,
                     Form("eventID", JoiningEventID(), "scenarioID", startID));
}

const VELQMainSystem::CharacterData* CharacterOfStory(const std::string& characterID) {
    if (const auto& characters = VELQMainSystem::characterGet)
        for (const auto& c : characters->characters)
            if (c.characterID == characterID) return &c;
    return nullptr;
}

// Fills one row per story slot. For a story with a known character it also starts the current
// scenario of each matching status, one call at a time, to get its title.
Routine MyDateChain(ResultPtr r) {
    for (const char* path : kCalls3) {
        co_await Checked(r, path, MyWebRequest::YESNO, Form());
        if (Stopped(r)) co_return;
    }
    auto stories = VELQMainSystem::storyGet;
    auto rows = VELQMainSystem::mydata;
    if (!stories || !rows) co_return;
    // Every story keeps its own slot, also one whose character is unknown.
    for (size_t slot = 0; slot < stories->stories.size(); ++slot) {
        const auto& story = stories->stories[slot];
        auto row = std::make_shared<VELQMainSystem::MyData>();
        row->affection.reset();  // no affection until a status gives one
        if (const auto* chara = CharacterOfStory(story.characterID)) {
            row->charaID = chara->characterID;
            row->storyID = story.storyID;
            auto status = VELQMainSystem::userStatus;
            if (status)
                for (const auto& s : status->scenarioStatus) {
                    if (s.storyID != row->storyID) continue;
                    row->affection = s.currentStoryPoint;
                    row->trust = s.currentMissionPoint;
                    // The points are kept even without a current scenario; only the title needs
                    // the call.
                    if (s.currentScenarioID.empty()) continue;
                    bool ok = co_await Checked(r, "user/scenario/start", MyWebRequest::YESNO,
                                               Form("scenarioID", s.currentScenarioID));
                    // Leaves before the row is stored: a failure at slot 2 keeps the new rows of
                    // slots 0 and 1 and leaves slot 2 and later as they were.
                    if (!ok) co_return;
                    if (VELQMainSystem::scenarioStart) row->scenario = VELQMainSystem::scenarioStart->title;
                }
        }
        // Stories beyond the end of the row list get no row, because the list is not grown here.
        if (slot < rows->size()) (*rows)[slot] = row;
    }
}

Routine NoChain() { co_return; }

using Chain = Routine (*)(ResultPtr);

const std::map<std::string, Chain>& Chains() {
    static const std::map<std::string, Chain> chains = {
        {"MyPage", MyPage},    {"LoginBonus", LoginBonus},      {"Story", StoryChain},         {"Top", TopChain},
        {"Event", EventChain}, {"EventRoute", EventRouteChain}, {"EventMain", EventMainChain}, {"MyDate", MyDateChain},
    };
    return chains;
}

}  // namespace

std::string MissionKey(const std::string& scenarioID) { return scenarioID + "_Mission"; }

std::string LocalTimeField() { return engine::Clock::Now().Format("yyyy-MM-dd HH:mm:ss"); }

bool HasPrefetchChain(const std::string& scene) {
    return Chains().count(scene) != 0 || PlainChains().count(scene) != 0;
}

// The lookup happens once: a chain that replaces the scene, as Top does with Main, doesn't also
// run the new scene's chain. The hand-written table is searched first, and an unknown scene gets a
// routine that ends at once with the outcome unchanged.
Routine RunPrefetch(ResultPtr result) {
    if (auto it = Chains().find(result->scene); it != Chains().end()) return it->second(result);
    if (PlainChains().count(result->scene) != 0) return Plain(result);
    return NoChain();
}

}  // namespace flow
