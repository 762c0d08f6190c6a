/*
 * Chooses one coroutine, a road, by Stopover::nextScene and runs it on the hub's Pass; a scene
 * without a road needs no extra work and is loaded as it is. The roads report what was just
 * played, fetch data for the next screen and may replace nextScene. Results of the calls are read
 * back from VELQMainSystem's statics, so the order of awaits and reads matters. What the hub
 * itself must know, such as a stop, a new home pass or a held mission notice, travels in the Pass.
 */
#include "game/flow/StopoverRoads.h"

#include <array>
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Analytics.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/EventLimitOver.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/Prefetch.h"
#include "game/flow/ServerCall.h"

namespace flow {

namespace {

// Call lists kept out of the routines' frames.
constexpr std::array<const char*, 5> kCalls4 = {"shopitem/get", "info/get", "banner/get", "user/present/get",
                                                "event/get"};
constexpr std::array<const char*, 4> kCalls5 = {"user/story/get", "user/storystatus/get", "user/sidestory/get",
                                                "user/mentaltips/get"};

using engine::PlayerPrefs;
using engine::Routine;
using PassPtr = std::shared_ptr<Stopover::Pass>;
constexpr auto kRetry = MyWebRequest::OK_RETRY;

// Shared by the main-story and event records, which have the same fields. An unset choice is left
// out of the form, while an unset route is sent as 1.
template <class Post>
engine::WWWForm FinishForm(const Post& post) {
    engine::WWWForm form;
    form.AddField("scenarioID", post.scenarioID);
    if (post.choice) form.AddField("choice", *post.choice);
    form.AddField("route", post.route.value_or(1));
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

// The ID is taken by value so that the coroutine keeps its own copy while it is suspended.
Routine SideStoryFinish(std::string sideStoryID) {
    co_await Call("user/sidestory/finish", kRetry, Form("sideStoryID", sideStoryID));
}

// A digest with no record counts as not unread, so the home road does not try to start it.
bool DigestUnread() {
    const auto* digest = VELQMainSystem::GetSideStoryData(Stopover::kDigestID);
    return digest && !digest->read;
}

Routine TopRoad(PassPtr) {
    if (!VELQMainSystem::isSideStoryPlay) co_return;
    // The finish record is dereferenced without a test, so it must be filled whenever
    // isSideStoryPlay is set on the way to this road.
    co_await SideStoryFinish(VELQMainSystem::sideStoryFinish_Post->sideStoryID);
    co_await Call("user/sidestory/get", kRetry);
    VELQMainSystem::isSideStoryPlay = false;
}

Routine LoginBonusRoad() {
    co_await Call("user/loginbonus/get", kRetry);
    engine::WWWForm add = Form();
    // NextLoginBonusDay is read after the "get" call and ClaimedPresentID after the "add" call;
    // keep each read behind the call before it.
    add.AddField("day", NextLoginBonusDay());
    co_await Call("user/loginbonus/add", kRetry, add);
    // Named first: a temporary made in the awaiting expression is not safe here (GCC 12).
    const std::string presentID = ClaimedPresentID();
    co_await Call("user/present/use", kRetry, Form("presentID", presentID));
    co_await Call("user/status", kRetry);
    Stopover::nextScene = "LoginBonus";
    // The hub clears returnSceneName at the start of a turn, before the road runs, so this entry
    // survives into the login bonus scene.
    ChangeSceneAsync::returnSceneName.push_back("MyPage");
}

// Three cases leave before the full home fetch: the digest has just been finished, no character
// has been selected yet, or the digest is still unread. Past those, the road loads the home data
// and may divert to the login bonus.
Routine HomeRoad(PassPtr) {
    co_await Call("user/story/get", kRetry);
    co_await Call("character/get", kRetry);
    if (VELQMainSystem::isSideStoryPlay) {
        // Kept in a local so that the comparison below uses the ID that was reported, whatever
        // happens to the shared record during the await.
        const std::string played = VELQMainSystem::sideStoryFinish_Post->sideStoryID;
        co_await SideStoryFinish(played);
        VELQMainSystem::isSideStoryPlay = false;
        if (played == Stopover::kDigestID) {
            VELQMainSystem::isPrologue = true;
            PlayerPrefs::SetInt("velq_chara_select_start", 1);
            PlayerPrefs::Save();
            Stopover::nextScene = "SelectCharacter";
            co_return;
        }
    }
    if (PlayerPrefs::GetInt("velq_chara_selected", 0) == 0) {
        Stopover::nextScene = "SelectCharacter";
        co_return;
    }
    co_await Call("user/sidestory/get", kRetry);
    if (DigestUnread()) {
        // The flag stays set after this road. If the next pass is again for "MyPage", the block
        // near the top reports the digest as finished and leads on to character selection.
        VELQMainSystem::isSideStoryPlay = true;
        VELQMainSystem::isPrologue = true;
        co_await Call("user/sidestory/start", kRetry, Form("sideStoryID", Stopover::kDigestID));
        ADVManagerStatics::returnScene = "MyPage";
        Stopover::nextScene = "Main";
        co_return;
    }
    co_await Call("user/storystatus/get", kRetry);
    co_await Call("user/homevoice/get", kRetry, Form("localTime", LocalTimeField()));
    for (const char* path : kCalls4) co_await Call(path, kRetry);
    if (VELQMainSystem::GetJoiningEvent()) {
        co_await Call("event/status", kRetry, EventForm());
        // The answer is not used: an ended event would send the player home, and this road already
        // goes there.
        co_await EventLimitOver::CheckEventLimitOver();
    }
    VELQMainSystem::isStressCheckPromotion = !VELQMainSystem::CheckStressCheckPromo();
    VELQMainSystem::CheckLoginBonusTime();
    if (VELQMainSystem::isLoginBonus || VELQMainSystem::isLoginBonusDebug) co_await LoginBonusRoad();
}

void ReviewRule() {
    const int launches = PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", 0);
    const bool shown = PlayerPrefs::GetInt("velq_review_displayed", 0) != 0;
    // The conditional operator binds more loosely than ||, so the recovery check belongs to the
    // second case only. With 5 launches and no review shown yet, 5 >= 3 sets the flag; with one
    // already shown, 5 is below 20 and ReviewRecoveryCheck alone decides. The flag is never
    // cleared here.
    if (!shown ? launches >= 3 : launches >= 20 || VELQMainSystem::ReviewRecoveryCheck())
        VELQMainSystem::isReviewDisplay = true;
}

// A side story or an event story leaves early with nextScene untouched. For a main scenario the
// finish is reported first, because everything below it works from the finish record: the number
// of follow-on scenarios decides between an ending, a choice and a direct start.
Routine StoryRoad(PassPtr pass) {
    if (VELQMainSystem::isSideStoryPlay) {
        co_await SideStoryFinish(VELQMainSystem::sideStoryFinish_Post->sideStoryID);
        co_return;
    }
    if (VELQMainSystem::isEventStoryPlay) co_return;
    const bool reported = co_await Call("user/scenario/finish", kRetry, ScenarioFinishForm());
    if (!reported) {
        // Refused: the last finish record belongs to another scenario, so
        // the road goes home instead of following it.
        Stopover::nextScene = "MyPage";
        // Without this flag the hub would load "MyPage" directly and skip the fetches of HomeRoad.
        pass->newPassForHome = true;
        co_return;
    }
    auto started = VELQMainSystem::scenarioStart;
    VELQMainSystem::StoryGaugeDec(started && started->requiredTicket ? *started->requiredTicket : 0);
    if (VELQMainSystem::storyGauge == 0) ReviewRule();
    // The stored mark makes this a one-time event: playing stage 1, story 1 again finds the value
    // 1 and sends nothing. It is saved at once so that it also holds after a restart.
    if (started && started->stage == 1 && started->story == 1 &&
        PlayerPrefs::GetInt("velq_adjust_tutorial_end", 0) == 0) {
        engine::AttributionClient::Current().TrackEvent(VELQMainSystem::eventTokenTutorialEnd);
        PlayerPrefs::SetInt("velq_adjust_tutorial_end", 1);
        PlayerPrefs::Save();
    }
    auto finish = VELQMainSystem::scenarioFinish;
    if (finish && finish->tips) VELQMainSystem::isShowMentalTips = true;
    if (finish && !finish->insentiveAvailableChecks.empty()) VELQMainSystem::isShowInsentiveAvailable = true;
    // A missing finish record counts as no follow-on scenario and takes the ending branch.
    const size_t nexts = finish ? finish->nextScenarios.size() : 0;
    if (nexts == 0) {
        if (VELQMainSystem::isPrologue) {
            Stopover::nextScene = "SelectCharacter";
        } else {
            VELQMainSystem::isEndPOPShow = true;
            Stopover::nextScene = "MyPage";
        }
        co_return;
    }
    if (nexts >= 2) {
        Stopover::nextScene = "StorySelectEnd";
        co_return;
    }
    co_await Call("user/scenario/start", kRetry, Form("scenarioID", finish->nextScenarios[0].scenarioID));
    // The copy taken earlier describes the scenario that was just finished, so it is read again
    // after the start call.
    started = VELQMainSystem::scenarioStart;
    // Only a required value of exactly 0 skips the mission. A value of 5, or an unset one, goes on
    // to "StoryMission".
    const bool freeOfMission = started && started->route1RequiredMissionPoint &&
                               *started->route1RequiredMissionPoint == 0;
    if (freeOfMission || !started) co_return;
    Stopover::nextScene = "StoryMission";
    PlayerPrefs::SetInt(MissionKey(started->scenarioID), 1);
    PlayerPrefs::Save();
    pass->missionOccurrence =
        engine::SceneManager::LoadSceneAsync("MissionOccurrence", engine::LoadSceneMode::Additive);
    // If the notice cannot be loaded, missionOccurrence stays empty and the hub loads
    // "StoryMission" as an ordinary replacing scene.
    if (!pass->missionOccurrence) co_return;
    // The notice is loaded but kept from appearing; StopOverFunc releases it just before the
    // target scene.
    pass->missionOccurrence->allowSceneActivation = false;
    while (!pass->missionOccurrence->isDone && pass->missionOccurrence->progress < 0.9f) co_await engine::NextFrame{};
}

// When the joined event has ended, a new pass for home follows; true then.
Routine EventEndedGoHome(PassPtr pass) {
    bool ended = co_await EventLimitOver::CheckEventLimitOver();
    if (ended) {
        Stopover::nextScene = "MyPage";
        pass->newPassForHome = true;
    }
    // Both callers drop this value, since nextScene and the Pass already carry the decision.
    co_yield ended;
}

Routine EventRouteRoad(PassPtr pass) {
    if (VELQMainSystem::isEventStoryPlay) co_await Call("event/scenario/end", kRetry, EventFinishForm());
    bool ok = co_await Call("event/get", MyWebRequest::YESNO);
    if (!ok) {
        // Tells StopOverFunc to end without loading a scene.
        pass->stop = true;
        co_return;
    }
    co_await Call("event/status", kRetry, EventForm());
    co_await EventEndedGoHome(pass);
}

Routine EventHomeRoad(PassPtr pass) {
    if (VELQMainSystem::isEventStoryPlay) co_await Call("event/scenario/end", kRetry, EventFinishForm());
    co_await Call("event/status", kRetry, EventForm());
    co_await Call("event/reward/status", kRetry, EventForm());
    // Both flags are reset first because each branch below sets at most one, and a single
    // follow-on scenario must leave both false.
    VELQMainSystem::isEventEndRouteClear = false;
    VELQMainSystem::isEventEndRouteSelect = false;
    auto* nexts = VELQMainSystem::GetEventNextScenarios();
    const size_t n = nexts ? nexts->size() : 0;
    if (n == 0) {
        VELQMainSystem::isEventEndRouteClear = true;
        co_await Call("user/present/get", kRetry);
        Stopover::nextScene = "EventEndingAfter";
    } else if (n >= 2) {
        VELQMainSystem::isEventEndRouteSelect = true;
        co_await Call("event/end/get", kRetry, EventForm());
        Stopover::nextScene = "EventEndRoute";
    } else {
        // Copied before the await, since nexts points into shared data that the call may change.
        const std::string id = (*nexts)[0].eventScenarioID;
        co_await Call("event/scenario/start", kRetry, Form("eventID", JoiningEventID(), "scenarioID", id));
    }
    // Runs last so that an ended event overrides the choice above: "EventEndRoute", for example,
    // becomes "MyPage" with a new pass.
    co_await EventEndedGoHome(pass);
}

Routine GachaRoad(PassPtr) {
    if (VELQMainSystem::isSideStoryPlay && VELQMainSystem::sideStoryStart)
        co_await SideStoryFinish(VELQMainSystem::sideStoryStart->sideStoryID);
}

Routine AlbumRoad(PassPtr) {
    // The album marks its replayed entry read itself when it opens again.
    if (VELQMainSystem::isSideStoryPlay && VELQMainSystem::sideStoryStart)
        co_await SideStoryFinish(VELQMainSystem::sideStoryStart->sideStoryID);
    for (const char* path : kCalls5) co_await Call(path, kRetry);
}

using Road = Routine (*)(PassPtr);

// Returns null for a scene without a road. The table is built on the first call and kept.
Road RoadOf(const std::string& scene) {
    static const std::map<std::string, Road> roads = {
        {"Top", TopRoad},
        {"MyPage", HomeRoad},
        {"Story", StoryRoad},
        {"EventRoute", EventRouteRoad},
        {"EventMain", EventHomeRoad},
        {"Gacha", GachaRoad},
        {"ScenarioAlbum", AlbumRoad},
    };
    auto it = roads.find(scene);
    return it == roads.end() ? nullptr : it->second;
}

}  // namespace

// The form is built from the record as it stands at the call, and the record must exist because it
// is dereferenced directly.
engine::WWWForm ScenarioFinishForm() { return FinishForm(*VELQMainSystem::scenarioFinish_Post); }
engine::WWWForm EventFinishForm() { return FinishForm(*VELQMainSystem::eventScenarioEnd_Post); }

// The road is looked up once. If it rewrites nextScene, the road of the new scene does not run
// unless the hub makes another pass.
Routine RunHubBranch(PassPtr pass) {
    if (Road road = RoadOf(Stopover::nextScene)) co_await road(pass);
}

}  // namespace flow
