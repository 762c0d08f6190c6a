/*
 * Starts a story or the normal program flow from a working screen, with values set by hand. Start
 * fills the review fields and the list of local scripts; after that Decide plays a local script,
 * API_Decide asks the server for a scenario, and StartNormalMode saves the review values and goes
 * on to the usual scenes. Both story paths set their flags through PlayIn before loading "Main",
 * because the choice reaches that scene only through static state.
 */
#include "game/tools/ScriptWorkTitle.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/data/PlayerPrefs.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/FileManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/flow/Stopover.h"
#include "game/tools/ScriptWorkTitlePaths.h"

namespace tools {

namespace {

using engine::PlayerPrefs;
using S = ADVManagerStatics;
constexpr const char* kActivationsKey = "velq_number_of_activations_to_review_display";

// Accepts only text that is a whole int from end to end: "12" and "+7" pass, while "", "12a", "
// 12" and a number too large for int give nullopt. The plus is skipped by hand because from_chars
// takes a minus sign but no plus.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto [end, ec] = std::from_chars(b, e, value);
    if (ec != std::errc() || end != e || b == e) return std::nullopt;
    return value;
}

void PlayIn(const char* key) {
    S::initbacklog = true;
    S::BoolDic["isNormalPlay()"] = false;
    S::BoolDic[key] = true;
}

}  // namespace

std::string ScriptWorkTitle::LanguageCode(int index) {
    switch (index) {
        case 1: return "fr";
        case 2: return "en";
        case 3: return "de";
        // Index 0 and anything out of range fall back to Japanese, so the caller always has a code
        // to send.
        default: return "ja";
    }
}

std::string ScriptWorkTitle::LocalScenarioFolder() { return FileManager::DevelopmentTreePath() + "/scenario/"; }

void ScriptWorkTitle::Start() {
    if (reviewDebug_Activation_InputField)
        reviewDebug_Activation_InputField->set_text(std::to_string(PlayerPrefs::GetInt(kActivationsKey, 0)));
    const double seconds = static_cast<double>(VELQMainSystem::ReviewRecoveryTimeGet().count());
    // A part of a day counts as a whole one: 90000 seconds is about 1.04 days and gives 2.
    const int days = static_cast<int>(std::ceil(seconds / 86400.0));
    engine::Log::Info(std::to_string(days));
    if (reviewDebug_NextDisplay_InputField)
        reviewDebug_NextDisplay_InputField->set_text(std::to_string(kReviewDays - days));
    if (accessText) accessText->text = "サーバーにアクセスしています";
    if (LocalLayer) LocalLayer->SetActive(false);
    filemanager = FileManager::Instance();
    ListLocalScripts();
    // Drops a start left from before this screen, since ServerScenarioStart takes a non-null
    // pointer as a sign that the server answered.
    VELQMainSystem::scenarioStart = nullptr;
}

void ScriptWorkTitle::ListLocalScripts() {
    const std::string folder = LocalScenarioFolder();
    if (!dropdown || !engine::Files::IsDirectory(folder)) {
        engine::Log::Warning("ローカルフォルダが見つかりません");
        return;
    }
    dropdown->ClearOptions();
    // Decided once before the loop, because the loop itself fills the map. A map that already has
    // entries is kept, and only the selector's list is rebuilt.
    const bool index = S::ScenarioID.empty();
    std::set<std::string> stems;
    int j = 0;
    for (const std::string& path : engine::Files::ListRecursive(folder)) {
        // Other files are passed over before j is raised, so j stays equal to the option's index:
        // a.txt, b.png and c.txt listed in that order give 0 for a and 1 for c.
        if (engine::Files::Extension(path) != ".txt") continue;
        const std::string name = engine::Files::FileName(path);
        dropdown->AddOptions(std::vector<std::string>{name});
        if (index) {
            const std::string stem = engine::Files::Stem(name);
            if (!stems.insert(stem).second) {
                engine::Log::Warning("ローカルフォルダが見つかりません");
                return;
            }
            S::ScenarioID[stem] = j;
        }
        ++j;
    }
    dropdown->RefreshShownValue();
}

