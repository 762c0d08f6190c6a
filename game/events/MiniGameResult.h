#pragma once
// The mini-game result over the game that was played: the trust and event
// mission points before and after, the gates the new points open, play
// again, and a bonus for a rewarded video. The bonus is whatever the
// server grants for it; the screen reloads itself to thank the player and
// shows the increase the server replied with.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/events/MiniGameManager.h"

class ChangeSceneAsync;
class InputFunction;
namespace economy {
class ShowRewardedVideoScript;
}

class MiniGameResult : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "MiniGameResult";
    // The game whose reply the next result reads, written by the screen
    // that posted it (one result scene follows both games).
    static inline MiniGameManager::Type lastType = MiniGameManager::Type_B;
    // The bonus call's run count: the server reads it as "the video bonus".
    static constexpr int kBonusSkipCount = 999;

    static inline bool showRewordedVideoStart = false;
    static inline bool addBonusPointStart = false;

    MiniGameManager::Type type = MiniGameManager::Type_B;
    bool isPOPSizeL = false;
    engine::Ref<engine::GameObject> textSpaceObject;
    engine::Ref<engine::Text> tipsText;
    engine::Ref<engine::GameObject> mainOnlyLayer, mainAndEventLayer, mainAndEventLayer_L;
    engine::Ref<engine::GameObject> POPUP_S, POPUP_LL, NoteObj_S, adRewardImageObj;
    engine::Ref<engine::Text> pointText, staminaText;
    engine::Ref<engine::Text> event_pointText, event_eventPointText, event_staminaText;
    engine::Ref<engine::Text> event_pointText_L, event_eventPointText_L, event_staminaText_L;
    engine::Ref<engine::Text> titleText, titleText_S, mainText, mainText_S, adRewardText;
    engine::Ref<engine::Button> playMoreButton, goStoryButton, adRewardButton;
    engine::Ref<engine::Button> event_PlayMoreButton, event_GoStoryButton, event_GoEventButton, event_AdRewardButton;
    engine::Ref<engine::Button> event_PlayMoreButton_L, event_GoStoryButton_L, event_GoEventButton_L,
        event_AdRewardButton_L;
    engine::Ref<economy::ShowRewardedVideoScript> showRewordedVideoScript;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    // The way back to the game (and its footer home); the cancel key or pad button takes it too.
    engine::Ref<engine::Button> backButton;
    engine::Ref<InputFunction> input;

    void PlayMore();
    void ShowAds();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Points {
        std::optional<int> main, event;  // N_main, N_event
        std::optional<int> before;  // C
        int eventBefore = 0;  // Ev
    };
    Points Read() const;
    void Layout(const Points& p);
    void TitleAndTexts(const Points& p);
    void SkipAndTips(const Points& p);
    void PlayMoreGate();
    void PointTexts(const Points& p);
    void Store(const Points& p);
    void InitGoStory();
    void InitGoEvent();
    engine::Routine BonusRoutine();
    engine::Routine PlayMoreRoutine();
    bool busy_ = false;
    bool onTop_ = false;  // the result was the layer on top the frame before
};
