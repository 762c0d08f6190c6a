// The language screen: the first start against the fake server, later
// changes with their refusals, and the language names.
#include <regex>

#include "engine/data/PlayerPrefs.h"
#include "engine/net/StepFrames.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/core/screens/LanguageSelectPaths.h"
#include "game/core/services/IAtlasService.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

using engine::PlayerPrefs;
using velq::testing::Fault;
namespace paths = screens::language_paths;
namespace ui = engine::ui;

namespace {

// Joins canvas, button and caption into the full path of the text on one language button.
std::string Caption(const std::string& language) {
    return ui::Join(ui::Join(paths::kCanvas, paths::Button(language)), paths::kButtonCaption);
}

// Takes a pointer to member instead of an entry, so the table of cases can be built before the
// system texts are loaded; the entry is looked up when the test runs.
const SystemTextManager::SystemLanguage& EtcEntry(
    const SystemTextManager::SystemLanguage SystemTextManager::SystemTextItem_ETC::*m) {
    return SystemTextManager::systemTextJson.etc.*m;
}

// Builds an expected dialog text: the entry in the language of the suffix, with its tag replaced
// by the language's name. It uses the screen's own helpers, so it checks which entry and language
// are chosen, not the wording.
std::string In(const SystemTextManager::SystemLanguage& entry, const std::string& suffix, const std::string& language) {
    return ConfigLanguageSelect::GetReplaceLanguageTag(SystemTextManager::GetSystemTextLanguageSelect(entry, suffix),
                                                       language);
}

}  // namespace

// Starts only the server. Each test prepares the prefs and the static state first and then loads
// the scene itself, because the screen decides between first start and later change from what it
// finds.
class LanguageSelectTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartServer("new_player");
    }

    void Choose(const char* button) { Tap(ui::Join(paths::kCanvas, paths::Button(button))); }

    // Needs both the scene's name and an object called Arrived in it, so the name of the active
    // scene alone is not enough.
    bool Arrived(const char* scene) {
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active && active->name() == scene && Find("Arrived");
    }

    // Steps until the scene is active, answering nothing.
    bool WaitForScene(const char* scene) {
        // Gives false when the limit is reached first, which the callers turn into a fatal
        // failure.
        return engine::StepFramesUntil([&] { return Arrived(scene); }, 20);
    }

    // A player who finished the first start long ago.
    void ReturningPlayer() {
        // The flag makes the screen treat a choice as a later change, and the token from the
        // sign-in means no account has to be registered.
        PlayerPrefs::SetInt("velq_first_startup", 1);
        SignIn("token-returning");
    }

    // The current story of the selected character, by its ID.
    static void PlayingStory(const std::string& storyID) {
        // Writes the same story into the character list and the scenario status, so both agree.
        // Three characters exist, and number 1 is the one with the story.
        VELQMainSystem::characterGet = std::make_shared<VELQMainSystem::CharacterGet>();
        VELQMainSystem::characterGet->characters.resize(3);
        VELQMainSystem::characterGet->characters[1].storyID = storyID;
        VELQMainSystem::userStatus = std::make_shared<VELQMainSystem::UserStatus>();
        VELQMainSystem::ScenarioStatus status;
        status.storyID = storyID;
        VELQMainSystem::userStatus->scenarioStatus.push_back(status);
        // A test that needs another character has to set its number after calling this, or it is
        // overwritten here.
        VELQMainSystem::selectCharaNumber = 1;
    }

    // What a restarted process starts with: the store as it is, fresh
    // statics and a new common dialog.
    void Restart() {
        // The prefs are left alone on purpose: after this, the token and the device ID can come
        // only from the store, as in a new process.
        engine::Destroy(dialogObj);
        Frames();
        dialogObj = engine::Instantiate(*engine::Resources::LoadTemplate(MyDialog::kTemplatePath));
        engine::DontDestroyOnLoad(dialogObj);
        dialog = dialogObj->GetComponent<MyDialog>();
        VELQMainSystem::userToken.clear();
        VELQMainSystem::deviceID.clear();
        Load(screens::kLanguageSelectScene);
    }

    // Keeps the order of the requests, so comparing the whole list also catches a missing, extra
    // or repeated call.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& c : server->Calls()) out.push_back(c.path);
        return out;
    }
};

