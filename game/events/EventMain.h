#pragma once
// The event hub ("EventMain"): the route's character, the event's rewards and
// read results with their times, the event's remaining time, the next step,
// and the NEXT button that starts the route's next scenario (through its
// point gate when it needs points) or opens the ending choice.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/MyScroll.h"
#include "game/events/EventListStrip.h"
#include "game/flow/ChangeSceneAsync.h"

namespace events {

class EventMain : public engine::MonoBehaviour {
public:
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Text> headLineText, limitText, limitTimeText, itemText;
    engine::Ref<engine::Image> banner;
    std::string thumnailObject = kRowTemplate;
    std::string headerFooterObject = kSpacerTemplate;
    engine::Ref<MyScroll> thumnailMyScroll;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> content;
    std::vector<engine::Ref<engine::GameObject>> characterImageObjects;
    engine::Ref<engine::GameObject> missionObj;
    int prevMyScrollNum = 0;
    std::vector<VELQMainSystem::EventStatusRewardResult> rewardResultList;
    std::vector<VELQMainSystem::EventStatusReadResult> readResultList;

    void NextScenarioStart();
    void FAQ();
    void EventData();
    void ALBUM();
    void CreateItemList();
    void SetItemText();
    void InitCharaImage();
    void InitBanner();

    // A reward row's caption: acquired, timed out, or its remaining time.
    static std::string RewardCaption(const VELQMainSystem::EventStatusRewardResult& reward);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine NextScenarioCoroutine();
    // Opens a screen with the hub as its way back.
    void OpenWithReturn(const std::string& scene);
    bool starting_ = false;
};

}  // namespace events
