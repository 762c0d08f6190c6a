/*
 * Answers the taps of the character screen and reads its pages from a JSON resource. StoryStart
 * and ReadArasuzi only start coroutines; these wait for a dialog or a server answer before they
 * write shared state in VELQMainSystem, PlayerPrefs and ADVManagerStatics. The static retTab1No
 * bridges two visits: ReadArasuziRoutine stores the open tab in it, and the Awake of the next
 * screen uses it up.
 */
#include "game/ui/CharaIntroduction.h"

#include <nlohmann/json.hpp>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/PlayerPrefs.h"
#include "game/assets/AudioManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/flow/ServerCall.h"
#include "game/ui/CharaIntroductionPaths.h"

void CharacterIntroductionScript::Awake() {
    if (TAB1) TAB1->ChangeTab(retTab1No);
    // The stored tab serves one visit: back at 0, a later visit opens the first tab unless another
    // synopsis was played meanwhile.
    retTab1No = 0;
}

void CharacterIntroductionScript::StoryStart(int id) { StartCoroutine(StoryStartRoutine(id)); }

void CharacterIntroductionScript::ReadArasuzi(std::string id) { StartCoroutine(ReadArasuziRoutine(std::move(id))); }

void CharacterIntroductionScript::PlayVoice(std::string file) {
    AudioManager::Instance()->PlayVoiceStart(std::move(file), "", 0);
}

engine::Routine CharacterIntroductionScript::StoryStartRoutine(int id) {
    // Position 0 is refused too, since the page buttons pass k + 1: the first page asks for
    // characters[1], and a list of three entries accepts 1 and 2.
    const auto& record = VELQMainSystem::characterGet;
    // The controls pass fixed positions; one past the list asks nothing.
    if (!record || id < 1 || static_cast<size_t>(id) >= record->characters.size()) {
        engine::Log::Warning("CharacterIntroduction: no character at " + std::to_string(id));
        co_return;
    }
    const auto& c = record->characters[id];
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) co_return;
    const std::string text = SystemTextManager::TextReplace(screens::LabelFrom(chara_intro_paths::kLabels, "RouteAsk"),
                                                            "[name]", {c.lastName + " " + c.firstName});
    engine::Routine ask = dialog->ShowDialogYESNO(text, screens::LabelFrom(chara_intro_paths::kLabels, "RouteAskTitle"),
                                                  MyDialog::SS, 26, 1, 36, 1);
    co_await std::move(ask);
    // A No leaves the choice as it was; a Yes changes it in memory and in the preferences
    // together.
    if (!dialog->GetReturnYESNO()) co_return;
    VELQMainSystem::selectCharaNumber = id;
    engine::PlayerPrefs::SetInt("velq_select_chara_number", id);
    engine::PlayerPrefs::Save();
}

engine::Routine CharacterIntroductionScript::ReadArasuziRoutine(std::string id) {
    MyWebRequest::SetInputActive(false);
    engine::Routine call = flow::Call("user/sidestory/start", MyWebRequest::YESNO, flow::Form("sideStoryID", id));
    const bool ok = co_await std::move(call);
    if (!ok) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // Flag, tab and return scene are set before the load starts, so the story scene finds them in
    // place.
    VELQMainSystem::isSideStoryPlay = true;
    if (TAB1) retTab1No = TAB1->tabNo;
    ADVManagerStatics::returnScene = chara_intro_paths::kScene;
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
}

namespace ui {

std::vector<CharaIntroductionPage> LoadCharaIntroductionPages() {
    std::vector<CharaIntroductionPage> pages;
    auto text = engine::Resources::LoadText(chara_intro_paths::kPages);
    // With exceptions off, a text that fails to parse yields a discarded value; that is not an
    // object, so it ends in the same warning as a missing file.
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("characters") || !doc["characters"].is_array()) {
        engine::Log::Warning("CharacterIntroduction: no pages in " + std::string(chara_intro_paths::kPages));
        return pages;
    }
    const std::string lang = Config::GetLanguage();
    for (const auto& entry : doc["characters"]) {
        if (!entry.is_object()) continue;
        CharaIntroductionPage page;
        for (const auto& v : entry.value("voices", nlohmann::json::array()))
            if (v.is_string()) page.voices.push_back(v.get<std::string>());
        page.synopsis = entry.value("synopsis", "");
        const nlohmann::json profile = entry.value("profile", nlohmann::json::object());
        // A profile without the current language falls back to its "_en" text, and without that to
        // an empty string.
        if (profile.is_object()) page.profile = profile.value(lang, profile.value("_en", ""));
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace ui

namespace {
[[maybe_unused]] const bool kStatics =
    engine::World::KeepStatics("CharacterIntroductionScript", CharacterIntroductionScript::retTab1No);
}  // namespace
