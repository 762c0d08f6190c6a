// Joining the selected event: the warning while another one is joined, the
// join-again consent through the refill panel, the join on the server, and
// the event's prologue in the story scene.
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/economy/RefillPanel.h"
#include "game/events/EventList.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"

namespace events {
namespace {

using economy::ReplenishManager;
using engine::PlayerPrefs;

// These are the same two strings as kEventRouteKey and kEndAfterFlagKey in EventGate.h, and
// EventHubNext reads the second as a literal. They must stay equal, or a join would leave the old
// event's state behind.
constexpr const char* kRouteKey = "velq_event_route_id";
constexpr const char* kEndAfterKey = "velq_event_end_after_flag";

std::string Text(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

// Writes the join-again question for the panel and opens it.
ReplenishManager* OpenJoinAgain(const VELQMainSystem::VELQEvent& event) {
    // The panel takes its texts and its answer through ReplenishManager's statics, so they are
    // filled in before it is opened. An absent price is shown as 0.
    const auto& etc = SystemTextManager::systemTextJson.etc;
    const auto& status = VELQMainSystem::userStatus;
    ReplenishManager::type = ReplenishManager::Event;
    ReplenishManager::strReplenishText = SystemTextManager::CountReplace(Text(etc.toParticipateTheEventYouWillNeedGems),
                                                                         "[num]", event.needCoin.value_or(0));
    // An unknown gem count leaves the number blank, so that it is not mistaken for 0.
    ReplenishManager::strReplenishText2 = SystemTextManager::TextReplace(
        Text(etc.possessionDiamond), "[num]", {status && status->coin ? std::to_string(*status->coin) : std::string()});
    // Cleared before opening, so that a consent left from an earlier panel is not taken as the
    // answer to this one.
    ReplenishManager::isReplenish = false;
    return economy::RefillPanel::Open(ReplenishManager::Event);
}

}  // namespace

// Runs as question, consent, join, refresh, then prologue. Done clears joining_ in its destructor,
// so each co_return below releases the flag without doing it by hand.
engine::Routine EventManager::JoinEventCoroutine() {
    joining_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{joining_};

    if (VELQMainSystem::GetJoiningEvent()) {
        MyDialog* dialog = MyDialog::Instance();
        if (!dialog) co_return;
        engine::Routine asked =
            dialog->ShowDialogYESNO(Text(SystemTextManager::systemTextJson.etc.WarningWhenExistParticipatingEvent), "",
                                    MyDialog::M, 36, 0.8f, 36, 1);
        co_await std::move(asked);
        // The dialog is fetched again because it may have gone while the question was open. A
        // missing dialog counts as a no.
        dialog = MyDialog::Instance();
        if (!dialog || !dialog->GetReturnYESNO()) co_return;
    }
    const VELQMainSystem::VELQEvent* selected = Selected();
    if (!selected) co_return;
    if (selected->played) {
        // The panel is held by a Ref because it can be destroyed while this waits. The wait ends
        // when it is gone or inactive, and if it never opened, isReplenish is still false and the
        // join stops.
        engine::Ref<ReplenishManager> panel = OpenJoinAgain(*selected);
        while (panel && panel->gameObject()->activeSelf()) co_await engine::NextFrame{};
        if (!ReplenishManager::isReplenish) co_return;
        // The consent is used up here, so it cannot count for another join.
        ReplenishManager::isReplenish = false;
        // Frames have passed since the first lookup, so the selection is looked up again and the
        // old pointer is not trusted.
        selected = Selected();
        if (!selected) co_return;
    }
    // Copied, because the calls below suspend and the event record may be replaced meanwhile.
    const std::string eventID = selected->eventID;
    // Asked before the join: the event that was joined until now.
    const VELQMainSystem::VELQEvent* before = VELQMainSystem::GetJoiningEvent();
    const std::string joinedBefore = before ? before->eventID : std::string();

    // Input stays off during the server calls. The exits that remain on this screen turn it on
    // again, while those that load another scene leave it off.
    MyWebRequest::SetInputActive(false);
    bool ok = co_await flow::Call("event/start", MyWebRequest::YESNO, flow::Form("eventID", eventID));
    const auto start = VELQMainSystem::eventStart;
    // A call that succeeds can still be a refusal: "short coin" means the event was not joined.
    if (!ok || !start || start->accept == "short coin") {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // Deleted only after the server accepted the join, so a refused one keeps the saved state of
    // the event joined so far.
    PlayerPrefs::DeleteKey(kRouteKey);
    PlayerPrefs::DeleteKey(kEndAfterKey);
    PlayerPrefs::Save();
    // Going from event A to event B, this asks for the status of A. On a first join joinedBefore
    // is empty and the call is skipped.
    if (!joinedBefore.empty())
        co_await flow::Call("event/status", MyWebRequest::OK_RETRY, flow::Form("eventID", joinedBefore));
    co_await flow::Call("user/status", MyWebRequest::OK_RETRY);

    const std::string prologue = VELQMainSystem::GetEventPrologueScenarioIDFromEventStart();
    if (prologue.empty()) {
        // Nothing to play first: the route choice comes next through the hub
        // scene, as after a prologue (it fetches the joined event's records).
        engine::Log::Warning("event join: " + eventID + " has no prologue; going to the route choice");
        // No story runs on this path, so the flag must not stay set from an earlier one.
        VELQMainSystem::isEventStoryPlay = false;
        Stopover::nextScene = "EventRoute";
        engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
        co_return;
    }
    // Emptied first, so that a record from an earlier start cannot pass the check after the call.
    VELQMainSystem::eventScenarioStart.reset();
    ok = co_await flow::Call("event/scenario/start", MyWebRequest::OK_RETRY,
                             flow::Form("eventID", eventID, "scenarioID", prologue));
    const auto story = VELQMainSystem::eventScenarioStart;
    if (!ok || !story || story->eventScenarioID != prologue || !changeSceneAsync) {
        // Never play a record that is not this prologue's.
        engine::Log::Error("event join: no start record for the prologue " + prologue);
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    VELQMainSystem::isEventStoryPlay = true;
    changeSceneAsync->LoadSceneAsync("Main");
    // A prologue leads to the route choice, unlike the stories started from the hub, which return
    // to "EventMain".
    ADVManagerStatics::returnScene = "EventRoute";
}

}  // namespace events
