// The menu screen against the fake server: the cache clear (asked first; on
// YES every download time stamp gone, the cache emptied but kept, and the
// content downloaded again), the support mail's exact text, the inquiry
// page, and pictures of the menu.
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/data/Encoding.h"
#include "engine/platform/DeviceInfo.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/core/Config.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/SupportMail.h"
#include "game/ui/MenuPaths.h"
#include "game/ui/MenuScript.h"
#include "game/ui/UiScenes.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
using nlohmann::json;
namespace paths = ui::menu_paths;

// The per-language time stamps, as the download writes them.
const std::vector<std::string> kTimestampKeys = {"velq_timestamp_ja", "velq_timestamp_en", "velq_timestamp_de",
                                                 "velq_timestamp_fr", "velq_timestamp_pt", "velq_timestamp_es",
                                                 "velq_timestamp_ru", "velq_timestamp_id", "velq_timestamp_ko",
                                                 "velq_timestamp_ar", "velq_timestamp_it"};

// Drives the menu screen as a player would and checks what each tap leaves in the saved settings,
// the cache folder, the server's call list and the URL opener. SetUp gives a test eleven time
// stamps, a filled cache and a fixed device; the test then opens the menu, taps by path and steps
// frames until a dialog or scene appears. Dialogs take their replies from the answers list, so it
// must be filled before the tap that asks. Deletion, mail decoding and locale names are also
// tested directly, and the picture tests reuse the fixture in two languages.
class MenuTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        ui::RegisterUiScenes();
        // The mail tests compare the whole body, so model, system and language must not depend on
        // the machine running them.
        engine::DeviceInfo::SetCurrent(std::make_shared<engine::FixedDeviceInfo>("Pixel 9", "Android 15", "Japanese"));
        for (const auto& key : kTimestampKeys) engine::PlayerPrefs::SetString(key, "2024-05-01 10:00:00");
        engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
        engine::PlayerPrefs::SetInt("velq_force_cache_clear_107", 1);  // its one-time clear is long done
        engine::PlayerPrefs::Save();
        cache = folder + "/Cache";
        // One file lies at the top and one two folders down, so a clear that doesn't descend is
        // noticed.
        ASSERT_TRUE(engine::Files::WriteText(cache + "/old_file", "old"));
        ASSERT_TRUE(engine::Files::WriteText(cache + "/nested/deeper/inner", "inner"));
    }
    void TearDown() override {
        // The device info is static and would otherwise outlast this test.
        engine::DeviceInfo::SetCurrent(nullptr);
        FlowTest::TearDown();
    }

    // A failed ASSERT in this helper, as in Tap and ClearCache, leaves only the helper; the
    // calling test runs on.
    void OpenMenu() {
        ASSERT_NE(engine::SceneManager::LoadScene(MenuScript::kSceneName), nullptr);
        Driver().Step(2);
    }
    void Tap(const char* path) { ASSERT_TRUE(Driver().Tap(std::string(paths::kCanvas) + "/" + path)) << path; }
    // Taps the cache clear and answers its question.
    void ClearCache(bool yes) {
        answers = {yes};
        Tap(paths::kClearCache);
        // Before the question opens no dialog is showing either, so the wait also needs one to
        // have been seen; otherwise it could end at once.
        ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty() && !MyDialog::Instance()->GetShowDialog(); }));
        Driver().Step(3);
    }
    // Counts keys that exist, whatever their value: a stamp set to an empty string would still
    // count.
    int TimestampsLeft() const {
        int n = 0;
        for (const auto& key : kTimestampKeys) n += engine::PlayerPrefs::HasKey(key) ? 1 : 0;
        return n;
    }

    std::string cache;
};

TEST_F(MenuTest, NoToTheCacheClearKeepsEveryFileAndTimeStamp) {
    OpenMenu();
    ClearCache(false);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0], SystemTextManager::GetSystemTextAutoLanguageSelect(
                                  SystemTextManager::systemTextJson.etc.deletingTheCachedData));
    EXPECT_EQ(TimestampsLeft(), 11);
    EXPECT_TRUE(engine::Files::Exists(cache + "/old_file"));
    EXPECT_TRUE(engine::Files::Exists(cache + "/nested/deeper/inner"));
    EXPECT_EQ(ActiveName(), MenuScript::kSceneName);
}

