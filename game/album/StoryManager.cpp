/*
 * Fills the five story hub screens from the state held in VELQMainSystem and runs their pop-ups.
 * Start draws texts and buttons through StatusUpdate, which ends in CheckAttention, then sets the
 * pictures and starts InitPOP, which later starts POPUPCheck. The flags isInitPOP and isPOPUPCheck
 * and the reference to the affection notice keep Update from opening the mission-clear notice
 * while those are busy. Pop-up requests arrive as flags in VELQMainSystem and are cleared as they
 * are served, while PlayerPrefs remembers the prologue pop-up and each mission's state across
 * runs.
 */
#include "game/album/StoryManager.h"
#include "game/core/widgets/PictureSlot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "game/album/StoryHubPaths.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/DialogHelper.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/screens/LabelFile.h"
#include "game/flow/Prefetch.h"

using engine::PlayerPrefs;
using engine::SceneManager;

namespace {

using Status = VELQMainSystem::ScenarioStatus;
using Nexts = std::vector<VELQMainSystem::NextScenarios>;

constexpr const char* kReviewPopup = "Prefab/Canvas/POPUP_SS_Type_CLOSE_Canvas_ReView";
constexpr const char* kProloguePop = "velq_prologue_pop1";

// Names the engine's active scene, which can differ from this component's sceneName while another
// scene is loaded on top.
std::string ActiveName() {
    engine::Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}

// Both values present and the current one at least the required one.
bool Reached(std::optional<int> current, std::optional<int> required) {
    // A missing value counts as not reached, so the refill button shows instead of the route.
    // Equality is enough: 30 points against 30 required passes, 29 does not.
    return current && required && *current >= *required;
}

// Without a value the label keeps the text it already has; it is not blanked.
void Put(const engine::Ref<engine::Text>& text, std::optional<int> value) {
    if (text && value) text->text = std::to_string(*value);
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Of a route button and its refill button exactly one is shown.
void ShowOneOf(const engine::Ref<engine::Button>& route, const engine::Ref<engine::Button>& refill, bool reached) {
    if (route) route->gameObject()->SetActive(reached);
    if (refill) refill->gameObject()->SetActive(!reached);
}

std::optional<int> CurrentStoryPoint() {
    const Status* s = VELQMainSystem::GetCurrentScenarioStatus();
    return s ? s->currentStoryPoint : std::nullopt;
}

std::optional<int> CurrentMissionPoint() {
    const Status* s = VELQMainSystem::GetCurrentScenarioStatus();
    return s ? s->currentMissionPoint : std::nullopt;
}

// An ending starts at story 1 of stage 100 or 200; stage 100 with story 2 is already inside it and
// gives false.
bool OpensAnEnding(const VELQMainSystem::ScenarioStart& start) {
    return (start.stage == 100 || start.stage == 200) && start.story == 1;
}

// The end picture of a character: only characters 1, 2, 3 and 5 have one.
std::string EndPictureName(int chara) {
    switch (chara) {
        case 1:
        case 2:
        case 3:
        case 5: return "endcheck_c" + std::to_string(chara);
        default: return "";
    }
}

// Cuts at the last dot, but only when that dot lies in the file part: "ui/chara.png" becomes
// "ui/chara", while "v1.2/chara" stays whole because its dot comes before the last slash.
std::string WithoutExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot);
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added without a name here.
const char* StoryManager::NameOf(SceneName name) {
    switch (name) {
        case Story: return hub_paths::kStory;
        case StorySelectRoute: return hub_paths::kSelectRoute;
        case StorySelectEnd: return hub_paths::kSelectEnd;
        case StoryMission: return hub_paths::kMission;
        case StoryMissionAffection: return hub_paths::kMissionAffection;
    }
    return "";
}

// The result is borrowed from VELQMainSystem's records, so use it at once and do not keep it
// across a change of them. It is null when neither a finish reply with several choices nor a
// current status exists.
const Nexts* StoryManager::EndingChoices() {
    const auto& finish = VELQMainSystem::scenarioFinish;
    if (finish && finish->nextScenarios.size() > 1) return &finish->nextScenarios;
    const Status* s = VELQMainSystem::GetCurrentScenarioStatus();
    return s ? &s->nextScenarios : nullptr;
}

// Pictures come after the texts, and InitPOP is last because it can stay suspended for as long as
// a choice screen is shown.
void StoryManager::Start() {
    StatusUpdate(false);
    InitEndThumnail();
    if (sceneName == Story) InitChara();
    StartCoroutine(InitPOP());
}

void StoryManager::StatusUpdate(bool checkUserStatus) {
    const auto& start = VELQMainSystem::scenarioStart;
    switch (sceneName) {
        case Story:
            if (!start) break;
            if (nextStoryText) nextStoryText->text = start->title;
            Put(trustText, CurrentMissionPoint());
            Put(pointText, CurrentStoryPoint());
            break;
        // On this screen route 2 is the happy road and route 1 the normal one; CheckAttention
        // pairs the buttons the same way.
        case StorySelectRoute:
            if (start) Put(requiredValueHappyText, start->route2RequiredStoryPoint);
            if (start) Put(requiredValueNormalText, start->route1RequiredStoryPoint);
            Put(currentValueText, CurrentStoryPoint());
            break;
        case StorySelectEnd:
            if (const Nexts* nexts = EndingChoices())
                for (const auto& n : *nexts) {
                    // Each ending is its own next scenario here, told apart by stage (200 normal,
                    // 100 happy), and both carry their threshold in the route 1 field.
                    if (n.stage == 200) Put(requiredValueNormalText, n.route1RequiredStoryPoint);
                    if (n.stage == 100) Put(requiredValueHappyText, n.route1RequiredStoryPoint);
                }
            Put(currentValueText, CurrentStoryPoint());
            break;
        case StoryMission:
            if (start) Put(requiredValueNormalText, start->route1RequiredMissionPoint);
            Put(currentValueText, CurrentMissionPoint());
            break;
        case StoryMissionAffection:
            if (start) Put(requiredValueNormalText, start->route1RequiredStoryPoint);
            Put(currentValueText, CurrentStoryPoint());
            if (start) {
                Show(text_Story, !OpensAnEnding(*start));
                Show(text_Ending, OpensAnEnding(*start));
            }
            break;
    }
    CheckAttention(checkUserStatus);
}

// Pairs each route button with its refill button by comparing points with the threshold. On the
// ending choice it also stores the scenario ID of each ending, so the IDs are set as a side effect
// of this redraw.
void StoryManager::CheckAttention(bool checkUserStatus) {
    if (!happyRouteButton && !normalRouteButton && !replenishWithGemsButton && !replenishWithGemsButton_NORMAL) return;
    const auto& start = VELQMainSystem::scenarioStart;
    if (sceneName == StorySelectRoute && start) {
        ShowOneOf(happyRouteButton, replenishWithGemsButton,
                  Reached(CurrentStoryPoint(), start->route2RequiredStoryPoint));
        ShowOneOf(normalRouteButton, replenishWithGemsButton_NORMAL,
                  Reached(CurrentStoryPoint(), start->route1RequiredStoryPoint));
    } else if (sceneName == StoryMissionAffection && start) {
        ShowOneOf(normalRouteButton, replenishWithGemsButton_NORMAL,
                  Reached(CurrentStoryPoint(), start->route1RequiredStoryPoint));
    } else if (sceneName == StorySelectEnd) {
        const auto& finish = VELQMainSystem::scenarioFinish;
        // After a point refill the argument is true, which bypasses the finish reply so that the
        // buttons are judged by the current status.
        const bool fromFinish = !checkUserStatus && finish && finish->nextScenarios.size() > 1;
        const Status* status = VELQMainSystem::GetCurrentScenarioStatus();
        const Nexts* nexts = fromFinish ? &finish->nextScenarios : status ? &status->nextScenarios : nullptr;
        // The points come from the same record as the list of choices, so thresholds and points
        // are not mixed between the finish reply and the status.
        const std::optional<int> current = fromFinish ? finish->currentStoryPoint : CurrentStoryPoint();
        if (!nexts) return;
        for (const auto& n : *nexts) {
            if (n.stage == 200) {
                normalScenarioID = n.scenarioID;
                ShowOneOf(normalRouteButton, replenishWithGemsButton_NORMAL,
                          Reached(current, n.route1RequiredStoryPoint));
            } else if (n.stage == 100) {
                happyScenarioID = n.scenarioID;
                ShowOneOf(happyRouteButton, replenishWithGemsButton, Reached(current, n.route1RequiredStoryPoint));
            }
        }
    }
}

// Called each frame, so it returns early unless the gauge has changed. prevGauge starts at -1,
// which lets a first gauge of 0 be drawn too.
void StoryManager::StoryGaugeUpdate() {
    if (!StoryGauge_GaugeMaskScript || prevGauge == VELQMainSystem::storyGauge) return;
    const int max = VELQMainSystem::storyGaugeMax;
    // A maximum of 0 or less would divide badly and is drawn as full. A gauge of 3 out of 5 gives
    // 0.6; 7 out of 5 gives 1.4, which the next line caps at 1.
    const float fill = max > 0 ? static_cast<float>(VELQMainSystem::storyGauge) / static_cast<float>(max) : 1.0f;
    StoryGauge_GaugeMaskScript->value = std::min(1.0f, fill);
    prevGauge = VELQMainSystem::storyGauge;
}

void StoryManager::InitEndThumnail() {
    if (!endThumnail) return;
    const auto& start = VELQMainSystem::scenarioStart;
    // Visibility is decided on the affection wait alone; the other screens keep the state they
    // were built with.
    if (sceneName == StoryMissionAffection) endThumnail->gameObject()->SetActive(start && OpensAnEnding(*start));
    MarkPictureSlot(endThumnail->gameObject());
    const std::string name = EndPictureName(VELQMainSystem::selectCharaNumber);
    engine::SpritePtr sprite = MyAssetBundleManager::GetAssetBundleBANNER(name);
    // Without a picture the image keeps its present sprite and size.
    if (!sprite) {
        engine::Log::Info("StoryManager: no end picture \"" + name + "\"");
        return;
    }
    endThumnail->sprite = sprite;
    endThumnail->SetNativeSize();
}

// A screen uses one of two setups: a prepared object per character, which wins when the list is
// filled, or one shared image whose sprite is looked up by file name. Both lists are indexed by
// the character number itself, without subtracting 1.
void StoryManager::InitChara() {
    const int chara = VELQMainSystem::selectCharaNumber;
    if (!charaGameObjects.empty()) {
        if (commonCharaImage) commonCharaImage->gameObject()->SetActive(false);
        for (size_t i = 0; i < charaGameObjects.size(); ++i) Show(charaGameObjects[i], static_cast<int>(i) == chara);
        return;
    }
    if (commonCharaImageFileNames.empty() || chara < 0 || chara >= static_cast<int>(commonCharaImageFileNames.size()) ||
        !commonCharaImage)
        return;
    commonCharaImage->gameObject()->SetActive(true);
    engine::SpritePtr sprite =
        MyAssetBundleManager::GetAssetBundleUI(WithoutExtension(commonCharaImageFileNames[chara]));
    if (!sprite) {
        // Turns off just the image component, leaving its object active; the success path below
        // turns it on again.
        commonCharaImage->set_enabled(false);
        return;
    }
    commonCharaImage->sprite = sprite;
    commonCharaImage->SetNativeSize();
    commonCharaImage->set_enabled(true);
}

// The stored mission value must be exactly 1; Update moves it to 2, so one mission gives one
// notice. The pop-up checks hold the notice back until the opening dialogs and the affection
// notice are gone.
bool StoryManager::MissionClearDue() const {
    const auto& start = VELQMainSystem::scenarioStart;
    return ActiveName() == hub_paths::kMission && start &&
           PlayerPrefs::GetInt(flow::MissionKey(start->scenarioID), 0) == 1 && !instantiateIncreasedAffection &&
           !isPOPUPCheck && !isInitPOP && Reached(CurrentMissionPoint(), start->route1RequiredMissionPoint);
}

void StoryManager::Update() {
    StoryGaugeUpdate();
    if (!MissionClearDue()) return;
    // Written before the coroutine starts, because Update runs again next frame and would
    // otherwise find the mission still due and load the scenes twice.
    PlayerPrefs::SetInt(flow::MissionKey(VELQMainSystem::scenarioStart->scenarioID), 2);
    PlayerPrefs::Save();
    MyWebRequest::SetInputActive(true);
    StartCoroutine(MissionClear());
}

engine::Routine StoryManager::MissionClear() {
    SceneManager::LoadSceneAsync(hub_paths::kStory, engine::LoadSceneMode::Additive);
    engine::AsyncOp notice = SceneManager::LoadSceneAsync(hub_paths::kMissionClear, engine::LoadSceneMode::Additive);
    if (!notice) co_return;
    // The notice scene has to be loaded before it can be made active; the hub load above is not
    // waited for.
    co_await notice;
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(hub_paths::kMissionClear));
}

