#pragma once
// The in-story system menu: a panel that slides in over the story and
// offers the settings screen (a scene over the story, after which the menu
// slides back), the way back to the title or to the replay room, and save
// and load entries that only slide the menu out and in again.
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

class ADVManager;

namespace story {

class SystemMenu : public engine::MonoBehaviour {
public:
    int showendposx = 660, showendposy = 0, showtime = 300;
    int hideendposx = 1300, hideendposy = 0, hidetime = 200;
    std::vector<engine::Ref<engine::GameObject>> pushEffectObj;
    engine::Ref<engine::Button> firstFocus, returnFocus;
    engine::Ref<ADVManager> advmanager;
    engine::Ref<engine::CanvasGroup> canvasgroup;
    engine::Vector2 initpos;
    bool showmovepos = false, hidemovepos = false, moveposend = false;
    int framecount = 0;
    float addposx = 0, addposy = 0;
    float xVelocity = 0, yVelocity = 0, aVelocity = 0;
    bool stop = false, isdestroy = false, showDialog = false, retshow = false;
    bool _configResourcesUnload = false;
    engine::AsyncOp configasync;

    void SystemMenuShow();
    void SystemMenuHide(bool _isdestroy);
    void Save();
    void Load();
    void Config();
    void LoadScene(const std::string& scene);
    void SetFocus(engine::Button* bt) { returnFocus = bt; }

    void InitShow();
    void InitHide();
    void ShowMovePos();
    void HideMovePos();

    // Frames a motion of `ms` lasts, counted at 60 at most.
    static float MotionFrames(int ms);
    // The question of a back dialog for its target and play mode.
    static std::string BackQuestion(const std::string& scene, bool normalPlay, bool stillReplay);
    // Builds the two menu templates (idempotent).
    static void RegisterTemplates();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SlideOutAndIn();
    engine::Routine BackDialog(std::string scene);
    void Step();
};

// Opening from the story controller: the menu template for the play mode
// under the scene object "SystemMenu", slid in, the message window hidden.
void OpenSystemMenu(ADVManager& adv);
// The story screen's menu button: deferred while skipping.
void Button_SystemMenuShow(ADVManager& adv);
// Leaving a story before its end: the results it would report at its end
// are dropped, so that the hub reports nothing as finished.
void DropPendingStoryResults();

}  // namespace story
