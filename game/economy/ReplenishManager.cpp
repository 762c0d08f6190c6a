/*
 * Runs the refill pop-up: it fills texts and buttons for the current static type and turns a click
 * into a question, a server call and a report to the opener. OnEnable refreshes the whole panel; a
 * refill click starts a coroutine, and busy_ keeps a second one from starting meanwhile. The point
 * refills share PointRefill and differ by their PointRoute, while the story gauge and the mini
 * game have routines of their own. The point and gauge routines hide the window by its alpha,
 * because deactivating the panel would end them.
 */
#include "game/economy/ReplenishManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/economy/EconomyText.h"

namespace economy {

namespace {

using VMS = VELQMainSystem;
// PlayerPrefs key of the value that event refills send as eventStoryID.
constexpr const char* kEventRouteKey = "velq_event_route_id";

std::string T(const SystemTextManager::SystemLanguage& e) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(e);
}
const SystemTextManager::SystemTextItem_ETC& Etc() { return SystemTextManager::systemTextJson.etc; }

// An unknown balance leaves the number blank instead of printing -1.
std::string Possession() {
    const int coin = ReplenishManager::KnownCoin();
    return SystemTextManager::TextReplace(T(Etc().possessionDiamond), "[num]", {coin < 0 ? "" : std::to_string(coin)});
}

std::string OrEmpty(std::optional<int> v) { return v ? std::to_string(*v) : std::string(); }

// Where each point refill posts and what it asks.
struct PointRoute {
    const char* path;
    // Event routes send eventID and eventStoryID, the others storyID.
    bool event;
    bool affection;  // the affection question, else the mission one
};

// Null marks a type without a point refill, which InitButtons and PointRefill both test for. The
// routes are static, so the pointer stays valid while PointRefill is suspended.
const PointRoute* RouteOf(ReplenishManager::Type kind) {
    static const PointRoute affection{"user/storypoint/addStoryPoint", false, true};
    static const PointRoute mission{"user/missionpoint/add", false, false};
    static const PointRoute eventAffection{"event/storypoint/add", true, true};
    static const PointRoute eventMission{"event/missionpoint/add", true, false};
    switch (kind) {
        case ReplenishManager::Affection: return &affection;
        case ReplenishManager::Mission: return &mission;
        case ReplenishManager::EventAffrction: return &eventAffection;
        case ReplenishManager::EventMission: return &eventMission;
        default: return nullptr;
    }
}

// The current point of a point type; null when it is not known.
std::optional<int> CurrentPoint(ReplenishManager::Type kind) {
    switch (kind) {
        case ReplenishManager::Affection:
            if (auto* s = VMS::GetCurrentScenarioStatus()) return s->currentStoryPoint;
            return std::nullopt;
        case ReplenishManager::Trust:
        case ReplenishManager::Mission:
            if (auto* s = VMS::GetCurrentScenarioStatus()) return s->currentMissionPoint;
            return std::nullopt;
        case ReplenishManager::EventAffrction: return VMS::GetEventCurrentStoryPoint();
        case ReplenishManager::EventMission: return VMS::GetEventCurrentMissionPoint();
        default: return std::nullopt;
    }
}

std::string QuestionOfGauge(int num) {
    return SystemTextManager::CountReplace(T(Etc().youHaveUsedGemsToReplenish), "[num]", num);
}

// Every type other than the two affection ones counts ADD_TRUST per gem, mission points included.
int PerGem(ReplenishManager::Type kind) {
    return kind == ReplenishManager::Affection || kind == ReplenishManager::EventAffrction
               ? ReplenishManager::ADD_AFFECTION
               : ReplenishManager::ADD_TRUST;
}

}  // namespace

// -1 means unknown. A negative balance is raised to 0 so that it cannot be taken for that mark: -3
// gives 0.
int ReplenishManager::KnownCoin() {
    const auto& s = VMS::userStatus;
    return s && s->coin ? std::max(*s->coin, 0) : -1;
}

