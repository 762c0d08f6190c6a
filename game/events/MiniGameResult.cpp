/*
 * Shows what a finished mini game earned. Start takes the new points from the game's last reply
 * and the old ones from the story state, chooses a pop-up, fills the texts and stores the new
 * points. The steps keep their order, because later ones read or override what Layout switched.
 * Update turns the cancel key into a press of the back button and waits for the flag that asks for
 * the video bonus. That bonus posts another play and reloads this scene, which then draws itself
 * as a thank-you.
 */
#include "game/events/MiniGameResult.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/ModalLayer.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/PadInput.h"
#include "game/economy/RewardedVideo.h"
#include "game/events/MiniGameGates.h"
#include "game/events/MiniGamePlayForm.h"
#include "game/flow/ChangeSceneAsync.h"

using VMS = VELQMainSystem;

namespace {

constexpr float kRaisedLayerY = 240;

std::string Etc(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

std::string Num(std::optional<int> v) { return v ? std::to_string(*v) : std::string(); }

// Puts the gain into the text's [num]: 130 now and 120 before give "10". If either is unknown the
// number stays blank, so no false gain is shown.
std::string Increase(const std::string& text, std::optional<int> now, std::optional<int> before) {
    const std::string num = now && before ? std::to_string(*now - *before) : std::string();
    return SystemTextManager::TextReplace(text, "[num]", {num});
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
void ShowOf(const engine::Ref<T>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

void Interactable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->set_interactable(on);
}

void RaiseLayer(const engine::Ref<engine::GameObject>& layer) {
    if (layer) layer->transform()->anchoredPosition.y = kRaisedLayerY;
}

// Shows the button and writes its caption into its child "Text".
void OpenGate(const engine::Ref<engine::Button>& b, const std::string& caption) {
    if (!b) return;
    b->gameObject()->SetActive(true);
    if (engine::RectTransform* t = b->gameObject()->transform()->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->text = caption;
}

}  // namespace

void MiniGameResult::Awake() {
    // Passes the addresses of two static flags, which stay valid when the bonus reloads the scene
    // and this object is gone.
    economy::ShowRewardedVideoScript::RegisterPlacement(economy::kPlacementDefault, &showRewordedVideoStart,
                                                        &addBonusPointStart);
}

void MiniGameResult::Start() {
    // Added over the game played, the result becomes the active screen: a
    // change to the game under it (play again after a quiz) would otherwise
    // be taken for a change to the screen already shown, and ignored.
    if (engine::Scene* own = gameObject()->scene()) engine::SceneManager::SetActiveScene(own);
    // Takes the old points before Store replaces them; the other way round the gain would come out
    // as 0.
    const Points p = Read();
    Show(textSpaceObject, true);
    Layout(p);
    TitleAndTexts(p);
    SkipAndTips(p);
    PlayMoreGate();
    PointTexts(p);
    Store(p);
}

void MiniGameResult::Update() {
    // Only while the result is on top, and was the frame before: the cancel that closes a video or a
    // dialog over it is theirs.
    const bool onTop = backButton && engine::ModalLayer::Admits(backButton->gameObject()) &&
                       !economy::ShowRewardedVideoScript::Showing() && !busy_;
    const bool cancel = onTop && onTop_ && input && backButton->IsInteractable() && input->GetCancelButtonDown();
    onTop_ = onTop;
    if (cancel) {
        // Uses the button's own click, so key and button lead to the same place. A bonus flag
        // raised in this frame stays set.
        backButton->onClick.Invoke();
        return;
    }
    if (!addBonusPointStart) return;
    // Cleared before the routine starts, or each frame of the waiting post would start another
    // bonus.
    addBonusPointStart = false;
    StartCoroutine(BonusRoutine());
}

// Each game has its own reply, chosen by type. Without a reply the new points stay empty, and the
// texts show a blank instead of a zero.
MiniGameResult::Points MiniGameResult::Read() const {
    Points p;
    if (type == MiniGameManager::Type_B) {
        if (const auto& r = VMS::randomGamePlay) {
            p.main = r->mainStoryMissionPoint;
            p.event = r->eventStoryMissionPoint;
        }
    } else if (const auto& r = VMS::miniGamePlay) {
        p.main = r->mainStoryMissionPoint;
        p.event = r->eventStoryMissionPoint;
    }
    if (const VMS::ScenarioStatus* status = VMS::GetCurrentScenarioStatus()) p.before = status->currentMissionPoint;
    p.eventBefore = VMS::GetEventCurrentMissionPoint();
    return p;
}

void MiniGameResult::InitGoStory() {
    const std::string caption = Etc(SystemTextManager::systemTextJson.etc.goStory);
    for (const auto* b : {&goStoryButton, &event_GoStoryButton, &event_GoStoryButton_L}) OpenGate(*b, caption);
}

void MiniGameResult::InitGoEvent() {
    const std::string caption = Etc(SystemTextManager::systemTextJson.etc.goEvent);
    for (const auto* b : {&event_GoEventButton, &event_GoEventButton_L}) OpenGate(*b, caption);
}

// The large pop-up needs a joined event, an open story gate, and either an open event gate or no
// next event scenario. If the story gate is open but the event still has scenarios with their
// gates shut, the small one is used. Without an event only the layers are switched, and the
// pop-ups stay as they were built.
void MiniGameResult::Layout(const Points& p) {
    const VMS::ScenarioStatus* status = VMS::GetCurrentScenarioStatus();
    const bool storyGate = status && events::AnyMiniGateOpen(status->nextScenarios, p.main);
    if (storyGate) InitGoStory();
    if (!VMS::GetJoiningEvent()) {
        Show(mainOnlyLayer, true);
        Show(mainAndEventLayer, false);
        Show(mainAndEventLayer_L, false);
        isPOPSizeL = false;
        return;
    }
    Show(mainOnlyLayer, false);
    isPOPSizeL = storyGate;
    const auto* eventNext = VMS::GetEventNextScenarios();
    if (!eventNext) {
        isPOPSizeL = false;
    } else {
        const bool eventGate = events::AnyMiniGateOpen(*eventNext, p.event);
        if (eventGate) InitGoEvent();
        isPOPSizeL = isPOPSizeL && (eventGate || eventNext->empty());
    }
    Show(POPUP_LL, isPOPSizeL);
    Show(mainAndEventLayer_L, isPOPSizeL);
    Show(POPUP_S, !isPOPSizeL);
    Show(mainAndEventLayer, !isPOPSizeL);
}

void MiniGameResult::TitleAndTexts(const Points& p) {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    // After a video only the small pop-up is used. Type_B hides the point layers and shows the
    // thanks with the gain; Type_A greys out the video button, so the bonus can't be asked for
    // again from here.
    if (MiniGameManager::isAdReward) {
        if (type == MiniGameManager::Type_B) {
            Show(textSpaceObject, false);
            ShowOf(adRewardButton, false);
            ShowOf(event_AdRewardButton, false);
            Show(NoteObj_S, false);
            Show(mainOnlyLayer, false);
            Show(mainAndEventLayer, false);
            Show(mainAndEventLayer_L, false);
            Show(adRewardImageObj, true);
            Write(titleText_S, Etc(etc.thankYouForWatching));
            Write(mainText_S, "");
            Write(adRewardText, Increase(Etc(etc.yourScoreIncreased), p.main, p.before));
        } else {
            Show(textSpaceObject, false);
            Show(NoteObj_S, false);
            Interactable(adRewardButton, false);
            Interactable(event_AdRewardButton, false);
            RaiseLayer(mainOnlyLayer);
            RaiseLayer(mainAndEventLayer);
            Write(titleText_S, "");
            Write(mainText_S, "");
        }
        Show(POPUP_LL, false);
        Show(POPUP_S, true);
        return;
    }
    if (type == MiniGameManager::Type_B) Show(textSpaceObject, false);
    const bool small = POPUP_S && POPUP_S->activeSelf();
    Write(small ? titleText_S : titleText, Increase(Etc(etc.yourTrustIncreasedBy), p.main, p.before));
    Write(small ? mainText_S : mainText, Etc(etc.watchIncreaseTrust));
}

void MiniGameResult::SkipAndTips(const Points& p) {
    // Tested first because isSkip may still be set from the run before the video, and the Layout
    // call below would bring back the layers that the thank-you hid.
    if (MiniGameManager::isAdReward) return;
    if (MiniGameManager::isSkip) {
        Show(textSpaceObject, false);
        ShowOf(playMoreButton, false);
        if (type == MiniGameManager::Type_A) {
            RaiseLayer(mainOnlyLayer);
            RaiseLayer(mainAndEventLayer);
        }
        Layout(p);
        return;
    }
    if (type == MiniGameManager::Type_A && tipsText) {
        tipsText->text = VMS::miniGamePlay ? VMS::miniGamePlay->tips : "";
        // Must follow the text, as the preferred height is measured from it.
        tipsText->gameObject()->transform()->sizeDelta.y = tipsText->preferredHeight();
    }
}

void MiniGameResult::PlayMoreGate() {
    if (VMS::miniGameGauge >= 1) return;
    for (const auto* b : {&playMoreButton, &event_PlayMoreButton, &event_PlayMoreButton_L}) Interactable(*b, false);
}

// Fills every layer, shown or not, so it does not depend on Layout. Old 120 and new 130 read "120
// → 130"; a missing reply leaves the right side blank.
void MiniGameResult::PointTexts(const Points& p) {
    const std::string mainLine = Num(p.before) + " → " + Num(p.main);
    const std::string eventLine = std::to_string(p.eventBefore) + " → " + Num(p.event);
    const std::string stamina = std::to_string(VMS::miniGameGauge);
    for (const auto* t : {&pointText, &event_pointText, &event_pointText_L}) Write(*t, mainLine);
    for (const auto* t : {&event_eventPointText, &event_eventPointText_L}) Write(*t, eventLine);
    for (const auto* t : {&staminaText, &event_staminaText, &event_staminaText_L}) Write(*t, stamina);
}

void MiniGameResult::Store(const Points& p) {
    VMS::SetCurrentScenarioStatus_CurrentMissionPoint(p.main);
    // A reply without event points keeps the stored ones after Type_A but sets them to 0 after
    // Type_B.
    if (type == MiniGameManager::Type_B || p.event) VMS::SetEventCurrentMissionPoint(p.event.value_or(0));
}

void MiniGameResult::ShowAds() {
    if (!showRewordedVideoScript) return;
    showRewordedVideoStart = true;
    showRewordedVideoScript->ShowRewardedVideo(std::nullopt);
}

// Posts to the same game with the bonus run count. The flag is set before the load because the new
// scene's Start reads it; lastType is left alone, so that scene reads the same game's reply. A
// failed post leaves the result as it is.
engine::Routine MiniGameResult::BonusRoutine() {
    const char* path = type == MiniGameManager::Type_B ? "user/randomgame/play" : "user/minigame/play";
    engine::Routine post = MyWebRequest::Post(path, MyWebRequest::OK_RETRY, events::MiniGamePlayForm(kBonusSkipCount));
    const bool ok = co_await std::move(post);
    if (ok) {
        MiniGameManager::isAdReward = true;
        engine::SceneManager::LoadSceneAsync(kSceneName);
    }
    MyWebRequest::SetInputActive(true);
}

void MiniGameResult::PlayMore() {
    if (MiniGameManager::isSkip || busy_) return;
    StartCoroutine(PlayMoreRoutine());
}

// While the post waits, busy_ refuses a second press here and the cancel key in Update. Input is
// switched back on here only on failure; on success the scene change follows.
engine::Routine MiniGameResult::PlayMoreRoutine() {
    busy_ = true;
    MyWebRequest::SetInputActive(false);
    engine::Routine post = MyWebRequest::Post("minigame/get", MyWebRequest::YESNO);
    const bool ok = co_await std::move(post);
    busy_ = false;
    if (!ok) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // Otherwise the next result would be drawn as the thank-you for a video.
    MiniGameManager::isAdReward = false;
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("MiniGameMain");
}
