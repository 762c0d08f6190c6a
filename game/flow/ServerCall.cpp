/*
 * Builds request forms from the game state and posts them for the flow's routines. The Form
 * overloads end with the current language, and the small readers turn a missing record into a
 * default, so their callers need no null checks. Call wraps MyWebRequest::Post and yields its
 * success flag. NewVersionRoad stands apart and leads the player to the store page and back to
 * Top.
 */
#include "game/flow/ServerCall.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"

namespace flow {

engine::WWWForm Form() {
    engine::WWWForm form;
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

engine::WWWForm Form(const std::string& name, const std::string& value) {
    engine::WWWForm form;
    form.AddField(name, value);
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

engine::WWWForm Form(const std::string& name1, const std::string& value1, const std::string& name2,
                     const std::string& value2) {
    engine::WWWForm form;
    form.AddField(name1, value1);
    form.AddField(name2, value2);
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

std::string JoiningEventID() {
    VELQMainSystem::VELQEvent* event = VELQMainSystem::GetJoiningEvent();
    return event ? event->eventID : std::string();
}

engine::WWWForm EventForm() { return Form("eventID", JoiningEventID()); }

// A missing record or day counts as 0, so the first claim is day 1; a currentDay of 6 gives 7.
int NextLoginBonusDay() {
    const auto& get = VELQMainSystem::loginBonusGet;
    return (get && get->currentDay ? *get->currentDay : 0) + 1;
}

std::string ClaimedPresentID() {
    const auto& added = VELQMainSystem::loginBonusAdd;
    return added && added->presentID ? std::to_string(*added->presentID) : "";
}

engine::Routine NewVersionRoad() {
    // The store page opens only after the awaited notice has finished; without a dialog the notice
    // is skipped.
    if (MyDialog* dialog = MyDialog::Instance()) {
        engine::Routine notice = dialog->ShowDialogOK(SystemTextManager::GetSystemTextAutoLanguageSelect(
            SystemTextManager::systemTextJson.etc.theAppHasANewVersion));
        co_await std::move(notice);
    }
    engine::Application::OpenURL(engine::Application::storePageUrl());
    engine::SceneManager::LoadSceneAsync("Top");
}

engine::Routine Call(std::string path, MyWebRequest::ErrorDialogType type, engine::WWWForm form) {
    engine::Routine post = MyWebRequest::Post(std::move(path), type, std::move(form), true);
    bool ok = co_await std::move(post);
    co_yield ok;
}

engine::Routine Call(std::string path, MyWebRequest::ErrorDialogType type) {
    // nullopt means no form is given, so unlike Call with Form() no language field is added here.
    engine::Routine post = MyWebRequest::Post(std::move(path), type, std::nullopt, true);
    bool ok = co_await std::move(post);
    co_yield ok;
}

}  // namespace flow