// An unknown balance is never short, so it does not disable buttons or stop a refill. With 2 gems
// known, 3 is short and 2 is not.
bool ReplenishManager::ShortOfGems(int gems) {
    const int coin = KnownCoin();
    return coin >= 0 && coin < gems;
}

// The OK button comes last, because TextUpdate may rebuild the chooser and put it back on the
// prompt.
void ReplenishManager::OnEnable() {
    busy_ = false;  // a routine does not outlive the panel's closing
    InitButtons();
    TextUpdate();
    OKButtonUpdate();
}

void ReplenishManager::InitButtons() {
    if (type == Normal) InitReplenishButton();
    if (RouteOf(type)) InitPointButtons(type);
}

void ReplenishManager::InitReplenishButton() {
    for (size_t k = 0; k < replenishButtons.size(); ++k) {
        engine::Button* b = replenishButtons[k].get();
        if (!b) continue;
        const int gems = static_cast<int>(k) + 1;
        // The whole amount must fit. With a gauge of 3, a maximum of 5 and enough gems, the
        // buttons for 1 and 2 gems are on and the one for 3 is off.
        b->set_interactable(!ShortOfGems(gems) && VMS::storyGauge + gems <= VMS::storyGaugeMax);
    }
}

void ReplenishManager::InitPointButtons(Type kind) {
    // A button is off once fewer gems already reach the opener's limit.
    const int limit = kind == Affection ? limitAffection : kind == EventAffrction ? limitEventAffection : 0;
    if (kind == Affection) engine::Log::Info("limitAffection : " + std::to_string(limitAffection));
    const int current = CurrentPoint(kind).value_or(0);
    for (size_t k = 0; k < replenishAffectionButtons.size(); ++k) {
        engine::Button* b = replenishAffectionButtons[k].get();
        if (!b) continue;
        bool on = !ShortOfGems(static_cast<int>(k) + 1);
        // k is one gem less than the button spends, so the button that first reaches the limit
        // stays on. If a gem gave 10 points, a limit of 25 from 0 would keep 3 gems on (2 give 20)
        // and turn 4 off (3 give 30). The first button is exempt, and a limit not above the
        // current point turns the rule off.
        if (limit > current && k > 0 && current + static_cast<int>(k) * ADD_AFFECTION >= limit) on = false;
        b->set_interactable(on);
    }
}

void ReplenishManager::TextUpdate() {
    const int coin = KnownCoin();
    // Rebuilds the chooser only for a changed balance. Picking an option also runs this method,
    // and a rebuild each time would throw the pick away.
    if (prevCoin != coin) {
        prevCoin = coin;
        BuildChooser(coin);
    }

    const std::string possession = Possession();
    switch (type) {
        case Normal:
        case EventAffrction:
        case EventMission: SetText(replenishText, possession); break;
        case Affection: SetText(replenishText, T(Etc().useYourGemsToEarnTheAffection) + "\n" + possession); break;
        case Trust: SetText(replenishText, T(Etc().useYourGemsToEarnTheTrust) + "\n" + possession); break;
        case Mission: SetText(replenishText, T(Etc().useYourGemsToEarnTheTrust)); break;
        case MiniGame:
            // Shows the balance after the one gem that MiniGameRefill spends, such as 4 for a
            // balance of 5.
            SetText(replenishText, possession + " → " + (coin < 0 ? std::string() : std::to_string(coin - 1)));
            break;
        case Event:
            SetText(replenishText, strReplenishText);
            SetText(replenishText2, strReplenishText2);
            // Used up once shown, so the next event panel has an empty second line unless its
            // opener writes a new one.
            strReplenishText2.clear();
            SetText(decideButtonText, strDecideButtonText);
            break;
    }
    // This range test depends on the order of the enum: a type inserted between Affection and
    // EventMission would get the before and after values too.
    if (type < Affection || type > EventMission) return;
    const std::optional<int> now = CurrentPoint(type);
    SetText(text_Before, OrEmpty(now));
    if (!text_After) return;
    // Previews the point after the chosen gems; an unknown current point leaves both fields blank
    // rather than counting from 0.
    text_After->text = now ? std::to_string(*now + Chosen() * PerGem(type)) : std::string();
}

