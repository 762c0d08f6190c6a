#pragma once
// The mini-game start screen: stamina, trust, the quiz, the four places of
// the place game, the skip run and the refill offer on a shortage. The
// server decides every point; the screen posts, spends the local stamina
// gauge and moves on. A start or skip the gauge cannot pay for in full is
// refused before any call, so no game is ever played for free.
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class ChangeSceneAsync;
class TabManager;

class MiniGameManager : public engine::MonoBehaviour {
public:
    enum Type : int { Type_A = 0, Type_B = 1 };  // quiz, place game

    // Hand-over to the picture and result screens; alive for the whole run.
    static inline bool isSkip = false;
    static inline bool isAdReward = false;
    static inline int goPlaceNumber = 1;
    // The skip run's random place; tests seed it.
    static inline std::mt19937 random{std::random_device{}()};

    Type type = Type_B;  // the game a skip run plays
    engine::Ref<engine::GameObject> POPUP_Replenish;
    engine::Ref<engine::Text> NowMiniGameGaugeText, NeedMiniGameGaugeText, TrustText;
    engine::Ref<engine::GameObject> POPUP_Skip;
    std::vector<engine::Ref<engine::Button>> SkipTimesButtons;
    engine::Ref<TabManager> tabManager;
    engine::Ref<engine::Button> decideButton;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    bool isReplenishEnd = false;

    void MiniGameStart() { MiniGameStart(0); }
    // 0 = quiz, 1 to 4 = the place game at that place.
    void MiniGameStart(int num);
    void POPUPShowMiniGameSkip();
    void MiniGameSkip();
    void ReplenishEnd() { isReplenishEnd = true; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine StartRoutine(int num);
    engine::Routine SkipRoutine(int runs);
    void StaminaShortage();
    bool busy_ = false;
};
