// The hub operations that leave the screen: starting the next scenario
// through the route, affection and gauge checks, opening the refill pop-ups,
// and skipping the prologue.
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/album/StoryHubPaths.h"
#include "game/album/StoryManager.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/flow/ServerCall.h"

using engine::PlayerPrefs;

namespace {

// The status entry the prologue skip reads: FirstCommonNext looks under this ID for the scenario
// to finish next.
constexpr const char* kCommonStory = "main_story_common";

// A story read to its end: its status lists nothing next. A story only just
// begun has no status yet; it is a first read, not a re-read.
bool ReadToItsEnd() {
    const auto* status = VELQMainSystem::GetCurrentScenarioStatus();
    return status && status->nextScenarios.empty();
}

// True just for a known balance of exactly zero. With no user status or no coin value yet it
// answers false, and the refill pop-up still opens.
bool OutOfGems() {
    const auto& status = VELQMainSystem::userStatus;
    return status && status->coin && *status->coin == 0;
}

// route1RequiredStoryPoint of the last ending branch of that stage, or 0.
int EndingLimit(int stage) {
    int limit = 0;
    if (const auto* nexts = StoryManager::EndingChoices())
        for (const auto& n : *nexts)
            if (n.stage == stage) limit = n.route1RequiredStoryPoint.value_or(0);
    return limit;
}

engine::WWWForm FinishForm(const std::string& scenarioID) {
    engine::WWWForm form;
    form.AddField("scenarioID", scenarioID);
    form.AddField("route", 1);
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

// Gives an empty string both when the status is unknown and when nothing is listed next; either
// one ends the skip loop.
std::string FirstCommonNext() {
    const auto* status = VELQMainSystem::GetUserStatusScenarioStatus(kCommonStory);
    return status && !status->nextScenarios.empty() ? status->nextScenarios[0].scenarioID : std::string();
}

}  // namespace

void StoryManager::StartNextStory() { StartCoroutine(StartNextStoryCoroutine(1, false)); }

void StoryManager::StartNextStorySelectedRoute(int route) { StartCoroutine(StartNextStoryCoroutine(route, true)); }

// Runs the checks in a fixed order: re-read question, server start of an ending, route choice,
// affection, gauge, then the play scene. Once input is off, the exits that stay on this screen
// switch it back on, while those that load another scene leave it off.
engine::Routine StoryManager::StartNextStoryCoroutine(int route, bool routeSelected) {
    if (ReadToItsEnd()) {
        MyDialog* dialog = MyDialog::Instance();
        if (!dialog) co_return;
        engine::Routine asked = dialog->ShowDialogYESNO(
            SystemTextManager::GetSystemTextAutoLanguageSelect(
                SystemTextManager::systemTextJson.etc.whenRereadingTheStoryFromTheBeginningOnlyAffectionIsReset),
            "", MyDialog::M, 26, 1, 36, 1);
        co_await std::move(asked);
        // Fetched again because frames have passed during the question and the earlier pointer may
        // no longer hold.
        dialog = MyDialog::Instance();
        if (!dialog || !dialog->GetReturnYESNO()) co_return;
    }
    // Switched off after the answer, so declining the question returns with input untouched.
    MyWebRequest::SetInputActive(false);
    // On the ending screen the route argument picks a scenario ID: 2 takes the happy one, any
    // other value the normal one. The server has to accept that start before the checks below go
    // on.
    if (sceneName == StorySelectEnd) {
        const std::string id = route == 2 ? happyScenarioID : normalScenarioID;
        bool ok = co_await flow::Call("user/scenario/start", MyWebRequest::YESNO, flow::Form("scenarioID", id));
        if (!ok) {
            MyWebRequest::SetInputActive(true);
            co_return;
        }
    }
    // A handle to the shared record, not a copy of it: the routeChoice written near the end lands
    // in the record itself.
    const auto start = VELQMainSystem::scenarioStart;
    if (!start || !changeSceneAsync) {
        engine::Log::Error("StoryManager: no started scenario to play");
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // A route picked by the player arrives with routeSelected true and passes this test; without
    // that flag the choice would send the player back to the route screen again.
    if (!routeSelected && !start->route2ScenarioData.empty()) {
        changeSceneAsync->SetReturnScene();
        changeSceneAsync->LoadSceneAsync(hub_paths::kSelectRoute);
        co_return;
    }
    // Needs an explicit 0. A missing requirement does not count as free, so it still leads to the
    // affection screen.
    const bool freeOfAffection = start->route1RequiredStoryPoint && *start->route1RequiredStoryPoint == 0;
    if ((sceneName == Story || sceneName == StoryMission) && !freeOfAffection) {
        changeSceneAsync->SetReturnScene();
        changeSceneAsync->LoadSceneAsync(hub_paths::kMissionAffection);
        co_return;
    }
    // A missing ticket count is taken as 0. With 3 required, a gauge of 2 opens the refill and a
    // gauge of 3 goes on. Input comes back first, as the player stays here with the pop-up.
    if (VELQMainSystem::StoryGaugeGet() < start->requiredTicket.value_or(0)) {
        MyWebRequest::SetInputActive(true);
        PurchaseOrReplenishStoryGauge(route);
        co_return;
    }
    co_await engine::NextFrame{};
    // The ending was already chosen by its scenario ID, so the choice is 1 here whatever route was
    // passed. From screens other than these two, routeChoice keeps its value.
    if (sceneName == StorySelectEnd) start->routeChoice = 1;
    if (sceneName == StorySelectRoute) start->routeChoice = route;
    VELQMainSystem::isSideStoryPlay = false;
    VELQMainSystem::isEventStoryPlay = false;
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
}

void StoryManager::PurchaseOrReplenishStoryGauge(int) {
    if (OutOfGems()) return;
    OpenRefill({RefillRequest::Normal, 0}, ReplenishCanvas_StoryGauge);
}

// The screen decides what kind of refill is offered; a screen not listed in the switch keeps the
// request's default values.
void StoryManager::PurchaseOrReplenish(int route) {
    if (OutOfGems()) return;
    RefillRequest request;
    const auto& start = VELQMainSystem::scenarioStart;
    switch (sceneName) {
        case Story: request.type = RefillRequest::Normal; break;
        case StorySelectRoute:
        case StoryMissionAffection:
            request.type = RefillRequest::Affection;
            if (start)
                request.limitAffection =
                    (route == 2 ? start->route2RequiredStoryPoint : start->route1RequiredStoryPoint).value_or(0);
            break;
        case StorySelectEnd:
            request.type = RefillRequest::Affection;
            // Route 2 reads the limit of stage 100, any other route that of stage 200.
            request.limitAffection = EndingLimit(route == 2 ? 100 : 200);
            break;
        case StoryMission: request.type = RefillRequest::Mission; break;
    }
    OpenRefill(request, ReplenishCanvas);
}

void StoryManager::OpenRefill(RefillRequest request, engine::Ref<engine::GameObject> popup) {
    if (popup) popup->SetActive(true);
    StartCoroutine(RefillCoroutine(request, popup));
}

engine::Routine StoryManager::RefillCoroutine(RefillRequest request, engine::Ref<engine::GameObject> popup) {
    engine::Routine offer = RefillOfferService::Get().Offer(request, popup);
    bool bought = co_await std::move(offer);
    // The pop-up is held by reference and tested again, since it may be gone by the time the offer
    // ends.
    if (popup) popup->SetActive(false);
    if (bought) StatusUpdate(request.type != RefillRequest::Normal);
}

void StoryManager::PrologueSkip() { StartCoroutine(PrologueSkipCoroutine()); }

// Finishes the common scenarios one after another: finish, reload the status, read what is next.
// If the status lists A, then B, then nothing, two finishes are sent and the loop ends on the
// empty ID.
engine::Routine StoryManager::PrologueSkipCoroutine() {
    std::string id = FirstCommonNext();
    std::string previous;
    while (!id.empty()) {
        // A server that lists the scenario just finished again would keep the loop going for ever.
        if (id == previous) {
            engine::Log::Error("StoryManager: the server still lists " + id + " after its finish; the skip stops");
            break;
        }
        co_await flow::Call("user/scenario/finish", MyWebRequest::OK_RETRY, FinishForm(id));
        engine::Log::Info("scenarioID:" + id);
        // The next ID is read from this reloaded status; without the reload the same ID would come
        // back and the loop would stop with the error above.
        co_await flow::Call("user/status", MyWebRequest::OK_RETRY);
        previous = id;
        id = FirstCommonNext();
    }
    VELQMainSystem::selectCharaNumber = 1;
    // Stored as well as set in memory, so both hold the same character number.
    PlayerPrefs::SetInt("velq_select_chara_number", 1);
    PlayerPrefs::Save();
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("SelectCharacter");
}