void ReplenishManager::BuildChooser(int coin) {
    if (!dropdown) return;
    // A new balance starts the chooser over at the prompt.
    dropdown->ClearOptions();
    // The prompt takes index 0, so each index equals its number of gems. A balance of 3 gives the
    // prompt, 1, 2 and 3; a balance of 0 or an unknown one gives the prompt alone.
    std::vector<std::string> options = {T(Etc().dropdownText)};
    for (int gems = 1; gems <= coin; ++gems) options.push_back(std::to_string(gems));
    dropdown->AddOptions(options);
    dropdown->RefreshShownValue();
    // Without this, every rebuild would add one more listener and a single pick would run the
    // updates several times.
    dropdown->onValueChanged.RemoveAllListeners();
    engine::Ref<ReplenishManager> self = this;
    dropdown->onValueChanged.AddListener([self](int) {
        if (!self) return;
        self->TextUpdate();
        self->OKButtonUpdate();
    });
}

// Index 0 is the prompt, so OK stays off until an amount is picked.
void ReplenishManager::OKButtonUpdate() {
    if (dropdown && button_OK) button_OK->set_interactable(dropdown->value() != 0);
}

// Changes the alpha alone. The object stays active, so the running routine goes on and
// RefillOfferPanel does not take the panel for closed.
void ReplenishManager::SetShown(bool shown) {
    if (replenishCanvasGroup) replenishCanvasGroup->alpha = shown ? 1.0f : 0.0f;
}

// Deactivating the panel also ends its routines, so a routine must finish its other work before
// calling this.
void ReplenishManager::Close() {
    if (parentObject) parentObject->SetActive(false);
}

void ReplenishManager::Tell(Type kind) {
    if (refilled) refilled(kind);
}

void ReplenishManager::ReplenishStoryGauge(int num) {
    if (!busy_) StartCoroutine(StoryGaugeRefill(num));
}
void ReplenishManager::ReplenishAffection(int num) {
    if (!busy_) StartCoroutine(PointRefill(Affection, num));
}
void ReplenishManager::ReplenishMission(int num) {
    if (!busy_) StartCoroutine(PointRefill(Mission, num));
}
void ReplenishManager::ReplenishEventAffection(int num) {
    if (!busy_) StartCoroutine(PointRefill(EventAffrction, num));
}
void ReplenishManager::ReplenishEventMission(int num) {
    if (!busy_) StartCoroutine(PointRefill(EventMission, num));
}
void ReplenishManager::ReplenishMiniGameGauge() {
    if (!busy_) StartCoroutine(MiniGameRefill());
}

// Makes no server call and does not run the refilled hook. The flag is set before closing, so it
// is already there when the panel goes inactive.
void ReplenishManager::ReplenishEvent() {
    isReplenish = true;
    Close();
}

engine::Routine ReplenishManager::Confirm(std::string question, int fontSize, float lineSpacing) {
    SetShown(false);
    if (MyDialog* dialog = MyDialog::Instance())
        co_await dialog->ShowDialogYESNO(question, std::string(), MyDialog::M, fontSize, lineSpacing, 36, 1);
    SetShown(true);
    // Fetched again because the dialog may have gone during the wait. Without a dialog the answer
    // is false, so nothing is spent unasked.
    MyDialog* dialog = MyDialog::Instance();
    co_yield dialog && dialog->GetReturnYESNO();
}

