/*
 * Checks the static Application calls (links, pause, quit, frame pacing, clipboard, version) and
 * the Settings store that supplies some of their values. Both keep process-wide state, so the
 * tests inject what they need first: an opener object, a listener, or a temporary resources folder
 * that may hold a settings.json. They then read the result back through the same static calls.
 * Failures are quiet by design, a default value or a refused link, so many tests also look for the
 * matching log line.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// One table row: url goes to OpenURL unchanged, and opens is both the expected return value and
// whether the opener should be reached at all.
struct UrlCase {
    std::string url;
    bool opens;
};

class OpenUrlTest : public ::testing::TestWithParam<UrlCase> {};

// The installed opener keeps a list of what it is given, so each case can check the side effect as
// well as the returned bool.
TEST_P(OpenUrlTest, OnlyWebAndMailLinksReachTheOpener) {
    Log::SetQuiet(true);
    auto opener = std::make_shared<LoggingUrlOpener>();
    Application::SetUrlOpener(opener);
    const UrlCase& c = GetParam();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (c.opens) {
        EXPECT_EQ(opener->opened, std::vector<std::string>{c.url});
    } else {
        EXPECT_TRUE(opener->opened.empty());
        EXPECT_TRUE(Log::Contains("OpenURL: refused"));
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, OpenUrlTest,
                         ::testing::Values(UrlCase{"https://example.com/page?a=1&b=2", true},
                                           UrlCase{"http://example.com", true}, UrlCase{"HTTPS://EXAMPLE.COM/", true},
                                           UrlCase{"mailto:support@example.com?subject=Hi", true},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"intent://scan/#Intent;end", false}, UrlCase{"tel:123", false},
                                           UrlCase{"", false}, UrlCase{"example.com", false},
                                           UrlCase{"http:/example.com", false}, UrlCase{"https://", false},
                                           UrlCase{"--help", false}, UrlCase{"https://example.com/\nX", false},
                                           UrlCase{"mailto:", false}, UrlCase{"ht tp://example.com", false}));

// The repeated true is no change, so three calls give two events. This relies on starting
// unpaused: from a paused state the first two calls would be silent.
TEST(ApplicationTest, PauseEventFiresOncePerChange) {
    std::vector<bool> seen;
    Application::onPause().AddListener([&](bool p) { seen.push_back(p); });
    Application::SimulatePause(true);
    Application::SimulatePause(true);
    EXPECT_TRUE(Application::isPaused());
    Application::SimulatePause(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Application::isPaused());
}

// Quit only raises a flag and an event; the process runs on, which is why the lines after it can
// check anything.
TEST(ApplicationTest, QuitSetsTheFlagAndFiresOnce) {
    int quits = 0;
    Application::onQuit().AddListener([&] { ++quits; });
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(quits, 1);
}

TEST(ApplicationTest, FramePacingPassesThrough) {
    Application::SetTargetFrameRate(9999);
    Application::SetVSyncCount(0);
    EXPECT_EQ(FramePacing::targetFrameRate, 9999);
    EXPECT_EQ(FramePacing::vSyncCount, 0);
    // The result is exactly zero, not 1/9999 of a second (about 0.0001), so with these two
    // settings no frame time is asked for.
    EXPECT_EQ(FramePacing::FrameSeconds(), 0.0);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST(ApplicationTest, ClipboardWithoutAWindowIsKeptInMemory) {
    // The é takes more than one byte in UTF-8, so the text must come back byte for byte.
    Application::SetSystemCopyBuffer("AB12-CD34 é");
    EXPECT_EQ(Application::systemCopyBuffer(), "AB12-CD34 é");
}

TEST(ApplicationTest, PlatformAndVersion) {
    Log::SetQuiet(true);
    // The new folder holds no settings.json, so "1.0.0" below is the built-in fallback, which
    // SetVersion then overrides.
    Paths::SetResourcesPath(Paths::MakeTempFolder("res"));
    EXPECT_EQ(Application::platformName(), "android");
    EXPECT_EQ(Application::version(), "1.0.0");
    Application::SetVersion("1.0.1");
    EXPECT_EQ(Application::version(), "1.0.1");
}

TEST(ApplicationTest, VersionAndStorePageComeFromSettings) {
    const std::string dir = Paths::MakeTempFolder("res");
    ASSERT_TRUE(Files::WriteText(dir + "/settings.json",
                                 R"({"app_version": "2.3.4", "store_page_url": "https://store.example/app"})"));
    // The file is already written when the path is set, so the first version() call can find it.
    Paths::SetResourcesPath(dir);
    EXPECT_EQ(Application::version(), "2.3.4");
    EXPECT_EQ(Application::storePageUrl(), "https://store.example/app");
    Files::RemoveAll(dir);
}

// --- Settings ------------------------------------------------------------------

class SettingsTest : public ::testing::Test {
protected:
    // Reset follows the new path so that no value loaded or set by an earlier test remains. It
    // does not read the file yet: tests call Write after SetUp and still see their values, so
    // loading waits for later use.
    void SetUp() override {
        Log::SetQuiet(true);
        // Without this, a line logged by an earlier test could satisfy Log::Contains.
        Log::ClearRecent();
        dir = Paths::MakeTempFolder("settings");
        Paths::SetResourcesPath(dir);
        Settings::Reset();
    }
    void TearDown() override { Files::RemoveAll(dir); }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void Write(const std::string& text) { ASSERT_TRUE(Files::WriteText(dir + "/settings.json", text)); }

    // The fallbacks are all non-zero, true or non-empty, so a getter that returned a blank value
    // would be caught. Has comes last to show that asking with a default does not store it.
    void ExpectDefaults() {
        EXPECT_EQ(Settings::GetString("api_base_url", "https://api.default/"), "https://api.default/");
        EXPECT_EQ(Settings::GetInt("retries", 3), 3);
        EXPECT_TRUE(Settings::GetBool("verbose", true));
        EXPECT_DOUBLE_EQ(Settings::GetDouble("ratio", 0.5), 0.5);
        EXPECT_FALSE(Settings::Has("api_base_url"));
    }
    std::string dir;
};

TEST_F(SettingsTest, MissingFileGivesDefaultsAndALogLine) {
    // The reads come first because they trigger the load, and the load writes the log line.
    ExpectDefaults();
    EXPECT_TRUE(Log::Contains("settings.json not found"));
}

TEST_F(SettingsTest, MalformedFileGivesDefaultsAndALogLine) {
    // Four ways to fail: a missing closing brace, valid JSON that is an array, an empty file, and
    // bytes that are not valid UTF-8.
    for (const char* text : {"{\"api_base_url\": \"https://x/\"", "[1, 2]", "", "\xff\xfe"}) {
        Write(text);
        // Each round needs both calls: Reset forgets the previous load, and ClearRecent removes
        // its message, which would otherwise pass for this round's.
        Settings::Reset();
        Log::ClearRecent();
        ExpectDefaults();
        EXPECT_TRUE(Log::Contains("is not a JSON object")) << text;
    }
}

TEST_F(SettingsTest, ValuesOfTheFileWinAndWrongTypesFallBack) {
    // Types are not converted, except that the whole number 2 is accepted as a double. The text
    // "8080" gives the fallback 80, 99999999999 exceeds the 32-bit maximum of 2147483647 and gives
    // 7 instead of being cut down, and null counts as a wrong type.
    Write(R"({"api_base_url": "https://api.test/", "retries": 5, "verbose": false, "ratio": 2,
              "port": "8080", "big": 99999999999, "nothing": null})");
    EXPECT_EQ(Settings::GetString("api_base_url", "d"), "https://api.test/");
    EXPECT_EQ(Settings::GetInt("retries", 3), 5);
    EXPECT_FALSE(Settings::GetBool("verbose", true));
    EXPECT_DOUBLE_EQ(Settings::GetDouble("ratio", 0.5), 2.0);
    EXPECT_EQ(Settings::GetInt("port", 80), 80);
    EXPECT_TRUE(Log::Contains("\"port\" is not a 32-bit whole number"));
    EXPECT_EQ(Settings::GetInt("big", 7), 7);
    EXPECT_EQ(Settings::GetString("nothing", "d"), "d");
    EXPECT_EQ(Settings::GetString("retries", "d"), "d");
}

TEST_F(SettingsTest, SetOverridesTheFile) {
    Write(R"({"api_base_url": "https://api.test/"})");
    // Set comes before any Get, so loading the file must not put its own value over the override.
    Settings::Set("api_base_url", "http://127.0.0.1:1234/");
    EXPECT_EQ(Settings::GetString("api_base_url", "d"), "http://127.0.0.1:1234/");
}

}  // namespace
}  // namespace engine