TEST_F(MenuTest, YesEmptiesTheCacheForgetsEveryTimeStampAndDownloadsEverythingAgain) {
    // The content the next download finds.
    server->AddFile("android/voice_pack", "voice bytes");
    // The asset's file entry must match the path given to AddFile, or the download would ask for a
    // file the server doesn't have.
    server->WithModel([](velq::testing::Model& m) {
        m.data["timestamp"] = "2024-05-01 10:00:00";
        m.data["assets"] =
            json::array({{{"assetID", "voice_pack_android"}, {"lang", "all"}, {"file", "android/voice_pack"}}});
    });
    // A bare scene takes the place of the real loading scene, so the run ends where the download
    // hands over.
    engine::SceneManager::Register("Loading", [](engine::Scene& s) { s.CreateRoot("Arrived"); });
    OpenMenu();
    // Calls made while the menu opened are dropped, so the counts below belong to the clear and
    // its download.
    server->ClearCalls();
    answers = {true, true};  // clear, then accept the download's size
    Tap(paths::kClearCache);
    // The wait ends as soon as the download scene is active. The emptied state has to be checked
    // here, because the same scene later fills the cache and writes stamps again.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "DownloadAssets"; }));
    EXPECT_EQ(TimestampsLeft(), 0);
    for (const auto& key : kTimestampKeys) EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_user_token", ""), flow_test::kToken);  // nothing else goes
    EXPECT_TRUE(engine::Files::IsDirectory(cache));
    EXPECT_EQ(engine::Files::List(cache), std::vector<std::string>{});

    // The download scene asks for everything and fetches it into the cache.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Loading"; }, 30)) << ActiveName();
    ASSERT_FALSE(server->CallsTo("asset/get").empty());
    // With no stamp left the request carries an empty one, which is how the client asks for the
    // full content.
    EXPECT_EQ(server->CallsTo("asset/get")[0].Field("timestamp"), "");
    EXPECT_EQ(server->CallsTo("files/android/voice_pack").size(), 1u);
    // The cached file is named by the encrypted asset name without its "_android" ending, while
    // its content is stored as served. A missing file gives an empty optional and fails the
    // comparison.
    EXPECT_EQ(engine::Files::ReadText(cache + "/" + Encrypt_Decrypt::EncryptionString("voice_pack")),
              std::optional<std::string>("voice bytes"));
    // This equals the value from SetUp, so it proves a new write only because the stamp was seen
    // to be gone above.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_en", ""), "2024-05-01 10:00:00");
}

TEST_F(MenuTest, AMissingCacheFolderIsNoError) {
    engine::Files::RemoveAll(cache);
    // With a bare scene here no download runs, so no stamp can be written back before the count.
    engine::SceneManager::Register("DownloadAssets", [](engine::Scene& s) { s.CreateRoot("Arrived"); });
    OpenMenu();
    ClearCache(true);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "DownloadAssets"; }));
    EXPECT_EQ(TimestampsLeft(), 0);
}

TEST(MenuDelete, EmptiesRecursivelyAndRemovesTheRootOnlyWhenAsked) {
    const std::string root = engine::Paths::MakeTempFolder("menu_delete");
    ASSERT_TRUE(engine::Files::WriteText(root + "/a", "a"));
    ASSERT_TRUE(engine::Files::WriteText(root + "/sub/b", "b"));
    // A file without write permission must not stop the clear.
    std::filesystem::permissions(root + "/a", std::filesystem::perms::owner_read);  // read-only
    MenuScript::Delete(root, false);
    EXPECT_TRUE(engine::Files::IsDirectory(root));
    EXPECT_TRUE(engine::Files::List(root).empty());
    // The second call needs content again, to show that the root goes together with what is in it.
    ASSERT_TRUE(engine::Files::WriteText(root + "/sub/c", "c"));
    MenuScript::Delete(root, true);
    EXPECT_FALSE(engine::Files::Exists(root));
    MenuScript::Delete(root + "/nowhere", true);  // nothing there: nothing happens
}

