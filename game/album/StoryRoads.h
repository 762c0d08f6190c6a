#pragma once
// The screens on the roads around the story: the mission notice, the route
// choice after name entry, the prologue's end and the character list.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/ChangeSceneAsync.h"

// The notice that a mission has begun, over the mission hub: the points the
// next scenario needs and those the player has. Closing it leaves the hub.
class MissionOccurrence : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> requiredText, currentText;
    engine::Ref<engine::Selectable> okButton;

    void ShowPoints();
    void Close();

protected:
    void Start() override;
    // The hub opens under the notice; the selection stays on the notice.
    void Update() override;

private:
    bool closing_ = false;
};

// The route choice: the character whose story is followed. The first choice
// ends the prologue; a later one opens that character's story hub.
class RouteSelect : public engine::MonoBehaviour {
public:
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    void Choose(int no);
    engine::Routine ChooseRoutine(int no);

protected:
    void Start() override;

private:
    bool choosing_ = false;
};

namespace album {

// Captions of these screens in the player's language.
std::string RoadLabel(const std::string& key);
// "lastName firstName" of character `no`, or the numbered caption.
std::string CharacterName(int no);

void RegisterMissionOccurrenceScene();
void RegisterRouteSelectScene();
void RegisterPrologueEndScene();
void RegisterCharaListScene();
inline void RegisterStoryRoadScenes() {
    RegisterMissionOccurrenceScene();
    RegisterRouteSelectScene();
    RegisterPrologueEndScene();
    RegisterCharaListScene();
}

}  // namespace album
