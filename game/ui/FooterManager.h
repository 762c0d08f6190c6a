#pragma once
// The kept footer: shown on the scenes that have it, with the free-reward
// balloons, the highlight on the home screen's story button and the event
// button, which opens the joined event's pop-up or the event list.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedListener.h"
#include "engine/ui/Text.h"
#include "game/flow/ChangeSceneAsync.h"

class FooterManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<engine::GameObject> footerObj;

    engine::Ref<engine::GameObject> moviereward_ballon, moviereward_ballon_nextTime;
    engine::Ref<engine::Text> moviereward_ballon_nextTimeText;
    engine::Ref<engine::GameObject> storyEffect;
    engine::Ref<engine::GameObject> eventTapPOP;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    // Subscribes to scene loads; once per process.
    void Init();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void CheckFooter(const std::string& scene);
    void UpdateFREE();
    void UpdateStoryEffect();
    // The event button and the confirming button of its pop-up.
    void PushEvent();
    void ChangeEventMain_EventRoute();
    // A navigation button: the scene through the footer's scene change.
    void Open(const std::string& scene);

protected:
    void Update() override;
    void OnDestroy() override { loads_.Stop(); }

private:
    static engine::Routine PushEventRoutine(engine::Ref<FooterManager> self);
    engine::ScopedListener<engine::Scene*, engine::LoadSceneMode> loads_;
};