// Shows the tutorial for the active scene, then waits until the hub or the mission screen is
// active before starting the queued pop-ups. isInitPOP stays true through that wait.
engine::Routine StoryManager::InitPOP() {
    isInitPOP = true;
    const auto& etc = SystemTextManager::systemTextJson.etc;
    const std::string active = ActiveName();
    if (active == hub_paths::kStory && VELQMainSystem::storyGauge == 0) {
        const auto& status = VELQMainSystem::userStatus;
        // An absent coin count is treated as 0, so it leads to the ticket-and-gem text.
        if (status && status->coin.value_or(0) > 0)
            DialogHelper::ShowTutorialDialog("velq_tutorial_pop_ticket_0", etc.FirstTicket0, MyDialog::SS);
        else
            DialogHelper::ShowTutorialDialog("velq_tutorial_pop_ticket_and_gem_0", etc.FirstTicketAndGem0,
                                             MyDialog::SS);
    } else if (active == hub_paths::kSelectRoute) {
        DialogHelper::ShowTutorialDialog("velq_tutorial_pop_branch", etc.TutorialBranch, MyDialog::SS);
    } else if (active == hub_paths::kMission) {
        DialogHelper::ShowTutorialDialog("velq_tutorial_pop_mission", etc.TutorialMission, MyDialog::SS);
    }
    // The choice screens stay here while they are shown.
    while (ActiveName() != hub_paths::kStory && ActiveName() != hub_paths::kMission) co_await engine::NextFrame{};
    StartCoroutine(POPUPCheck());
    if (VELQMainSystem::isPrologue && PlayerPrefs::GetInt(kProloguePop, 0) == 0) {
        // Stored before the dialog opens, so a later visit reads 1 and skips it.
        PlayerPrefs::SetInt(kProloguePop, 1);
        PlayerPrefs::Save();
        if (MyDialog* dialog = MyDialog::Instance())
            dialog->ShowDialogCloseStart(screens::LabelFrom(hub_paths::kLabels, "ProloguePop"), "", MyDialog::S);
    }
    if (skipButton) skipButton->gameObject()->SetActive(VELQMainSystem::isPrologue);
    isInitPOP = false;
}