// The mail as the composer receives it: subject and body decoded from the address.
struct Mail {
    std::string address, subject, body;
};
// Reads the last opened address. If nothing was opened or a marker is missing, the fields stay
// empty and the caller's comparisons fail instead of the helper crashing.
Mail Opened(const engine::LoggingUrlOpener& opener) {
    Mail m;
    if (opener.opened.empty()) return m;
    const std::string& url = opener.opened.back();
    const size_t q = url.find("?subject="), b = url.find("&body=");
    if (q == std::string::npos || b == std::string::npos) return m;
    m.address = url.substr(0, q);
    // The text is cut before it is decoded, since a decoded subject could itself contain "&body=".
    // The 9 is the length of "?subject=": with a 31-character address the subject starts at 40,
    // and two Korean letters escape to 18 characters, so "&body=" is found at 58 and the length is
    // 58 - 31 - 9 = 18.
    m.subject = engine::Encoding::UrlUnescape(url.substr(q + 9, b - q - 9));
    // The 6 is the length of "&body="; the body runs to the end, so it must be the last parameter.
    m.body = engine::Encoding::UrlUnescape(url.substr(b + 6));
    return m;
}

TEST_F(MenuTest, TheSupportMailCarriesTheLanguagesTextsAndTheDevicesOwnLanguage) {
    // The game's language differs from the device's on purpose: the texts follow the first, the
    // Language line the second.
    Config::languageType = Config::Korean;
    engine::PlayerPrefs::SetInt("velq_user_id", 4242);
    VELQMainSystem::appVersion = "1.2.3";
    OpenMenu();
    Tap(paths::kInquire);
    const Mail mail = Opened(*opener);
    EXPECT_EQ(mail.address, "mailto:support@velq.example.com");
    EXPECT_EQ(mail.subject, "문의");
    EXPECT_EQ(mail.body,
              "\n\n이 줄 아래에 문의 내용을 적어 주세요. 사용자 ID는 지우지 마세요.\n"
              "APP_Name : 스토리 게임\n"
              "UserID   : 4242\n"
              "Device   : Pixel 9\n"
              "OS       : Android 15\n"
              "Ver      : 1.2.3\n"
              "Language : Japanese\n");
    // Every byte outside the unreserved set is escaped.
    EXPECT_EQ(opener->opened.back().find(' '), std::string::npos);
    EXPECT_EQ(opener->opened.back().find('\n'), std::string::npos);
}

TEST_F(MenuTest, APlayerWithoutAnIdGetsABlankIdLineAndAnUnknownLanguageJapanese) {
    Config::languageType = 99;
    engine::PlayerPrefs::DeleteKey("velq_user_id");
    VELQMainSystem::appVersion = "1.0.0";
    // The mailer is called directly, so no menu has to open under language number 99.
    MailerRequest::OpenMailer();
    const Mail mail = Opened(*opener);
    EXPECT_EQ(mail.subject, "お問い合わせ");
    EXPECT_EQ(mail.body,
              "\n\nこの行より下にお問い合わせ内容をご記入ください。ユーザーIDは消さないでください。\n"
              "APP_Name : ストーリーゲーム\n"
              "UserID   : \n"
              "Device   : Pixel 9\n"
              "OS       : Android 15\n"
              "Ver      : 1.0.0\n"
              "Language : Japanese\n");
}

TEST_F(MenuTest, TheInquiryPageOpensInTheBrowser) {
    OpenMenu();
    Tap(paths::kInquiryPage);
    ASSERT_FALSE(opener->opened.empty());
    EXPECT_EQ(opener->opened.back(), "https://velq.example.com/inquiry");
}

TEST(DeviceLanguage, LocaleNamesInEnglish) {
    // Country and encoding are ignored; "C" names no language and gives "Unknown".
    EXPECT_EQ(engine::LanguageNameOfLocale("ja_JP.UTF-8"), "Japanese");
    EXPECT_EQ(engine::LanguageNameOfLocale("ko"), "Korean");
    EXPECT_EQ(engine::LanguageNameOfLocale("C.UTF-8"), "Unknown");
}

