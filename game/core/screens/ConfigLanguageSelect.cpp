/*
 * Lets the player choose the game's language and carries the choice through to the next scene.
 * SetLanguageType starts a coroutine that builds the message in the chosen language, refuses
 * choices that the current character or story rules out, asks yes or no, sets the language,
 * registers the user if needed and loads a scene. PlayerPrefs keys record how far the first start
 * has come, and busy_ covers the whole sequence, so every exit has to clear it. Buttons and
 * messages take language names from one table.
 */
#include "game/core/screens/ConfigLanguageSelect.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/net/WWWForm.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/IAtlasService.h"
#include "game/core/services/ISceneChangeService.h"

using engine::PlayerPrefs;

namespace {

// Stays 0 until a first choice has gone through; it decides the header, the refusal checks and the
// next scene.
constexpr const char* kFirstStartupKey = "velq_first_startup";
constexpr const char* kTokenKey = "velq_user_token";

// Columns: the ten suffixes, then every other suffix (Japanese names).
constexpr std::array<const char*, 10> kNameColumns = {"_de", "_fr", "_en", "_pt", "_es",
                                                      "_ru", "_id", "_ko", "_ar", "_it"};
using NameRow = std::array<const char*, 11>;

// Rows by language number; Japanese (3) has no names.
const std::array<NameRow, 11> kNames = {{
    {"Deutsch", "Allemand", "German", "Alemão", "Alemán", "немецкий", "Jerman", "독일어", "ألماني", "tedesco",
     "ドイツ語"},
    {"Französisch", "Français", "French", "Francês", "Francés", "французский", "Prancis", "프랑스어", "اللغة الفرنسية",
     "francese", "フランス語"},
    {"Englisch", "Anglais", "English", "Inglês", "Inglés", "английский", "Bahasa inggris", "영어", "الإنجليزية",
     "inglese", "英語"},
    {"", "", "", "", "", "", "", "", "", "", ""},
    {"Portugiesisch", "Portugais", "Portuguese", "Português", "Portugues", "португальский", "Portugis", "포르투갈어",
     "البرتغالية", "portoghese", "ポルトガル語"},
    {"Spanisch", "Espagnol", "Spanish", "Espanhol", "Español", "испанский", "Spanyol", "스페인어", "الأسبانية",
     "spagnolo", "スペイン語"},
    {"Russische sprache", "Russe", "Russian", "Língua russa", "Idioma ruso", "Русский язык", "Bahasa rusia", "러시아어",
     "اللغة الروسية", "Lingua russa", "ロシア語"},
    {"Indonesische Sprache", "Indonésien", "Indonesian", "Língua indonésia", "Idioma indonesio", "Индонезийский язык",
     "Bahasa indonesia", "인도네시아어", "اللغة الاندونيسية", "Lingua indonesiana", "インドネシア語"},
    {"Koreanisch", "Coréen", "Korean", "Coreano", "Coreano", "корейский", "Korea", "한국", "الكورية", "coreano",
     "韓国語"},
    {"Arabisch", "Arabe", "Arabic", "Árabe", "Arabe", "арабский", "Arab", "아랍어", "العربية", "arabo", "アラビア語"},
    {"Italienisch", "Italien", "Italian", "Italiano", "Italiano", "итальянский", "Italia", "이태리어", "الإيطالي",
     "italiano", "イタリア語"},
}};

// The suffix a button sends: Japanese and unknown numbers send none.
std::string ChoiceSuffix(int type) {
    if (type == Config::Japanese) return "";
    return Config::GetLanguageSuffix(type);
}

// Drops the leading underscore, so "_de" becomes "de". The empty test comes first because
// substr(1) on an empty string throws std::out_of_range.
std::string CodeOf(const std::string& suffix) { return suffix.empty() ? suffix : suffix.substr(1); }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

std::string ConfigLanguageSelect::GetLangageText(int type, const std::string& lang) {
    // Stops numbers outside the eleven rows before they become an index. Japanese returns here
    // too, so its empty row only keeps the later rows at their language numbers.
    if (type < 0 || type > 10 || type == Config::Japanese) return "";
    // Starts at 10, the Japanese column, which stays when no suffix matches. Type 8 with "_fr"
    // finds column 1 and gives Coréen; type 8 with an empty suffix gives 韓国語.
    size_t column = kNameColumns.size();
    for (size_t i = 0; i < kNameColumns.size(); ++i)
        if (lang == kNameColumns[i]) column = i;
    return kNames[static_cast<size_t>(type)][column];
}

std::string ConfigLanguageSelect::GetLangageText(int type) { return GetLangageText(type, Config::GetLanguage()); }

std::string ConfigLanguageSelect::GetCurrentLanguageText() { return GetLangageText(Config::languageType); }

std::string ConfigLanguageSelect::GetReplaceLanguageTag(const std::string& src, const std::string& languageText) {
    return SystemTextManager::TextReplace(src, "[language]", {languageText});
}

std::string ConfigLanguageSelect::GetReplaceLanguageTag(const std::string& src) {
    return GetReplaceLanguageTag(src, GetCurrentLanguageText());
}

void ConfigLanguageSelect::Awake() {
    const int firstStartUp = PlayerPrefs::GetInt(kFirstStartupKey, 0);
    if (initialActivationHeaderObj) initialActivationHeaderObj->SetActive(firstStartUp == 0);
    const std::pair<engine::Ref<engine::Text>*, int> labels[] = {
        {&buttonText_de, Config::German},     {&buttonText_fr, Config::French},  {&buttonText_en, Config::English},
        {&buttonText_pt, Config::Portuguese}, {&buttonText_es, Config::Spanish}, {&buttonText_ru, Config::Russian},
        {&buttonText_id, Config::Indonesian}, {&buttonText_ko, Config::Korean}};
    // Unassigned labels are skipped. The names are in the language in force when Awake runs, and
    // nothing here updates them afterwards.
    for (auto [label, type] : labels)
        if (engine::Text* t = label->get()) t->text = GetLangageText(type);
}

void ConfigLanguageSelect::SetLanguageType(int type) {
    if (busy_) return;  // one choice at a time
    StartCoroutine(SetLanguageTypeCoroutine(type));
}

engine::Routine ConfigLanguageSelect::SetLanguageTypeCoroutine(int type) {
    // Set before the first co_await, so another press while a dialog or request is open is
    // dropped.
    busy_ = true;
    const std::string lang = ChoiceSuffix(type);
    // Uses the suffix of the chosen language, not the current one, so French appears as Français
    // in its own question.
    const std::string languageText = GetLangageText(type, lang);
    // Read once and kept: the key is set to 1 further down, yet the choice between Loading and
    // DownloadAssets still needs the old value.
    const int firstStartUp = PlayerPrefs::GetInt(kFirstStartupKey, 0);
    const auto& etc = SystemTextManager::systemTextJson.etc;
    std::string message = SystemTextManager::GetSystemTextLanguageSelect(etc.startLanguageSelect, lang);

    bool refused = false;
    if (firstStartUp != 0) {
        // Korean with character 5 or 6 is refused before the scenario is looked at. Otherwise a
        // storyID containing story2 leaves only English and Portuguese: French is refused, English
        // goes on to the question. A missing status is logged and does not refuse the choice.
        if (type == Config::Korean &&
            (VELQMainSystem::selectCharaNumber == 5 || VELQMainSystem::selectCharaNumber == 6)) {
            message = SystemTextManager::GetSystemTextLanguageSelect(etc.cannotChooseTheRoute2, lang);
            refused = true;
        } else if (VELQMainSystem::ScenarioStatus* status = VELQMainSystem::GetCurrentScenarioStatus()) {
            if (Contains(status->storyID, "story2") && type != Config::English && type != Config::Portuguese) {
                message =
                    SystemTextManager::GetSystemTextLanguageSelect(etc.CannotChooseLanguageForPlayingScenario, lang);
                refused = true;
            }
        } else {
            engine::Log::Error("SetLanguageTypeCoroutine: scenarioStatus == null");
        }
    }
    message = GetReplaceLanguageTag(message, languageText);

    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) {
        engine::Log::Error("ConfigLanguageSelect: no dialog");
        busy_ = false;
        co_return;
    }
    if (refused) {
        co_await dialog->ShowDialogOK(message);
        busy_ = false;
        co_return;
    }
    co_await dialog->ShowDialogYESNO(message, "", MyDialog::M, 26, 1, 36, 1);
    const bool yes = dialog->GetReturnYESNO();
    engine::Log::Info(std::string("GetReturnYESNO : ") + (yes ? "True" : "False"));
    if (!yes) {
        busy_ = false;
        co_return;
    }

