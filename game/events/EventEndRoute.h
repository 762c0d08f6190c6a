#pragma once
// The ending choice at a route's branch: the two endings side by side (Pair),
// each gated by its event mission point, or a paged list of one stage's next
// scenarios per tab (List). The chosen scenario starts in the story scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/MyScroll.h"
#include "game/core/widgets/TabManager.h"
#include "game/events/EndingChoice.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/Thumbnail.h"

class EventEndRoute : public engine::MonoBehaviour, public events::EventEndRoute {
public:
    Type type = Type::Pair;
    engine::Ref<engine::Image> banner;
    engine::Ref<ThumnailScript> thumnail;
    engine::Ref<ThumnailScript> thumnail_Normal;  // the normal ending's picture beside the happy one
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Button> decideButton, decideHappyButton, decideNormalButton;
    engine::Ref<engine::Button> gainWithGemsButton, gainWithGems_N_Button, gainWithMiniGameButton;
    engine::Ref<engine::Text> currentEventPointText, needPointText, needPointText_Happy, needPointText_Normal;
    engine::Ref<engine::GameObject> needPoint;
    const engine::Template* thumnailObject = nullptr;
    const engine::Template* headerFooterObject = nullptr;
    engine::Ref<MyScroll> thumnailMyScroll;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> content;
    engine::Ref<TabManager> tabManager;
    engine::Ref<engine::GameObject> POPUP_Replenish;  // the refill pop-up once opened
    int prevMyScrollNum = 0;
    int prevTabNO = -1;
    std::vector<events::NextScenario> nextscenarioList;
    int missionPoint = 0;

    void DecideHappy() { Decide(events::EventEndRoute::StageScenarioID(Next(), kHappyStage)); }
    void DecideNormal() { Decide(events::EventEndRoute::StageScenarioID(Next(), kNormalStage)); }
    void DecideEnd();
    void AddPoint();
    void MiniGame();
    void SetCurrentEventPoint();
    void UpdateButton();
    void SetEventRouteList(int stage);
    void SetScoreText(int no);

protected:
    void Start() override;
    void Update() override;

private:
    static std::vector<events::NextScenario> Next();
    void Decide(std::string scenarioID);
    engine::Routine StartScenario(std::string scenarioID);
    void ShowEnding(int stage, engine::Text* need, engine::Button* decide, engine::Button* gems,
                    engine::Button* miniGame);
    void FillRow(ThumnailScript* row, int stage);
    void ShowPictures();
};
