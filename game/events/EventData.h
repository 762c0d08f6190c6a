#pragma once
// The event data screen: every route of the joined event with its progress,
// the current route's title and mission point, gems for mission points, the
// album's event tab, and the end of the event.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/MyScroll.h"
#include "game/flow/ChangeSceneAsync.h"

class EventData : public engine::MonoBehaviour {
public:
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Text> routeText, pointText, eventEndText, progressText;
    const engine::Template* eventRouteThumnailObject = nullptr;
    const engine::Template* eventRouteHeaderFooterObject = nullptr;
    engine::Ref<MyScroll> eventRouteThumnailMyScroll;
    engine::Ref<engine::ScrollRect> eventRouteScrollRect;
    engine::Ref<engine::GameObject> eventRouteContent;
    int prevMyScrollNum = 0;
    engine::Ref<engine::GameObject> POPUP_Replenish;  // the refill pop-up once opened
    std::vector<VELQMainSystem::EventStatusScenarioStatus> scenarioStatusList;

    void TextUpdate();
    void SetScoreText();
    void EventEnd();
    void AddPoint();
    void GoScenarioAlbum();
    void SetEventRouteList();

    // "n%" of a route's progress: the integer part of story / count x 100.
    static std::string ProgressText(const VELQMainSystem::EventStatusScenarioStatus& route);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine EndEvent();
    int SelectedRow() const;
};