    // Runs only after a yes, so a refusal or a no leaves the language as it was.
    Config::SetLanguageType(type);

    // A registration cut off half-way on the first start is finished now.
    const bool noToken = PlayerPrefs::GetString(kTokenKey, "").empty();
    const bool unfinished = firstStartUp == 0 && PlayerPrefs::GetInt(kRegistrationCompleteKey, 0) == 0;
    if (noToken || unfinished) {
        bool registered = co_await Register(CodeOf(lang));
        if (!registered) {
            // Register switches input off and does not switch it back on, so that is done here and
            // after the scene load. On a first start the startup key is still 0, so the next
            // choice tries again.
            MyWebRequest::SetInputActive(true);
            busy_ = false;
            co_return;
        }
    }

    if (firstStartUp == 0) {
        PlayerPrefs::SetInt(kFirstStartupKey, 1);
        PlayerPrefs::Save();
    }
    AtlasService::Get().ReloadInitialAtlas();
    const std::string next = firstStartUp == 0 ? "Loading" : "DownloadAssets";
    co_await SceneChangeService::Get().LoadSceneAsyncCoroutine(next);
    MyWebRequest::SetInputActive(true);
    busy_ = false;
}

engine::Routine ConfigLanguageSelect::Register(std::string langCode) {
    MyWebRequest::SetInputActive(false);
    const std::string stored = PlayerPrefs::GetString(kTokenKey, "");
    if (!stored.empty() && VELQMainSystem::userToken.empty()) VELQMainSystem::userToken = stored;
    if (stored.empty()) {
        // Reached only without a stored token; a half-finished registration that has one goes
        // straight to user/status.
        VELQMainSystem::deviceID = engine::Crypto::NewGuidHex().substr(0, 16);
        engine::WWWForm form;
        form.AddField("deviceID", VELQMainSystem::deviceID);
        form.AddField("platform", "android");
        form.AddField("lang", langCode);
        bool ok = co_await MyWebRequest::Post("user/register", MyWebRequest::OK_RETRY, form);
        if (!ok) co_return;
    }
    co_await MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY);
    engine::WWWForm names;
    names.AddField("firstName", kPlaceholderName);
    names.AddField("lastName", kPlaceholderName);
    names.AddField("lang", langCode);
    bool saved = co_await MyWebRequest::Post("user/name/save", MyWebRequest::OK_RETRY, names);
    if (!saved) co_return;
    // Written only once the names are saved. If saving fails the key is not set, and on a first
    // start the next choice comes back here.
    PlayerPrefs::SetInt(kRegistrationCompleteKey, 1);
    PlayerPrefs::Save();
    // The caller's co_await reads this as success; the earlier co_return exits end without it.
    co_yield true;
}