engine::Routine ReplenishManager::PointRefill(Type kind, int num) {
    const PointRoute* route = RouteOf(kind);
    if (num == -1) num = Chosen();
    // Nothing to spend, or more than the player has: no question, no call.
    if (!route || num <= 0 || ShortOfGems(num)) co_return;
    // Taken before the question, so the refill goes to the scenario that was current at the click,
    // even if that changes while the dialog is open.
    std::string storyID;
    if (!route->event) {
        if (auto* s = VMS::GetCurrentScenarioStatus()) storyID = s->storyID;
    }
    // Set only after the checks above. Every later exit has to clear it, or the refill buttons
    // stay dead until the next OnEnable.
    busy_ = true;
    const std::string question =
        T(route->affection ? Etc().doYouIncreaseYourAffectionWithGems : Etc().doYouIncreaseYourMissionPointWithGems);
    engine::Routine ask = Confirm(question, route->affection ? 26 : 36, route->affection ? 1.0f : 0.8f);
    if (!co_await std::move(ask)) {
        busy_ = false;
        co_return;
    }
    engine::WWWForm form;
    form.AddField("usePoint", std::to_string(num));
    if (route->event) {
        const VMS::VELQEvent* joined = VMS::GetJoiningEvent();
        form.AddField("eventID", joined ? joined->eventID : std::string());
        form.AddField("eventStoryID", engine::PlayerPrefs::GetString(kEventRouteKey, ""));
    } else {
        form.AddField("storyID", storyID);
        engine::Log::Info("storyID : " + storyID);
    }
    form.AddField("lang", Config::GetLanguageCode());
    SetShown(false);
    engine::Routine post = MyWebRequest::Post(route->path, MyWebRequest::YESNO, form);
    const bool ok = co_await std::move(post);
    SetShown(true);
    if (!ok) {
        MyWebRequest::SetInputActive(true);
        busy_ = false;
        co_return;
    }
    co_await engine::NextFrame{};
    MyWebRequest::SetInputActive(true);
    SetShown(false);
    if (IncreasedAffection) {
        // Waits with the window hidden until the effect object is destroyed; a null effect ends
        // the wait at once.
        engine::Ref<engine::GameObject> effect = IncreasedAffection();
        while (effect) co_await engine::NextFrame{};
    }
    InitButtons();
    // The hook must run before Close, since RefillOfferPanel reads its result as soon as it sees
    // the panel inactive.
    Tell(kind);
    TextUpdate();
    OKButtonUpdate();
    SetShown(true);
    busy_ = false;
    Close();
}

engine::Routine ReplenishManager::StoryGaugeRefill(int num) {
    // A full gauge or an amount the player cannot pay returns before busy_ is set, so there is
    // nothing to undo.
    if (num <= 0 || ShortOfGems(num) || VMS::storyGauge >= VMS::storyGaugeMax) co_return;
    busy_ = true;
    engine::Routine ask = Confirm(QuestionOfGauge(num), 26, 1.0f);
    if (!co_await std::move(ask)) {
        busy_ = false;
        co_return;
    }
    engine::WWWForm form;
    form.AddField("usePoint", std::to_string(num));
    form.AddField("storyGauge", std::to_string(VMS::StoryGaugeGet()));
    form.AddField("lang", Config::GetLanguageCode());
    SetShown(false);
    engine::Routine post = MyWebRequest::Post("user/storypoint/addStoryGauge", MyWebRequest::YESNO, form);
    const bool ok = co_await std::move(post);
    MyWebRequest::SetInputActive(true);
    SetShown(true);
    // Cleared ahead of the test, so one line serves both outcomes; after a failure the panel stays
    // open for another try.
    busy_ = false;
    if (!ok) co_return;
    TextUpdate();
    InitReplenishButton();
    Tell(Normal);
    Close();
}

// Spends a fixed single gem without a question, and leaves the panel open on success unless the
// refilled hook closes it.
engine::Routine ReplenishManager::MiniGameRefill() {
    busy_ = true;
    engine::WWWForm form;
    form.AddField("usePoint", "1");
    form.AddField("lang", Config::GetLanguageCode());
    engine::Routine post = MyWebRequest::Post("user/stamina/add", MyWebRequest::YESNO, form);
    const bool ok = co_await std::move(post);
    busy_ = false;
    if (ok) Tell(MiniGame);
    MyWebRequest::SetInputActive(true);
}

}  // namespace economy
