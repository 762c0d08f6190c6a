#pragma once
// The route choice ("EventRoute"): the joined event's routes by character,
// the selected route's progress in its stage, and the decide button that
// stores the route and opens the event hub.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/MyScroll.h"
#include "game/core/widgets/TabManager.h"
#include "game/events/EventListStrip.h"
#include "game/flow/ChangeSceneAsync.h"

namespace events {

class EventRouteManager : public engine::MonoBehaviour {
public:
    bool isAll = false;
    engine::Ref<engine::Image> banner;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Button> decideButton;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::GameObject> progress;
    std::string eventRouteThumnailObject = kRowTemplate;
    std::string eventRouteHeaderFooterObject = kSpacerTemplate;
    engine::Ref<MyScroll> eventRouteThumnailMyScroll;
    engine::Ref<engine::ScrollRect> eventRouteScrollRect;
    engine::Ref<engine::GameObject> eventRouteContent;
    engine::Ref<TabManager> tabManager;
    int prevMyScrollNum = 0;
    int prevTabNO = -1;
    std::vector<VELQMainSystem::EventStatusScenarioStatus> scenarioStatusList;

    void SetEventRouteList(int charaNo);
    void SetScoreText(int no);
    void DecideRoute();
    void InitCharaTab();
    void InitBanner();

    // "story / count x 100" in whole percent; "0%" without story or (logged) with no count.
    static std::string ProgressText(const VELQMainSystem::EventStatusScenarioStatus& route);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace events
