/*
 * Turns a press on a character button into a stored choice. A coroutine fetches the story and
 * character records if they are absent, asks for the season in a dialog made from a template, asks
 * for a yes, and only then calls Store. Closing a dialog or saying no ends the coroutine earlier,
 * so the saved choice stays as it was. Store writes the main system's shared state and the
 * PlayerPrefs first and then picks the road: the hub and download for a first choice or a second
 * season, otherwise the story scene.
 */
#include "game/album/SelectCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "game/album/SeasonSelect.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"

using engine::PlayerPrefs;

namespace {

// Only these languages have the second season's content.
bool SecondSeasonOffered() {
    const int lang = Config::GetLangType();
    return lang == Config::English || lang == Config::Portuguese;
}

// The target is set before the load starts, so it is in place when the hub scene comes up.
void ToDownloadThroughTheHub() {
    Stopover::nextScene = "DownloadAssets";
    engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
}

}  // namespace

void SelectCharacter::Start() {
    if (Config::GetLangType() == Config::Korean)
        for (int hidden : {5, 6})
            if (engine::GameObject* b = engine::GameObject::Find(select_paths::CharaButton(hidden)))
                b->SetActive(false);
    ShowProloguePOP();
}

void SelectCharacter::ShowProloguePOP() {
    // Shown at most once per saved preferences: the flag is written before the dialog is asked
    // for.
    if (PlayerPrefs::GetInt("velq_prologue_pop2", 0) != 0) return;
    PlayerPrefs::SetInt("velq_prologue_pop2", 1);
    PlayerPrefs::Save();
    const auto& entry = SystemTextManager::systemTextJson.etc.chooseTheRoute;
    if (MyDialog* dialog = MyDialog::Instance())
        dialog->ShowDialogCloseStart(SystemTextManager::GetSystemTextAutoLanguageSelect(entry),
                                     SystemTextManager::GetSystemTitleAutoLanguageSelect(entry), MyDialog::SS);
}

void SelectCharacter::SetSelectCharacter(int no) { StartCoroutine(SetSelectCharacterCoroutine(no)); }

engine::Routine SelectCharacter::SetSelectCharacterCoroutine(int no) {
    // Both records are awaited before the clear state and the character's name are read below;
    // records already held are not fetched again.
    if (!VELQMainSystem::storyGet) co_await flow::Call("user/story/get", MyWebRequest::OK_RETRY);
    if (!VELQMainSystem::characterGet) co_await flow::Call("character/get", MyWebRequest::OK_RETRY);
    const bool second = VELQMainSystem::IsClearCharacter1stStory(no);
    const engine::Template* templ = engine::Resources::LoadTemplate(prefabSeasonSelectDialog);
    if (!templ) {
        engine::Log::Error("SelectCharacter: no season dialog \"" + prefabSeasonSelectDialog + "\"");
        co_return;
    }
    engine::GameObject* made = engine::Instantiate(*templ);
    engine::RectTransform* canvas = made->transform()->Find(select_paths::kSeasonCanvas);
    auto* season = canvas ? canvas->gameObject()->GetComponent<SelectSeasonDialog>() : nullptr;
    // A template without the canvas or the component cannot give an answer, so the object just
    // made is removed instead of staying in the scene, and the choice ends.
    if (!season) {
        engine::Destroy(made);
        co_return;
    }
    // Shared with the callback, which holds its own reference: the answer has a valid place to go
    // even if this coroutine is gone by then.
    auto choice = std::make_shared<Choice>();
    season->Initialize(second, [choice](int answer) {
        choice->selectSeasonNo = answer;
        choice->isDialogEnd = true;
    });
    while (!choice->isDialogEnd) co_await engine::NextFrame{};
    // -1 is both the close button's answer and the initial value, so nothing is stored for either.
    if (choice->selectSeasonNo == -1) co_return;
    MyDialog* dialog = MyDialog::Instance();
    const auto& etc = SystemTextManager::systemTextJson.etc;
    // A cleared first season enables the second one in the dialog, but the language can still rule
    // it out. The player is then told so, and the coroutine ends without storing.
    if (choice->selectSeasonNo == 2 && !SecondSeasonOffered()) {
        if (!dialog) co_return;
        engine::Routine told = dialog->ShowDialogCLOSE(
            ConfigLanguageSelect::GetReplaceLanguageTag(
                SystemTextManager::GetSystemTextAutoLanguageSelect(etc.CannotChoose2nd)),
            SystemTextManager::GetSystemTitleAutoLanguageSelect(etc.CannotChoose2nd), MyDialog::SS);
        co_await std::move(told);
        co_return;
    }
    const auto* chara = VELQMainSystem::GetCharacterData(no);
    // Without a record the name is empty and the question is still asked, with the placeholder
    // replaced by nothing.
    const std::string name = chara ? chara->lastName + " " + chara->firstName : std::string();
    if (!dialog) co_return;
    engine::Routine asked = dialog->ShowDialogYESNO(
        SystemTextManager::TextReplace(SystemTextManager::GetSystemTextAutoLanguageSelect(etc.chooseTheRoute2),
                                       "[キャラ名]", {name}),
        SystemTextManager::GetSystemTitleAutoLanguageSelect(etc.chooseTheRoute2), MyDialog::SS, 26, 1, 36, 1);
    co_await std::move(asked);
    // Looked up again because the wait spans frames in which the dialog object may have gone.
    dialog = MyDialog::Instance();
    if (!dialog || !dialog->GetReturnYESNO()) co_return;
    Store(no, choice->selectSeasonNo);
}

void SelectCharacter::Store(int no, int season) {
    VELQMainSystem::selectCharaNumber = no;
    // The story ID goes both to the main system and to the character's record, so the two agree.
    // Without a record only the numbers are saved.
    if (auto* chara = VELQMainSystem::GetCharacterData(no)) {
        const std::string storyID = season == 2 ? chara->storyId2nd() : chara->storyId1st();
        VELQMainSystem::SetSelectStoryID(storyID);
        chara->storyID = storyID;
    }
    PlayerPrefs::SetInt("velq_select_season_number", season);
    // Set by a second season choice and not taken back by a later first season one, unlike the
    // season number above.
    if (season == 2) PlayerPrefs::SetInt("velq_selected_second_season", 1);
    PlayerPrefs::SetInt("velq_select_chara_number", no);
    PlayerPrefs::Save();
    // Tested before the season, so that a first choice of season 2 also sets the flag and ends the
    // prologue. Later choices of season 1 then fall through to the story.
    if (VELQMainSystem::isPrologue || PlayerPrefs::GetInt("velq_chara_selected", 0) == 0) {
        VELQMainSystem::isPrologue = false;
        PlayerPrefs::SetInt("velq_chara_selected", 1);
        PlayerPrefs::Save();
        ToDownloadThroughTheHub();
        return;
    }
    if (season == 2) {
        ToDownloadThroughTheHub();
        return;
    }
    if (!changeSceneAsync) return;
    changeSceneAsync->SetReturnScene();
    changeSceneAsync->LoadSceneAsync("Story");
}
