#pragma once
// The story hub: where the player sees the selected character's current main
// story and starts its next scenario. Five scenes carry this component;
// `sceneName` says which: the normal hub, the route choice, the ending
// choice, the mission wait and the affection wait. Its start, refill and
// prologue-skip operations are in StoryStart.cpp.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/IRefillOffer.h"
#include "game/core/widgets/Gauges.h"
#include "game/flow/ChangeSceneAsync.h"

class StoryManager : public engine::MonoBehaviour {
public:
    enum SceneName : int {
        Story = 0,
        StorySelectRoute = 1,
        StorySelectEnd = 2,
        StoryMission = 3,
        StoryMissionAffection = 4
    };
    static const char* NameOf(SceneName name);

    // --- set by the scene builder -------------------------------------------
    SceneName sceneName = Story;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<GaugeMaskScript> StoryGauge_GaugeMaskScript;
    engine::Ref<engine::Image> endThumnail;
    engine::Ref<engine::GameObject> text_Story, text_Ending;
    engine::Ref<engine::Text> nextStoryText, trustText, pointText;
    std::vector<engine::Ref<engine::GameObject>> charaGameObjects;
    engine::Ref<engine::Image> commonCharaImage;
    std::vector<std::string> commonCharaImageFileNames;
    engine::Ref<engine::Button> happyRouteButton, normalRouteButton;
    engine::Ref<engine::Button> replenishWithGemsButton, replenishWithGemsButton_NORMAL;
    engine::Ref<engine::Text> requiredValueHappyText, requiredValueNormalText, currentValueText;
    engine::Ref<engine::GameObject> ReplenishCanvas, ReplenishCanvas_StoryGauge;
    std::string IncreasedAffection;  // the affection notice's template

    // --- run time -------------------------------------------------------------
    int prevGauge = -1;
    std::string happyScenarioID, normalScenarioID;
    engine::Ref<engine::GameObject> instantiateIncreasedAffection;
    bool isInitPOP = false, isPOPUPCheck = false;

    // Texts, then the route and refill buttons. The refill calls it after a
    // refill: false after the story gauge, true after points.
    void StatusUpdate(bool checkUserStatus);
    void CheckAttention(bool checkUserStatus);

    // Leaving the screen (StoryStart.cpp).
    void StartNextStory();
    void StartNextStorySelectedRoute(int route);
    void PurchaseOrReplenish(int route);
    void PurchaseOrReplenishStoryGauge(int route);
    void PrologueSkip();

    void InitEndThumnail();
    void InitChara();
    void StoryGaugeUpdate();

    engine::Routine InitPOP();
    engine::Routine POPUPCheck();
    engine::Routine StartNextStoryCoroutine(int route, bool routeSelected);
    engine::Routine PrologueSkipCoroutine();

    // The next scenarios the ending choice reads: the finish reply's when it
    // lists more than one, else the current status's.
    static const std::vector<VELQMainSystem::NextScenarios>* EndingChoices();

protected:
    void Start() override;
    void Update() override;

private:
    // Shows `popup` and runs the refill service in it; redraws after a refill.
    void OpenRefill(RefillRequest request, engine::Ref<engine::GameObject> popup);
    engine::Routine RefillCoroutine(RefillRequest request, engine::Ref<engine::GameObject> popup);
    bool MissionClearDue() const;
    engine::Routine MissionClear();
};

namespace album {
// The scenes of the five hub screens and the mission-clear notice.
void RegisterStoryHubScenes();
}  // namespace album