void ScriptWorkTitle::Decide() {
    // The selector is looked up by object name, not taken from the dropdown member. If none is
    // found, S::scenario keeps its earlier value and "Main" is loaded all the same.
    engine::GameObject* named = engine::GameObject::Find(script_work_paths::kDropdownName);
    auto* selector = named ? named->GetComponent<engine::Dropdown>() : nullptr;
    PlayIn("ScriptWork");
    if (selector) {
        const int v = selector->value();
        // An empty list can still report value 0, so the index is checked against the options and
        // an empty name is used when it does not fit.
        S::scenario = v >= 0 && v < static_cast<int>(selector->options.size())
                          ? selector->options[static_cast<size_t>(v)].text
                          : std::string();
    }
    SceneChangeService::Get().LoadScene("Main");
}

void ScriptWorkTitle::API_Decide() { StartCoroutine(ServerScenarioStart()); }

engine::Routine ScriptWorkTitle::ServerScenarioStart() {
    // Input stays off across the requests, so each way out below has to turn it on again, the
    // failures included.
    MyWebRequest::SetInputActive(false);
    // Registration is needed only without a user token. The device ID is the first 16 characters
    // of a new GUID's hex text and is stored before the form is filled from it.
    if (VELQMainSystem::userToken.empty()) {
        VELQMainSystem::deviceID = engine::Crypto::NewGuidHex().substr(0, 16);
        engine::WWWForm form;
        form.AddField("deviceID", VELQMainSystem::deviceID);
        form.AddField("platform", "android");
        form.AddField("lang", "en");
        const bool registered = co_await MyWebRequest::Post("user/register", MyWebRequest::OK_RETRY, form);
        if (!registered) {
            MyWebRequest::SetInputActive(true);
            co_return;
        }
    }
    engine::WWWForm start;
    start.AddField("scenarioID", inputField ? inputField->text() : std::string());
    start.AddField("lang", LanguageCode(language));
    const bool started = co_await MyWebRequest::Post("user/scenario/start", MyWebRequest::YESNO, start);
    // Success of the call alone is not enough: scenarioStart is dereferenced next, so it has to be
    // set as well.
    if (!started || !VELQMainSystem::scenarioStart) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // The route selector counts from 0 and routeChoice from 1, so the first entry is sent on as 1.
    VELQMainSystem::scenarioStart->routeChoice = routeSelect + 1;
    MyWebRequest::SetInputActive(true);
    PlayIn("ScriptWork");
    SceneChangeService::Get().LoadScene("Main");
}

void ScriptWorkTitle::SetLanguage() {
    if (LanguageSelectDropdown) language = LanguageSelectDropdown->value();
}

void ScriptWorkTitle::SetRoute() {
    if (RouteSelectDropdown) routeSelect = RouteSelectDropdown->value();
}

bool ScriptWorkTitle::StartNormalMode() {
    // The fields are handled in turn: the launch count is saved before the timing is read, so a
    // timing that does not parse returns false with the new count already stored.
    auto n = WholeNumber(reviewDebug_Activation_InputField ? reviewDebug_Activation_InputField->text() : "");
    if (!n) {
        engine::Log::Warning("script work: the launch count is not a whole number");
        return false;
    }
    engine::Log::Info(std::to_string(*n));
    PlayerPrefs::SetInt(kActivationsKey, *n);
    PlayerPrefs::Save();
    auto m = WholeNumber(reviewDebug_NextDisplay_InputField ? reviewDebug_NextDisplay_InputField->text() : "");
    if (!m) {
        engine::Log::Warning("script work: the review timing is not a whole number");
        return false;
    }
    VELQMainSystem::UpdateReviewRecoveryTime(kReviewDays - *m, false);
    VELQMainSystem::userToken = PlayerPrefs::GetString("velq_user_token", "");
    // A non-zero value leads to "MyPage" by way of "Stopover", which needs nextScene set before it
    // loads; 0 or no stored value leads to the language choice.
    if (PlayerPrefs::GetInt("velq_first_startup", 0) != 0) {
        Stopover::nextScene = "MyPage";
        SceneChangeService::Get().LoadScene("Stopover");
    } else {
        SceneChangeService::Get().LoadScene("LanguageSelect");
    }
    return true;
}

void ScriptWorkTitle::GaugeDebug(int num) { VELQMainSystem::storyGauge = num; }

void ScriptWorkTitle::LoginBonusDebug(engine::GameObject* obj) {
    if (obj) obj->SetActive(true);
    // Set even when no object is given, so the debug state does not depend on there being
    // something to show.
    VELQMainSystem::isLoginBonusDebug = true;
}

void ScriptWorkTitle::DeleteDownloadAssets() { DownloadAssrts::DeleteDownloadAssets(); }

}  // namespace tools