// Follows one complete first start: question, registration, status, names, flags, next scene.
TEST_F(LanguageSelectTest, FirstStartRegistersFetchesStatusSavesNamesMarksTheStartAndLoads) {
    Load(screens::kLanguageSelectScene);
    EXPECT_TRUE(Find(ui::Join(paths::kCanvas, paths::kInitialHeader))->activeSelf());
    Choose("English");
    ASSERT_TRUE(AnswerDialog(true));
    EXPECT_EQ(seenDialogs[0].panel, "YesNo");
    EXPECT_EQ(seenDialogs[0].text, "Start the game in English?");
    ASSERT_TRUE(WaitForScene("Loading"));

    // Registration has to come first because the later calls carry its token. The check is fatal
    // since the lines below index three calls.
    ASSERT_EQ(Paths(), (std::vector<std::string>{"user/register", "user/status", "user/name/save"}));
    auto calls = server->Calls();
    // The whole string has to match: exactly 16 lowercase hexadecimal digits, nothing before or
    // after.
    EXPECT_TRUE(std::regex_match(calls[0].Field("deviceID"), std::regex("[0-9a-f]{16}")));
    EXPECT_EQ(calls[0].Field("platform"), "android");
    EXPECT_EQ(calls[0].Field("lang"), "en");
    const std::string token = PlayerPrefs::GetString("velq_user_token", "");
    ASSERT_FALSE(token.empty());
    // The token that was stored is the one sent with the very next request.
    EXPECT_EQ(calls[1].token, token);
    EXPECT_EQ(calls[2].Field("firstName"), "dummy");
    EXPECT_EQ(calls[2].Field("lastName"), "dummy");
    EXPECT_EQ(calls[2].Field("lang"), "en");

    // The default of -1 is no language number, so a missing key cannot pass for a stored language.
    EXPECT_EQ(PlayerPrefs::GetInt("velq_language_type", -1), Config::English);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(ConfigLanguageSelect::kRegistrationCompleteKey, 0), 1);
    // The device ID sent to the server is also the one kept, so a later start can present the same
    // one.
    EXPECT_EQ(PlayerPrefs::GetString("velq_device_id", ""), calls[0].Field("deviceID"));
    EXPECT_FALSE(PlayerPrefs::GetString("velq_transfer_code", "").empty());
    EXPECT_TRUE(InputActive());
}

// The names on the buttons follow the current language, not the language each button stands for.
// They are filled on loading, hence the new Load after each change.
TEST_F(LanguageSelectTest, ButtonsAreNamedInTheCurrentLanguage) {
    Config::languageType = Config::Japanese;
    Load(screens::kLanguageSelectScene);
    EXPECT_EQ(Get<engine::Text>(Caption("French"))->text, "フランス語");
    EXPECT_EQ(Get<engine::Text>(Caption("Korean"))->text, "韓国語");
    Config::languageType = Config::German;
    Load(screens::kLanguageSelectScene);
    EXPECT_EQ(Get<engine::Text>(Caption("English"))->text, "Englisch");
}

