#pragma once
// The refill panel: gems spent through the game server on the story gauge,
// the story and mission points of the current story or event route, the
// mini-game stamina, or consent to join a played event again. The opener
// writes the statics (type, limits, texts) and activates the pop-up; the
// panel is rebuilt from them and the game state each time it is enabled.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace economy {

class ReplenishManager : public engine::MonoBehaviour {
public:
    enum Type : int {
        Normal = 0,
        Affection = 1,
        Trust = 2,
        Mission = 3,
        EventAffrction = 4,
        EventMission = 5,
        MiniGame = 6,
        Event = 7,
    };

    static constexpr int ADD_AFFECTION = 10;
    static constexpr int ADD_TRUST = 100;
    static inline Type type = Normal;
    static inline std::string strReplenishText, strReplenishText2, strDecideButtonText;
    static inline int limitAffection = 0;
    static inline int limitMission = 0;
    static inline int limitEventAffection = 0;
    static inline int limitEventMission = 0;
    // The event join flow waits while the pop-up is open, then reads this.
    static inline bool isReplenish = false;

    // The screen that opened the panel, told after the server accepted a
    // refill: the type, and for the story gauge false (no effect shown).
    std::function<void(Type)> refilled;
    // The increased-points effect of a point refill; it destroys itself
    // when done. Null shows none.
    std::function<engine::GameObject*()> IncreasedAffection;

    engine::Ref<engine::Text> replenishText, replenishText2;
    engine::Ref<engine::CanvasGroup> replenishCanvasGroup;
    engine::Ref<engine::GameObject> parentObject;
    std::vector<engine::Ref<engine::Button>> replenishButtons;
    std::vector<engine::Ref<engine::Button>> replenishAffectionButtons;
    engine::Ref<engine::Text> decideButtonText;
    // The chooser form: a drop-down of the prompt (value 0) and one option
    // per gem up to the gem count, so option v spends v gems.
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<engine::Text> text_Before, text_After;
    engine::Ref<engine::Button> button_OK;
    int prevCoin = -1;

    // Bound to the panel's buttons.
    void ReplenishStoryGauge(int num);
    void ReplenishAffection(int num);
    void ReplenishMission(int num);
    void ReplenishEventAffection(int num);
    void ReplenishEventMission(int num);
    void ReplenishMiniGameGauge();
    void ReplenishEvent();
    void Close();

    void TextUpdate();
    void OKButtonUpdate();
    void InitButtons();

    // Gems as last told by the server; -1 when unknown.
    static int KnownCoin();
    static bool ShortOfGems(int gems);

protected:
    void OnEnable() override;

private:
    // Hides the panel behind the common YES/NO question; yields YES.
    engine::Routine Confirm(std::string question, int fontSize, float lineSpacing);
    engine::Routine PointRefill(Type kind, int num);
    engine::Routine StoryGaugeRefill(int num);
    engine::Routine MiniGameRefill();
    void InitReplenishButton();
    void InitPointButtons(Type kind);
    void SetShown(bool shown);
    int Chosen() const { return dropdown ? dropdown->value() : 0; }
    void BuildChooser(int coin);
    void Tell(Type kind);
    bool busy_ = false;
};

}  // namespace economy
