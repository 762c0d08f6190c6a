// The text-field name entry against the fake server: the fields cut at five
// characters, the enter button's rule, the save with its "ja" form, the
// once-per-installation analytics event, a name the server refuses, and the
// way on afterwards.
#include <tuple>

#include "engine/platform/Analytics.h"
#include "engine/ui/InputField.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/flow/NameEntry.h"
#include "game/flow/NameEntryPaths.h"
#include "game/flow/Stopover.h"
#include "tests/game/flow/TitleTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace paths = flow::name_paths;

// Runs the screen against the base fixture's fake server, with a recording analytics client and
// two known stored names. A test can thus tell a stored name from an untouched one: after a
// refusal the names must still read Mio and Aoba.
class NameEntryTest : public flow_test::TitleFlowTest {
protected:
    void SetUp() override {
        TitleFlowTest::SetUp();
        // A new recorder for each test, so its token list starts empty and a count of one is that
        // test's own event.
        analytics = std::make_shared<engine::RecordingAttributionClient>();
        engine::AttributionClient::SetCurrent(analytics);
        // The scenes a save can leave for are bare stands with one root object, so the way on can
        // be followed without the real screens.
        for (const char* stand : {"Stopover", "Story"})
            engine::SceneManager::Register(stand, [](engine::Scene& s) { s.CreateRoot("Arrived"); });
        ADVManagerStatics::playername = "Mio";
        ADVManagerStatics::playerlastnames = "Aoba";
    }
    void TearDown() override {
        // The current client is process-wide, so it is taken out before the base fixture goes down
        // and later tests do not record into this one.
        engine::AttributionClient::SetCurrent(nullptr);
        TitleFlowTest::TearDown();
    }

    // Looks the field up by its path on each call instead of keeping a pointer, because the tests
    // load the scene more than once.
    static engine::InputField* Field(const char* name) {
        return engine::HeadlessDriver::Get<engine::InputField>(std::string(paths::kFieldCanvas) + "/Window/" + name);
    }
    static engine::Button* Enter() {
        return engine::HeadlessDriver::Get<engine::Button>(std::string(paths::kFieldCanvas) + "/Window/" +
                                                           paths::kEnter);
    }
    NameInput_InputField* Entry() { return Component<NameInput_InputField>("NameInput_InputField"); }

    // Types the names and runs the save to its end.
    void Save(const std::string& last, const std::string& first) {
        Field(paths::kLastName)->set_text(last);
        Field(paths::kFirstName)->set_text(first);
        // Cleared after typing and before the save, so the call counts belong to this save alone,
        // also when a test saves twice.
        server->ClearCalls();
        // The assertion only says that the coroutine ran to its end; a refused save passes it too.
        // Whether the name was accepted is read from result afterwards.
        ASSERT_TRUE(RunOn(Entry(), Entry()->DecideCoroutine()));
    }

    std::shared_ptr<engine::RecordingAttributionClient> analytics;
};

TEST_F(NameEntryTest, TheFieldsShowTheStoryNamesAndTheButtonWaitsForTheSecondFrame) {
    // Loaded directly and not through Open, because the test has to see the first frame and steps
    // the frames itself.
    ASSERT_NE(engine::SceneManager::LoadScene(NameInput_InputField::kSceneName), nullptr);
    Driver().Step();
    EXPECT_EQ(Field(paths::kLastName)->text(), "Aoba");
    EXPECT_EQ(Field(paths::kFirstName)->text(), "Mio");
    EXPECT_FALSE(Enter()->interactable());  // the first frame, whatever the fields hold
    Driver().Step();
    EXPECT_TRUE(Enter()->interactable());
    Field(paths::kFirstName)->set_text("");
    // The button's rule is evaluated as frames run, so one step after emptying a single field is
    // enough to switch it off again.
    Driver().Step();
    EXPECT_FALSE(Enter()->interactable());
}

// A new player's names are the registration's placeholders: the fields suggest a name in the player's language.
TEST_F(NameEntryTest, TheRegistrationsPlaceholderNamesAreNeverShown) {
    ADVManagerStatics::playername = ConfigLanguageSelect::kPlaceholderName;
    ADVManagerStatics::playerlastnames = ConfigLanguageSelect::kPlaceholderName;
    // The language is set before each load, since the suggestion is checked on a freshly loaded
    // screen. Korean, for example, must show 호시 and 소라.
    for (auto [language, last, first] :
         {std::tuple{Config::English, "Hoshi", "Sora"}, std::tuple{Config::Korean, "호시", "소라"},
          std::tuple{Config::Japanese, "ほし", "そら"}}) {
        Config::languageType = language;
        ASSERT_NE(engine::SceneManager::LoadScene(NameInput_InputField::kSceneName), nullptr);
        // Two steps, because the button stays off during the first frame even when both fields are
        // filled.
        Driver().Step(2);
        EXPECT_EQ(Field(paths::kLastName)->text(), last);
        EXPECT_EQ(Field(paths::kFirstName)->text(), first);
        EXPECT_TRUE(Enter()->interactable());
    }
    // The language is static and outlives the scene, so it is put back for the tests that follow.
    Config::languageType = Config::English;
}

// One row of the cut test: name becomes the suffix of the generated test, typed goes into the
// field and kept is what must remain.
struct CutCase {
    const char* name;
    const char* typed;
    const char* kept;
};

class NameCutTest : public NameEntryTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(NameCutTest, AFieldKeepsItsFirstFiveCharacters) {
    Open(NameInput_InputField::kSceneName);
    for (const char* field : {paths::kLastName, paths::kFirstName}) {
        Field(field)->set_text(GetParam().typed);
        // The text is read only after a frame has run, which is when the cut must have taken
        // effect.
        Driver().Step();
        EXPECT_EQ(Field(field)->text(), GetParam().kept) << field;
    }
}

