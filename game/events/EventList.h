#pragma once
// The event list ("Event"): the events being held, by character tab, with the
// selected event's join price, progress and time, and the join or go button.
// Joining a played event again asks through the refill panel first.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/MyScroll.h"
#include "game/core/widgets/TabManager.h"
#include "game/events/EventListStrip.h"
#include "game/flow/ChangeSceneAsync.h"

namespace events {

class EventManager : public engine::MonoBehaviour {
public:
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Button> joinButton, joiningButton;
    engine::Ref<engine::Text> needCoinText, progressText, limitText, commingSoonText;
    std::string eventThumnailObject = kRowTemplate;
    std::string eventHeaderFooterObject = kSpacerTemplate;
    engine::Ref<MyScroll> eventThumnailMyScroll;
    engine::Ref<engine::ScrollRect> eventScrollRect;
    engine::Ref<engine::GameObject> eventContent;
    engine::Ref<TabManager> tabManager;
    engine::Ref<engine::ScrollRect> tabScrollRect;
    int prevMyScrollNum = 0;
    std::vector<VELQMainSystem::VELQEvent> eventList;
    bool isZeroAll = true;

    void SetEventList(int charaNo);
    void SetScoreText(int no);
    void ButtonUpdate(int forceNo);
    void JoinEvent();
    void GoEventMain();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine DelaySetScroll(int no);
    engine::Routine JoinEventCoroutine();
    // The row the selector points at, or null.
    const VELQMainSystem::VELQEvent* Selected() const;
    bool firstFrame_ = true;
    bool joining_ = false;
};

}  // namespace events