TEST_F(LanguageSelectTest, AnsweringNoChangesNothing) {
    Load(screens::kLanguageSelectScene);
    Choose("German");
    ASSERT_TRUE(AnswerDialog(false));
    // Gives a routine that wrongly went on after No enough frames to send a request or write a
    // key.
    Frames(30);
    EXPECT_EQ(seenDialogs[0].text, "Spiel auf Deutsch starten?");  // asked in the chosen language
    // Even the language is not stored until the player has said yes.
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_language_type"));
    EXPECT_EQ(server->CallCount(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup", 0), 0);
}

TEST_F(LanguageSelectTest, ARegistrationCutOffAfterTheTokenIsFinishedOnTheNextChoiceWithoutRegisteringAgain) {
    // Lets registration and status succeed and blocks the last request, however often it is
    // retried.
    server->FailAlways(Fault::Http500(), "user/name/save");
    Load(screens::kLanguageSelectScene);
    Choose("French");
    ASSERT_TRUE(AnswerDialog(true));
    // The names cannot be saved; the player gives up and the process ends
    // while the retry notice is up.
    ASSERT_TRUE(engine::StepFramesUntil([&] { return DialogUp() && ShownPanel(); }, 20));
    // The token is written as soon as registration succeeds, before the names are saved. That is
    // what lets the next run carry on with the same account.
    const std::string token = PlayerPrefs::GetString("velq_user_token", "");
    ASSERT_FALSE(token.empty());
    // Both flags wait for the last step, so an interrupted start still counts as a first start.
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(ConfigLanguageSelect::kRegistrationCompleteKey, 0), 0);

    server->ClearFaults();
    // Without this the calls of the first run would appear in the list compared below.
    server->ClearCalls();
    Restart();
    EXPECT_TRUE(Find(ui::Join(paths::kCanvas, paths::kInitialHeader))->activeSelf());  // still the first start
    Choose("French");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(WaitForScene("Loading"));
    // Same account: no second registration, but the skipped steps run.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"user/status", "user/name/save"}));
    // The token from before the restart is sent, which shows that the account was read from the
    // store.
    EXPECT_EQ(server->Calls()[0].token, token);
    EXPECT_EQ(server->Calls()[1].Field("lang"), "fr");
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(ConfigLanguageSelect::kRegistrationCompleteKey, 0), 1);
}

TEST_F(LanguageSelectTest, AFailedNameSaveLeavesTheScreenUpWithInputAndTheLanguageStored) {
    // A refused account gives false: the routine stops before the flag.
    server->FailNext(Fault::AuthError(), 1, "user/name/save");
    Load(screens::kLanguageSelectScene);
    Choose("Spanish");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(AnswerDialog(true));  // the notice of the refused account
    Frames(10);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"user/register", "user/status", "user/name/save"}));
    // The language is stored although the names failed, and both start flags remain unset.
    EXPECT_EQ(PlayerPrefs::GetInt("velq_language_type", -1), Config::Spanish);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(ConfigLanguageSelect::kRegistrationCompleteKey, 0), 0);
    EXPECT_TRUE(InputActive());
    EXPECT_TRUE(Arrived(screens::kLanguageSelectScene) || Find("LanguageSelect"));
    // The routine must not stay busy after stopping early, since the player has to choose again on
    // this same screen.
    EXPECT_FALSE(Get<ConfigLanguageSelect>("LanguageSelect")->busy());
    // A new choice starts over and completes the same account.
    Choose("Spanish");
    // The fault was set for one call only, so this second attempt goes through without clearing
    // it.
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(WaitForScene("Loading"));
    // The calls were not cleared in between, so a single registration covers both attempts.
    EXPECT_EQ(server->CallsTo("user/register").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt(ConfigLanguageSelect::kRegistrationCompleteKey, 0), 1);
}

TEST_F(LanguageSelectTest, ALaterChangeWithATokenCallsNothingAndGoesToTheDownload) {
    ReturningPlayer();
    Load(screens::kLanguageSelectScene);
    // The header for the first start is hidden once the first-start flag is set.
    EXPECT_FALSE(Find(ui::Join(paths::kCanvas, paths::kInitialHeader))->activeSelf());
    Choose("Russian");
    ASSERT_TRUE(AnswerDialog(true));
    // A later change leads to the download scene, where the first start went to Loading.
    ASSERT_TRUE(WaitForScene("DownloadAssets"));
    EXPECT_EQ(server->CallCount(), 0u);
    EXPECT_EQ(Config::languageType, Config::Russian);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_language_type", -1), Config::Russian);
    EXPECT_TRUE(InputActive());
}

