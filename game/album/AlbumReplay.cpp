// The story album's replay starts: the server is asked to start the story,
// the album saves where it stood, and the story scene opens with the album
// as its return scene. Two-route stories ask for the route first.
#include "engine/core/Log.h"
#include "game/album/StoryAlbum.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/TabManager.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"

namespace {

// The start routines turn input off before their server call. Paths that stay in the album turn it
// back on, while paths that go on to the story leave it off, so no second tap can start another
// story during the change.
void Input(bool on) { MyWebRequest::SetInputActive(on); }

// An empty second-route text marks a story with a single route, which starts without the popup.
bool HasSecondRoute(const std::string& route2) { return !route2.empty(); }

}  // namespace

// Has to run before LoadStory, while the tabs and the scroll view can still be read. A tab manager
// that is not set is stored as tab 0.
void ScenarioAlbunManager::SaveReturnState() {
    hierarchyList_static = hierarchyList_tmp;
    retTab1No = TAB1 ? TAB1->tabNo : 0;
    retTab2No = TAB2 ? TAB2->tabNo : 0;
    verticalNormalizedPosition_scenarios = ScrollPosition();
}

void ScenarioAlbunManager::LoadStory() {
    ADVManagerStatics::returnScene = "ScenarioAlbum";
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
}

// The scenario is taken by value because the routine suspends at the server call, and a reference
// could outlive the caller's object.
engine::Routine ScenarioAlbunManager::ScenarioStartRoutine(StageScenario scenario) {
    StoreScroll();
    Input(false);
    bool ok =
        co_await flow::Call("user/scenario/start", MyWebRequest::YESNO, flow::Form("scenarioID", scenario.scenarioID));
    if (!ok) {
        Input(true);
        co_return;
    }
    // Read only after the call has succeeded, so the route test looks at this start and not at an
    // earlier one.
    const auto start = VELQMainSystem::scenarioStart;
    if (start && HasSecondRoute(start->route2ScenarioData)) {
        Input(true);
        // The routine ends here with nothing saved or loaded; SelectRouteDecide does those steps
        // once a route is picked.
        ShowPOPUP_SelectRoute();
        co_return;
    }
    // Without a current stage, the one stored earlier is kept.
    if (stage_tmp) stage_static = stage_tmp;
    SaveReturnState();
    LoadStory();
}

engine::Routine ScenarioAlbunManager::SideStoryScenarioStartRoutine(SideStoryData sideStoryData,
                                                                    ButtonPtr scenarioAlbumButton) {
    Input(false);
    bool ok = co_await flow::Call("user/sidestory/start", MyWebRequest::YESNO,
                                  flow::Form("sideStoryID", sideStoryData.sideStoryID));
    if (!ok) {
        Input(true);
        co_return;
    }
    const auto start = VELQMainSystem::sideStoryStart;
    if (start && HasSecondRoute(start->route2ScenarioData)) {
        Input(true);
        ShowPOPUP_SelectRoute();
        co_return;
    }
    stage_static = stage_tmp;
    SaveReturnState();
    // Set only once the story is certain to open, so a refused start or a route question leaves
    // the flag as it was.
    VELQMainSystem::isSideStoryPlay = true;
    scenarioAlbumButton_ret = std::move(scenarioAlbumButton);
    LoadStory();
}

engine::Routine ScenarioAlbunManager::EventStoryScenarioStartRoutine(std::string eventID, std::string scenarioID) {
    Input(false);
    engine::Log::Info("eventID = " + eventID);
    engine::Log::Info("scenarioID = " + scenarioID);
    bool ok = co_await flow::Call("event/scenario/start", MyWebRequest::YESNO,
                                  flow::Form("eventID", eventID, "scenarioID", scenarioID));
    if (!ok) {
        Input(true);
        co_return;
    }
    const auto start = VELQMainSystem::eventScenarioStart;
    if (start && HasSecondRoute(start->route2ScenarioData)) {
        Input(true);
        ShowPOPUP_SelectRoute();
        co_return;
    }
    StoreScroll();
    SaveReturnState();
    VELQMainSystem::isEventStoryPlay = true;
    LoadStory();
    // The way back keeps the back stack once.
    Stopover::isChangeSceneAsyncResetReturnScene = false;
}

// With no start data neither route can be pressed. With readRoute1 true and readRoute2 false, only
// normalRouteButton can.
void ScenarioAlbunManager::ShowPOPUP_SelectRoute() {
    const auto start = VELQMainSystem::scenarioStart;
    if (normalRouteButton) normalRouteButton->set_interactable(start && start->readRoute1);
    if (happyRouteButton) happyRouteButton->set_interactable(start && start->readRoute2);
    if (POPUP_SelectRoute) POPUP_SelectRoute->SetActive(true);
}

// Finishes the start that the popup interrupted, without asking the server again. The choice is
// written into the shared start data before the scene change begins.
void ScenarioAlbunManager::SelectRouteDecide(int route) {
    Input(false);
    if (VELQMainSystem::scenarioStart) VELQMainSystem::scenarioStart->routeChoice = route;
    if (stage_tmp) stage_static = stage_tmp;
    SaveReturnState();
    LoadStory();
}
