/*
 * Keeps the footer's visibility, reward balloons and story highlight in step with the player's
 * state, and handles its event button. Two paths drive it: the scene-load listener from Init
 * decides whether the bar is shown, and Update refreshes the balloons and the highlight. The event
 * button sends a server request first and then picks the pop-up or the event scene. Scene loads go
 * unnoticed until Init has run, and CheckFooter does nothing until footerObj is set.
 */
#include "game/ui/FooterManager.h"

#include <cstdio>

#include "engine/app/World.h"
#include "engine/data/Clock.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/ui/HeaderHooterCommonScript.h"

namespace {

std::string TwoDigits(long long n) {
    // A long long prints in at most 20 characters, so 24 bytes hold it with the terminator; 7
    // becomes "07", and 123 keeps its three digits.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}

std::string ActiveSceneName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void FooterManager::Init() {
    loads_.Listen(engine::SceneManager::sceneLoaded,
                  [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void FooterManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    if (scene) CheckFooter(scene->name());
    // Run at once, so that the balloons fit the new scene even before the next Update.
    UpdateFREE();
}

void FooterManager::CheckFooter(const std::string& scene) {
    if (!footerObj) return;
    footerObj->SetActive(!VELQMainSystem::isPrologue &&
                         HeaderHooterCommonScript::CheckHeaderFooter(scene, HeaderHooterCommonScript::Footer));
}

void FooterManager::Update() {
    UpdateFREE();
    UpdateStoryEffect();
}

void FooterManager::UpdateFREE() {
    const double wait = VELQMainSystem::GetWatchRecoveryTime_FREE().SecondsSince(engine::Clock::Now());
    // Whole hours and minutes of the wait, cut toward zero.
    const auto totalMinutes = static_cast<long long>(wait / 60.0);
    // A wait of 3725 seconds is 62 whole minutes and shows as "01" and "02".
    if (moviereward_ballon_nextTimeText) {
        std::string text =
            SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.ballonTimeText);
        text = SystemTextManager::TextReplace(text, "[hours]", {TwoDigits(totalMinutes / 60)});
        text = SystemTextManager::TextReplace(text, "[minutes]", {TwoDigits(totalMinutes % 60)});
        moviereward_ballon_nextTimeText->text = text;
    }
    // The uncut value is tested: at -30 seconds totalMinutes is already 0, but -0.5 is below zero,
    // so the reward counts as ready. A wait of exactly zero still shows the time.
    const bool collect = wait / 60.0 < 0;
    SetActive(moviereward_ballon, collect);
    SetActive(moviereward_ballon_nextTime, !collect);
    // The time to wait shows on the home screen only.
    if (ActiveSceneName() != "MyPage") SetActive(moviereward_ballon_nextTime, false);
}

void FooterManager::UpdateStoryEffect() {
    if (!storyEffect) return;
    if (ActiveSceneName() != "MyPage") {
        storyEffect->SetActive(false);
        return;
    }
    const auto& status = VELQMainSystem::userStatus;
    // Without a gem value the highlight keeps its state while there are no tickets.
    const bool known = status && status->coin.has_value();
    const int gems = known ? status->coin.value_or(0) : 0;
    const bool tickets = VELQMainSystem::storyGauge > 0;
    // Both branches test the present state, so SetActive is called only on a change: with no
    // tickets, 5 gems light the highlight and 0 gems put it out.
    if (!storyEffect->activeSelf() && (tickets || (known && gems > 0)))
        storyEffect->SetActive(true);
    else if (storyEffect->activeSelf() && !tickets && known && gems <= 0)
        storyEffect->SetActive(false);
}

void FooterManager::PushEvent() { StartCoroutine(PushEventRoutine(this)); }

// Static, with a Ref in place of this: the footer may be destroyed during the wait, and the check
// after it ends the routine before a member is touched.
engine::Routine FooterManager::PushEventRoutine(engine::Ref<FooterManager> self) {
    MyWebRequest::SetInputActive(false);
    engine::Routine post = MyWebRequest::Post("event/get", MyWebRequest::YESNO, std::nullopt, true);
    const bool ok = co_await std::move(post);
    if (!self) co_return;
    if (!ok) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    if (VELQMainSystem::GetJoiningEvent()) {
        MyWebRequest::SetInputActive(true);
        SetActive(self->eventTapPOP, true);
        co_return;
    }
    if (!self->changeSceneAsync) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    self->changeSceneAsync->LoadSceneAsync("Event");
    self->changeSceneAsync->SetReturnScene();
}

void FooterManager::ChangeEventMain_EventRoute() {
    if (!changeSceneAsync) return;
    SetActive(eventTapPOP, false);
    changeSceneAsync->LoadSceneAsync("EventMain");
    changeSceneAsync->SetReturnScene();
}

void FooterManager::Open(const std::string& scene) {
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync(scene);
}

namespace {
[[maybe_unused]] const bool kFooterStatics = engine::World::KeepStatics("FooterManager", FooterManager::footerObj);
}  // namespace