// The cut counts characters, not bytes. In UTF-8 the six kana take 18 bytes and the five kept ones
// 15, while ほしぞらX mixes widths, has exactly five characters and must stay whole. A cut by bytes
// would fail on these rows.
INSTANTIATE_TEST_SUITE_P(Cases, NameCutTest,
                         ::testing::Values(CutCase{"Latin", "Abcdef", "Abcde"},
                                           CutCase{"Kana", "あいうえおか", "あいうえお"},
                                           CutCase{"Kanji", "佐藤花子太郎", "佐藤花子太"},
                                           CutCase{"Five", "ほしぞらX", "ほしぞらX"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NameEntryTest, ASaveSendsTheNamesInJapaneseAndRecordsTheEventOnce) {
    Config::languageType = Config::English;
    Open(NameInput_InputField::kSceneName);
    Save("Sato", "Yui");
    EXPECT_TRUE(result);
    ASSERT_EQ(server->CallsTo("user/name/save").size(), 1u);
    const auto call = server->CallsTo("user/name/save")[0];
    // Compares the whole list, so an extra, missing or reordered request field fails here.
    EXPECT_EQ(call.FieldNames(), (std::vector<std::string>{"firstName", "lastName", "lang"}));
    EXPECT_EQ(call.Field("firstName"), "Yui");
    EXPECT_EQ(call.Field("lastName"), "Sato");
    // The form is "ja" although the player's language was set to English above.
    EXPECT_EQ(call.Field("lang"), "ja");
    EXPECT_EQ(ADVManagerStatics::playername, "Yui");
    EXPECT_EQ(ADVManagerStatics::playerlastnames, "Sato");
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0], Etc(EtcTexts().nameChangeCompleted));
    EXPECT_EQ(analytics->tokens, std::vector<std::string>{"q7m2dn"});
    // This stored key is what the second save finds, and why it records no further event.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(NameInput_InputField::kAnalyticsKey, 0), 1);
    EXPECT_EQ(ActiveName(), NameInput_InputField::kSceneName);  // outside a story the screen stays
    EXPECT_TRUE(flow_test::InputActive());

    Save("Sato", "Rin");
    // One call again, because Save cleared the earlier one: a later save still reaches the server.
    // The token list is not cleared, so its count of one covers both saves.
    EXPECT_EQ(server->CallsTo("user/name/save").size(), 1u);
    EXPECT_EQ(analytics->tokens.size(), 1u);  // once per installation
}

TEST_F(NameEntryTest, ANameTheServerRefusesStoresNothing) {
    // The listed text is "bad" and the typed name is "Xbad", so the fake server also refuses a
    // name that merely contains a listed one.
    server->WithModel([](velq::testing::Model& m) { m.data["refusedNames"] = {"bad"}; });
    Open(NameInput_InputField::kSceneName);
    answers = {true, false};  // a YES would send the refused name again
    std::string lastBefore;
    // Read before the save, so the last check compares the server's record with its real earlier
    // value instead of a literal.
    server->WithModel([&](velq::testing::Model& m) { lastBefore = m.data["players"][0]["status"]["lastName"]; });
    Save("Xbad", "Yui");
    EXPECT_FALSE(result);
    // A refusal is told with the server's message, once: sending the same name again brings the same answer.
    EXPECT_EQ(server->CallsTo("user/name/save").size(), 1u);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0], "name error");
    EXPECT_EQ(ADVManagerStatics::playername, "Mio");
    EXPECT_EQ(ADVManagerStatics::playerlastnames, "Aoba");
    EXPECT_TRUE(analytics->tokens.empty());
    // The key stays unset after a refusal, so a later accepted name can still record the event.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(NameInput_InputField::kAnalyticsKey, 0), 0);
    EXPECT_EQ(Field(paths::kLastName)->text(), "Xbad");  // the screen stays as typed
    EXPECT_EQ(ActiveName(), NameInput_InputField::kSceneName);
    EXPECT_TRUE(flow_test::InputActive());
    server->WithModel(
        [&](velq::testing::Model& m) { EXPECT_EQ(m.data["players"][0]["status"]["lastName"], lastBefore); });
}

// Save calls the coroutine directly and so goes past the button, which would be off with an empty
// field. The single call shows that the request is still sent and that the refusal is the server's
// answer.
TEST_F(NameEntryTest, AnEmptyNameIsRefusedByTheServer) {
    Open(NameInput_InputField::kSceneName);
    Save("", "Yui");
    EXPECT_FALSE(result);
    EXPECT_EQ(server->CallsTo("user/name/save").size(), 1u);
}

TEST_F(NameEntryTest, InsideAStoryTheSaveResumesItThroughTheHub) {
    ADVManagerStatics::advReturn = true;
    Open(NameInput_InputField::kSceneName);
    Save("Sato", "Yui");
    // The scene change goes on after the save's coroutine has ended, so frames are stepped until
    // the hub is the active scene.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Stopover"; }));
    EXPECT_EQ(Stopover::nextScene, "Main");
    EXPECT_TRUE(Stopover::nowloading);
}

TEST_F(NameEntryTest, DuringThePrologueTheSaveGoesOnToTheStoryScreen) {
    VELQMainSystem::isPrologue = true;
    Open(NameInput_InputField::kSceneName);
    Save("Sato", "Yui");
    // The scene change is asked for the story screen (its own server calls follow).
    ASSERT_TRUE(Entry()->changeSceneAsync);
    // Only the requested target is checked, without waiting for the arrival. The check after it
    // makes sure that the hub was not handed the way back into a story.
    EXPECT_EQ(Entry()->changeSceneAsync->nextscene, "Story");
    EXPECT_NE(Stopover::nextScene, "Main");
}

}  // namespace
