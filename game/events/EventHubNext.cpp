// The hub's NEXT button: back to the route choice after the ending was shown,
// the fresh event status, the event-over check, then the route's next step:
// its first scenario, the single next one, or the ending choice. A started
// scenario that needs points opens its gate; a free one plays at once.
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/EventLimitOver.h"
#include "game/events/EventMain.h"
#include "game/events/NextScenario.h"
#include "game/flow/ServerCall.h"

namespace events {
namespace {

engine::WWWForm EventIDForm(const std::string& eventID) { return flow::Form("eventID", eventID); }

}  // namespace

engine::Routine EventMain::NextScenarioCoroutine() {
    starting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{starting_};

    if (!changeSceneAsync) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    if (engine::PlayerPrefs::GetInt("velq_event_end_after_flag", 0) == 1) {
        changeSceneAsync->LoadSceneAsync("EventRoute");
        co_return;
    }
    const VELQMainSystem::VELQEvent* joined = VELQMainSystem::GetJoiningEvent();
    const std::string eventID = joined ? joined->eventID : std::string();
    bool ok = co_await flow::Call("event/status", MyWebRequest::YESNO, EventIDForm(eventID));
    if (!ok) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    const bool over = co_await EventLimitOver::CheckEventLimitOver();
    if (over) {
        changeSceneAsync->LoadSceneAsync("MyPage");
        co_return;
    }
    std::string scenarioID;
    const auto* next = VELQMainSystem::GetEventNextScenarios();
    switch (KindOf(next)) {
        case NextKind::EndingBranch:
            co_await flow::Call("event/end/get", MyWebRequest::OK_RETRY, EventIDForm(eventID));
            changeSceneAsync->LoadSceneAsync("EventEndRoute");
            co_return;
        case NextKind::Single: scenarioID = next->front().eventScenarioID; break;
        case NextKind::CommonFirst:
            co_await flow::Call("event/end/get", MyWebRequest::OK_RETRY, EventIDForm(eventID));
            scenarioID = VELQMainSystem::GetEventCurrentCommonFirstScenarioID();
            break;
    }
    if (scenarioID.empty()) {
        engine::Log::Warning("event hub: the route has no scenario to start");
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    VELQMainSystem::eventScenarioStart.reset();
    ok = co_await flow::Call("event/scenario/start", MyWebRequest::YESNO,
                             flow::Form("eventID", eventID, "scenarioID", scenarioID));
    const auto start = VELQMainSystem::eventScenarioStart;
    if (!ok || !start || start->eventScenarioID != scenarioID) {
        // Never gate or play a record that is not the scenario asked for.
        if (ok) engine::Log::Error("event hub: no start record for " + scenarioID);
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    const std::string scene = GateScene(*start);
    if (scene == "Main") {
        VELQMainSystem::isEventStoryPlay = true;
        changeSceneAsync->LoadSceneAsync("Main");
        ADVManagerStatics::returnScene = "EventMain";
        co_return;
    }
    VELQMainSystem::nextScenarioID = start->eventScenarioID;
    changeSceneAsync->LoadSceneAsync(scene);
    changeSceneAsync->SetReturnScene();
}

}  // namespace events
