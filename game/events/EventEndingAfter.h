#pragma once
// After a route's ending: which stage was cleared, what it brought (the
// clear present, the special presents, the stories now readable again) and
// the way to the present box or to the album's event tab.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/MyScroll.h"
#include "game/flow/ChangeSceneAsync.h"

class EventRewardItemScript;

class EventEndingAfter : public engine::MonoBehaviour {
public:
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    const engine::Template* thumnailObject = nullptr;
    const engine::Template* headerFooterObject = nullptr;
    engine::Ref<MyScroll> thumnailMyScroll;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Image> banner;
    engine::Ref<engine::GameObject> itemSpace;
    engine::Ref<engine::Text> clearText, clearText2;
    engine::Ref<engine::Button> presentBoxButton, scenarioCheckButton;

    void ChangeSceneScenarioAlbum();

protected:
    void Start() override;

private:
    void BuildRows();
    void PresentRow(const std::string& id);
    void ReadStoryRows();
    void WriteClearLine();
    EventRewardItemScript* NewRow();
};
