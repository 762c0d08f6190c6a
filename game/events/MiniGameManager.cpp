/*
 * Starts a mini game or skips several at once, and pays for them from the stamina gauge. Each way
 * checks the gauge first, locks input, posts to the server and goes on only if the post succeeds;
 * a failure unlocks input so the player can try again. busy_ keeps a second start or skip out
 * while a post is running. A gauge that is too low leads to the refill panel instead, whose
 * completion is passed back through a flag that Update reads.
 */
#include "game/events/MiniGameManager.h"

#include "engine/core/Log.h"
#include "game/core/DialogHelper.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/TabManager.h"
#include "game/economy/RefillPanel.h"
#include "game/events/MiniGamePlayForm.h"
#include "game/events/MiniGameResult.h"
#include "game/events/MiniGameStamina.h"
#include "game/flow/ChangeSceneAsync.h"

using VMS = VELQMainSystem;

namespace {

// A decrease the gauge refuses would leave the game unpaid; the starts
// check the gauge first, so this only reports a broken rule.
void Spend(int stamina) {
    if (!VMS::MiniGameGaugeDec(stamina))
        engine::Log::Error("MiniGame: the gauge refused a paid decrease of " + std::to_string(stamina));
}

}  // namespace

void MiniGameManager::Awake() {
    isSkip = false;
    isAdReward = false;
}

void MiniGameManager::Start() {
    // A negative tabNo means that no tab is chosen yet; Update unlocks the button once one is.
    if (decideButton && tabManager && tabManager->tabNo < 0) decideButton->set_interactable(false);
    if (NeedMiniGameGaugeText) NeedMiniGameGaugeText->text = "1";
    const auto& etc = SystemTextManager::systemTextJson.etc;
    DialogHelper::ShowTutorialDialog("velq_tutorial_pop_minigame", etc.TutorialMinigame, MyDialog::SS);
    if (VMS::miniGameGauge == 0)
        DialogHelper::ShowTutorialDialog("velq_tutorial_pop_stamina_0", etc.FirstStamina0, MyDialog::SS);
}

void MiniGameManager::Update() {
    if (NowMiniGameGaugeText) NowMiniGameGaugeText->text = std::to_string(VMS::miniGameGauge);
    if (TrustText) {
        const VMS::ScenarioStatus* status = VMS::GetCurrentScenarioStatus();
        // The text is cleared when there is no current scenario or it has no point, so no old
        // value stays on screen.
        TrustText->text = status && status->currentMissionPoint ? std::to_string(*status->currentMissionPoint) : "";
    }
    // The refill callback only sets the flag; the pop-up is hidden here, on the next frame.
    if (isReplenishEnd) {
        if (POPUP_Replenish) POPUP_Replenish->SetActive(false);
        isReplenishEnd = false;
    }
    if (decideButton && tabManager && tabManager->tabNo >= 0) decideButton->set_interactable(true);
}

void MiniGameManager::MiniGameStart(int num) {
    // 0 is the quiz and 1 to 4 are the places; other numbers are ignored.
    if (busy_ || num < 0 || num > 4) return;
    StartCoroutine(StartRoutine(num));
}

engine::Routine MiniGameManager::StartRoutine(int num) {
    // The quiz costs 1 when answered, a place game S: the gauge must hold it now.
    const int cost = num == 0 ? 1 : events::MiniGameStaminaPerGame();
    // Tested before busy_ and the input lock are set, so this early return has nothing to undo.
    if (VMS::MiniGameGaugeGet() < cost) {
        StaminaShortage();
        co_return;
    }
    busy_ = true;
    MyWebRequest::SetInputActive(false);
    bool ok = false;
    if (num > 0) {
        goPlaceNumber = num;
        engine::Routine post =
            MyWebRequest::Post("user/randomgame/play", MyWebRequest::YESNO, events::MiniGamePlayForm());
        ok = co_await std::move(post);
        if (ok) {
            // Paid only after the server has accepted the game, so a failed post costs nothing.
            Spend(cost);
            MiniGameResult::lastType = Type_B;
            if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("MiniGameResult");
        }
    } else {
        engine::Routine post = MyWebRequest::Post("minigame/get", MyWebRequest::YESNO);
        ok = co_await std::move(post);
        // Nothing is spent on this path, because the quiz is paid for when it is answered.
        if (ok && changeSceneAsync) changeSceneAsync->LoadSceneAsync("MiniGameMain");
    }
    busy_ = false;
    // After a success input is left locked, since the screen is about to be replaced.
    if (!ok) MyWebRequest::SetInputActive(true);
}

void MiniGameManager::POPUPShowMiniGameSkip() {
    // One run is the smallest skip, so without stamina for it the pop-up would have no choice to
    // offer.
    if (!events::MiniGameCanPay(1)) {
        MyWebRequest::SetInputActive(true);
        StaminaShortage();
        return;
    }
    // Asks for one flag per button, in button order, so that button i offers i + 1 runs only if
    // the gauge can pay for them.
    const std::vector<bool> payable = events::MiniGameSkipButtons(static_cast<int>(SkipTimesButtons.size()));
    for (size_t i = 0; i < SkipTimesButtons.size(); ++i)
        if (SkipTimesButtons[i]) SkipTimesButtons[i]->set_interactable(payable[i]);
    if (POPUP_Skip) POPUP_Skip->SetActive(true);
}

void MiniGameManager::MiniGameSkip() {
    // Tab 0 means one run and tab 2 means three, so a choice has to exist before anything is
    // started.
    if (busy_ || !tabManager || tabManager->tabNo < 0) return;
    StartCoroutine(SkipRoutine(tabManager->tabNo + 1));
}

engine::Routine MiniGameManager::SkipRoutine(int runs) {
    // The gauge may have been spent since the pop-up opened.
    if (!events::MiniGameCanPay(runs)) {
        if (POPUP_Skip) POPUP_Skip->SetActive(false);
        StaminaShortage();
        co_return;
    }
    busy_ = true;
    MyWebRequest::SetInputActive(false);
    if (POPUP_Skip) POPUP_Skip->SetActive(false);
    // The type selects the server call, while the number of runs travels in the form.
    const char* path = type == Type_B ? "user/randomgame/play" : "user/minigame/play";
    engine::Routine post = MyWebRequest::Post(path, MyWebRequest::YESNO, events::MiniGamePlayForm(runs));
    const bool ok = co_await std::move(post);
    // Released before the result is tested, so that a failed skip can be started again.
    busy_ = false;
    if (!ok) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // All runs are paid for together: at 2 stamina a game, three runs take 6.
    Spend(events::MiniGameStaminaPerGame() * runs);
    isSkip = true;
    MiniGameResult::lastType = type;
    if (POPUP_Skip) POPUP_Skip->SetActive(false);
    // A skip has no place chosen by the player, so one is drawn; both 1 and 4 can come up.
    goPlaceNumber = std::uniform_int_distribution<int>(1, 4)(random);
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("MiniGameResult");
}

void MiniGameManager::StaminaShortage() {
    // When a shortage is not meant to open the refill, the call ends here without any pop-up.
    if (!events::MiniGameShortageOpensRefill()) return;
    engine::Ref<MiniGameManager> self = this;
    economy::RefillHooks hooks;
    // The panel may finish after this screen is gone, so the reference is tested first.
    hooks.refilled = [self](economy::ReplenishManager::Type) {
        if (self) self->ReplenishEnd();
    };
    // Kept so that Update can hide the panel once the refill is done.
    if (economy::ReplenishManager* panel = economy::RefillPanel::Open(economy::ReplenishManager::MiniGame, hooks))
        POPUP_Replenish = panel->gameObject();
}