// One later change of language: the button tapped, the selected character and story, and the
// dialog expected for them. The text and the suffix name the expected entry and the language it is
// read in.
struct RefusalCase {
    const char* name;
    const char* button;
    int chara;
    const char* storyID;  // "" for none
    bool refused;
    const SystemTextManager::SystemLanguage SystemTextManager::SystemTextItem_ETC::*text;
    const char* suffix;
    const char* language;  // the name in itself
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class LanguageRefusalTest : public LanguageSelectTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LanguageRefusalTest, ALaterChangeIsRefusedOnlyWhereTheStoryLacksTheLanguage) {
    const RefusalCase& c = GetParam();
    ReturningPlayer();
    // Also stores the language, so the check at the end can tell that the refused or declined
    // choice did not replace it.
    Config::SetLanguageType(Config::English);
    // A case without a story of its own plays story1_01, where the German case is not refused, so
    // only the character number can cause a refusal.
    PlayingStory(*c.storyID ? c.storyID : "story1_01");
    // Has to follow PlayingStory, which selects character 1.
    VELQMainSystem::selectCharaNumber = c.chara;
    Load(screens::kLanguageSelectScene);
    Choose(c.button);
    // Closes the notice of a refusal and declines the question otherwise, so in either case
    // nothing may have changed afterwards.
    ASSERT_TRUE(AnswerDialog(false));
    // A refusal must not be followed by the question whether to start.
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].panel, c.refused ? "OK" : "YesNo");
    EXPECT_EQ(seenDialogs[0].text, In(EtcEntry(c.text), c.suffix, c.language));
    EXPECT_EQ(PlayerPrefs::GetInt("velq_language_type", -1), Config::English);
    EXPECT_EQ(server->CallCount(), 0u);
}