TEST_F(MenuTest, EachScreenEntryOpensItsScreen) {
    const std::pair<const char*, const char*> entries[] = {{paths::kHelp, "Help"},
                                                           {paths::kFaq, "FAQ"},
                                                           {paths::kLinks, "OsusumeGame"},
                                                           {paths::kBirthday, "BirthDayRegist"},
                                                           {paths::kConfig, "Config_Main"},
                                                           {paths::kTitleScreen, "Top"},
                                                           {paths::kLanguage, "LanguageSelect"}};
    for (const auto& [path, scene] : entries) {
        SCOPED_TRACE(path);
        // The previous tap left the menu, so each entry starts from a fresh one.
        OpenMenu();
        Tap(path);
        // A named string is captured because lambdas can't capture structured bindings before
        // C++20.
        const std::string target = scene;
        EXPECT_TRUE(StepUntil([&] { return ActiveName() == target; })) << ActiveName();
    }
}

// The language screen is reached again from the menu: later changes may be
// refused by the story, an accepted one goes through the download; the
// header's back button leads back to the menu.
TEST_F(MenuTest, TheMenuLeadsToTheLanguageScreenForALaterChange) {
    engine::PlayerPrefs::SetInt("velq_first_startup", 1);
    OpenMenu();
    Tap(paths::kLanguage);
    // The scene's name changes before the scene change has finished, so the wait covers both
    // before anything is tapped.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "LanguageSelect" && !ChangeSceneAsync::isProcessing; }));
    ASSERT_FALSE(ChangeSceneAsync::returnSceneName.empty());
    EXPECT_EQ(ChangeSceneAsync::returnSceneName.back(), MenuScript::kSceneName);
    EXPECT_FALSE(engine::HeadlessDriver::Find("LanguageSelectCanvas/InitialHeader")->activeSelf());
    // Korean while character 5 is chosen: refused in Korean, nothing changes.
    const int before = Config::languageType;
    VELQMainSystem::selectCharaNumber = 5;
    ASSERT_TRUE(Driver().Tap("LanguageSelectCanvas/Button_Korean"));
    ASSERT_TRUE(StepUntil([&] { return seenDialogs.size() == 1 && !MyDialog::Instance()->GetShowDialog(); }));
    // The "_ko" text is expected because the refusal speaks the language asked for, not the
    // current one.
    EXPECT_EQ(seenDialogs[0], SystemTextManager::GetSystemTextLanguageSelect(
                                  SystemTextManager::systemTextJson.etc.cannotChooseTheRoute2, "_ko"));
    EXPECT_EQ(Config::languageType, before);
    EXPECT_EQ(ActiveName(), "LanguageSelect");
    // Russian, asked and accepted: the new language's content is fetched.
    VELQMainSystem::selectCharaNumber = 1;
    answers = {true};
    // The answer index is reset along with the list, so the new single answer is the next one
    // read.
    nextAnswer = 0;
    server->ClearCalls();
    ASSERT_TRUE(Driver().Tap("LanguageSelectCanvas/Button_Russian"));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "DownloadAssets"; }));
    EXPECT_EQ(Config::languageType, Config::Russian);
    // A later language change must not register the player a second time.
    EXPECT_TRUE(server->CallsTo("user/register").empty());
}

struct MenuPicture {
    int language;
    const char* name;
};

class MenuPictureTest : public MenuTest, public ::testing::WithParamInterface<MenuPicture> {};

TEST_P(MenuPictureTest, TheMenuRenders) {
    // The language is set before the menu loads, so its texts are built in it.
    Config::languageType = GetParam().language;
    OpenMenu();
    // The rendered picture goes to the build folder; the reference is read from the source tree.
    const std::string actual = std::string(VELQ_BINARY_DIR) + "/title-frames/menu_" + GetParam().name + ".png";
    const auto compare = Driver().CompareFrame(
        actual, std::string(VELQ_SOURCE_DIR) + "/tests/game/ui/golden/menu_" + GetParam().name + ".png");
    EXPECT_TRUE(compare.same) << compare.message;
}

// The short name ends the test's name as well as the picture's, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, MenuPictureTest,
                         ::testing::Values(MenuPicture{Config::Japanese, "ja"}, MenuPicture{Config::English, "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