// Serves the requests in a fixed order: mental tips, affection notice, then the review question.
// Each request flag is cleared before its pop-up opens, so a second pass does not show it again.
engine::Routine StoryManager::POPUPCheck() {
    isPOPUPCheck = true;
    MyDialog* dialog = MyDialog::Instance();
    if (VELQMainSystem::isShowMentalTips) {
        VELQMainSystem::isShowMentalTips = false;
        const auto& finish = VELQMainSystem::scenarioFinish;
        const std::string tips = finish && finish->tips ? finish->tips->content : std::string();
        if (dialog) {
            engine::Routine shown = dialog->ShowDialogCLOSE(tips, "", MyDialog::LL);
            co_await std::move(shown);
        }
    }
    if (VELQMainSystem::isShowAffectionPOP) {
        VELQMainSystem::isShowAffectionPOP = false;
        // The reference kept here is what the review step below and MissionClearDue test to see
        // whether the notice is still up.
        if (const engine::Template* notice = engine::Resources::LoadTemplate(IncreasedAffection))
            instantiateIncreasedAffection = engine::Instantiate(*notice);
        else
            engine::Log::Error("StoryManager: no affection notice \"" + IncreasedAffection + "\"");
    }
    if (VELQMainSystem::isReviewDisplay) {
        VELQMainSystem::isReviewDisplay = false;
        while (instantiateIncreasedAffection) co_await engine::NextFrame{};
        // Fetched again because frames may have passed in the waits above; the same is done after
        // the answer.
        dialog = MyDialog::Instance();
        if (dialog) {
            engine::Routine asked = dialog->ShowDialogSURENO(
                SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.reviewDisplay),
                "", MyDialog::SS, 24, 1, 36, 1);
            co_await std::move(asked);
            MyDialog* answered = MyDialog::Instance();
            if (answered && answered->GetReturnYESNO()) {
                if (const engine::Template* review = engine::Resources::LoadTemplate(kReviewPopup))
                    engine::Instantiate(*review);
                else
                    engine::Log::Error(std::string("StoryManager: no review pop-up \"") + kReviewPopup + "\"");
            } else if (answered) {
                // Reached on a "no"; if the dialog is gone by now, neither branch runs and the
                // recovery time is left alone.
                VELQMainSystem::UpdateReviewRecoveryTime(122, true);
            }
        }
    }
    isPOPUPCheck = false;
}