using ETC = SystemTextManager::SystemTextItem_ETC;
// Korean is refused for characters 5 and 6 but not for 1. In story2_01 German is refused while
// English and Portuguese are still asked about, and in story1_01 German is asked about too.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageRefusalTest,
    ::testing::Values(
        RefusalCase{"KoreanWithCharacter5", "Korean", 5, "", true, &ETC::cannotChooseTheRoute2, "_ko", "한국"},
        RefusalCase{"KoreanWithCharacter6", "Korean", 6, "", true, &ETC::cannotChooseTheRoute2, "_ko", "한국"},
        RefusalCase{"KoreanWithCharacter1", "Korean", 1, "", false, &ETC::startLanguageSelect, "_ko", "한국"},
        RefusalCase{"GermanInStory2", "German", 1, "story2_01", true, &ETC::CannotChooseLanguageForPlayingScenario,
                    "_de", "Deutsch"},
        RefusalCase{"EnglishInStory2", "English", 1, "story2_01", false, &ETC::startLanguageSelect, "_en", "English"},
        RefusalCase{"PortugueseInStory2", "Portuguese", 1, "story2_01", false, &ETC::startLanguageSelect, "_pt",
                    "Português"},
        RefusalCase{"GermanInStory1", "German", 1, "story1_01", false, &ETC::startLanguageSelect, "_de", "Deutsch"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets up a character and a story that both have refusals for a later change. The first-start flag
// is missing, so Korean still gets the question.
TEST_F(LanguageSelectTest, OnTheFirstStartNoRefusalApplies) {
    PlayingStory("story2_01");
    VELQMainSystem::selectCharaNumber = 5;
    Load(screens::kLanguageSelectScene);
    Choose("Korean");
    ASSERT_TRUE(AnswerDialog(false));
    EXPECT_EQ(seenDialogs[0].panel, "YesNo");
}

// PlayingStory is not called, so there is no status to check the story against; the change is then
// neither refused nor dropped.
TEST_F(LanguageSelectTest, WithoutAScenarioStatusTheChangeIsLoggedAndAsked) {
    ReturningPlayer();
    Load(screens::kLanguageSelectScene);
    Choose("German");
    ASSERT_TRUE(AnswerDialog(false));
    EXPECT_EQ(seenDialogs[0].panel, "YesNo");
    EXPECT_TRUE(engine::Log::Contains("SetLanguageTypeCoroutine: scenarioStatus == null"));
}

TEST(LanguageNames, ByNumberAndSuffix) {
    EXPECT_EQ(ConfigLanguageSelect::GetLangageText(1, "_ja"), "フランス語");
    // With an empty or unknown suffix the name comes back in Japanese.
    EXPECT_EQ(ConfigLanguageSelect::GetLangageText(1, ""), "フランス語");
    EXPECT_EQ(ConfigLanguageSelect::GetLangageText(1, "_xx"), "フランス語");
    EXPECT_EQ(ConfigLanguageSelect::GetLangageText(8, "_ko"), "한국");
    EXPECT_EQ(ConfigLanguageSelect::GetLangageText(6, "_de"), "Russische sprache");
    EXPECT_EQ(ConfigLanguageSelect::GetLangageText(10, "_ar"), "الإيطالي");
    // Numbers without a name give an empty text in whichever language is asked for. 3 lies between
    // valid numbers, 11 and -1 outside them.
    for (const char* suffix : {"_en", "_ja", "_de", ""}) {
        EXPECT_EQ(ConfigLanguageSelect::GetLangageText(3, suffix), "");
        EXPECT_EQ(ConfigLanguageSelect::GetLangageText(11, suffix), "");
        EXPECT_EQ(ConfigLanguageSelect::GetLangageText(-1, suffix), "");
    }
    Config::languageType = Config::Spanish;
    EXPECT_EQ(ConfigLanguageSelect::GetCurrentLanguageText(), "Español");
    // Only the first tag is replaced; a second one stays in the text as it is.
    EXPECT_EQ(ConfigLanguageSelect::GetReplaceLanguageTag("[language] / [language]"), "Español / [language]");
}

// Builds on ScreenTest directly because drawing the screen needs no server.
class LanguagePictureTest : public ScreenTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LanguagePictureTest, TheScreenRendersInTheLanguage) {
    Config::languageType = GetParam().language;
    Load(screens::kLanguageSelectScene);
    SaveFrame(std::string("language_select_") + GetParam().name);
    EXPECT_GT(DistinctColours(), 5u);
    // The English button's caption is drawn.
    engine::Vector2 c = CentreOf(Find(ui::Join(paths::kCanvas, paths::Button("English"))));
    // Searches a field of 300 by 40 pixels around the centre of the button in steps of two, and
    // both loops stop at the first bright pixel. One fixed point could miss the strokes of the
    // letters.
    bool inked = false;
    for (int dx = -150; dx < 150 && !inked; dx += 2)
        for (int dy = -20; dy < 20 && !inked; dy += 2)
            inked = renderer.PixelAt(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy).r > 0.8f;
    EXPECT_TRUE(inked);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguagePictureTest,
                         ::testing::Values(PictureCase{Config::English, "en"}, PictureCase{Config::Japanese, "ja"}),
                         PictureName);

TEST_F(LanguageSelectTest, TheChosenLanguagesAtlasIsReloadedBeforeTheSceneChanges) {
    // Counts the reloads and notes the language in force at that moment, which could not be told
    // afterwards.
    struct Atlas : IAtlasService {
        int reloads = 0;
        int languageAtReload = -1;
        void ReloadInitialAtlas() override {
            ++reloads;
            languageAtReload = Config::languageType;
        }
    };
    auto atlas = std::make_shared<Atlas>();
    AtlasService::Bind(atlas);
    // Records the requested scenes instead of changing to them, so the test can wait for the
    // request and then look at the atlas.
    auto scenes = std::make_shared<RecordingSceneChange>();
    SceneChangeService::Bind(scenes);
    ReturningPlayer();
    Load(screens::kLanguageSelectScene);
    Choose("Russian");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(engine::StepFramesUntil([&] { return !scenes->loads.empty(); }, 20));
    EXPECT_EQ(atlas->reloads, 1);
    // The new language has to be set before the reload, or the atlas of the old one would be
    // loaded again.
    EXPECT_EQ(atlas->languageAtReload, Config::Russian);
    EXPECT_EQ(scenes->loads, std::vector<std::string>{"DownloadAssets"});
    // The service is static and would otherwise keep this test's atlas for the tests that follow.
    AtlasService::Bind(nullptr);
}
