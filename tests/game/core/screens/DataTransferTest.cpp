// The data-transfer screen: setting the take-over password, seeing the code
// again, copying it; the password is masked while typed, shown on the code
// panel so the player can note it, never logged, and kept only as a salted
// digest.
#include "engine/data/Crypto.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/net/StepFrames.h"
#include "engine/platform/Application.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/Config.h"
#include "game/core/screens/DataTransferManager.h"
#include "game/core/screens/DataTransferPaths.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

using engine::PlayerPrefs;
using velq::testing::Fault;
namespace paths = screens::transfer_paths;
namespace ui = engine::ui;

namespace {
// The fixture stores this code in the prefs before the screen loads, and the tests expect it back
// unchanged on the code panel and the clipboard.
constexpr const char* kCode = "TC7Q2M9XKD";
}

// Puts a signed-in player with a transfer code but no password in front of the loaded screen. The
// server, the sign-in and the code must be in place before Load, so that the screen is built from
// them.
class DataTransferTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartServer("mid_story");
        SignIn("token-mid-story");
        PlayerPrefs::SetString(DataTransferManager::kTransferCodeKey, kCode);
        // Installed before Load, so lines logged while the screen starts up are collected along
        // with those of the later steps.
        engine::Log::SetSink([this](engine::LogLevel, const std::string& line) { logged.push_back(line); });
        Load(screens::kDataTransferScene);
        m = Get<DataTransferManager>("DataTransfer");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m without
        // checking it again.
        ASSERT_NE(m, nullptr);
    }

    // Takes a path below the canvas. An object that does not exist counts as not shown, and so
    // does one whose parent is inactive, because activeInHierarchy is asked rather than the
    // object's own flag.
    bool Shown(const char* path) {
        engine::GameObject* go = Find(ui::Join(paths::kCanvas, path));
        return go && go->activeInHierarchy();
    }
    void TapUi(const char* path) { Tap(ui::Join(paths::kCanvas, path)); }

    // Focuses a field with a tap and types into it as the player does.
    void TypeInto(const char* path, const std::string& text) {
        TapUi(path);
        engine::InputDriver::Type(text);
        Frames(2);
    }

    // Returns right after the OK tap, while a save may still be running; callers go on with Settle
    // before they look at the result. The ASSERT inside ends only this helper, not the calling
    // test.
    void Create(const std::string& password, const std::string& retype) {
        TapUi(paths::kCreateCodeButton);
        ASSERT_TRUE(Shown(paths::kCreatePanel));
        TypeInto(paths::kCreatePassword, password);
        TypeInto(paths::kCreateRetype, retype);
        TapUi(paths::kCreateOk);
    }

    // Waits for the password call's end (or a dialog).
    void Settle() {
        // Either outcome ends the wait: a dialog for a refusal or a failed call, the code panel
        // for success. The result of the wait is not used, so running into the limit shows up in
        // the caller's next check.
        engine::StepFramesUntil([&] { return DialogUp() || Shown(paths::kCreatedPanel); }, 20);
        Frames(2);
    }

    // Searches for a substring, so a password buried in a longer log line is found as well.
    bool LoggedAnywhere(const std::string& text) const {
        for (const auto& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Belongs to the loaded scene. A test that loads the scene again has to fetch it anew before
    // using it.
    DataTransferManager* m = nullptr;
    std::vector<std::string> logged;
};

TEST_F(DataTransferTest, TheLabelsComeFromTheSystemTexts) {
    const auto& e = EtcTexts();
    EXPECT_EQ(m->transferTexts[0]->text, Etc(e.letsCreateTheNecessaryCodeForDateTakeover));
    // Three system texts share one label, each on a line of its own.
    EXPECT_EQ(m->transferTexts[1]->text, Etc(e.ifYouTakeoverBetweenDifferentOSs) + "\n" +
                                             Etc(e.whenTrasrferOfTheAbovePattern) + "\n" +
                                             Etc(e.afterDownloadingTheGameOnTheDestinationTerminal));
    // Two sentences in one text keep a blank between them.
    EXPECT_EQ(m->transferTexts[3]->text,
              Etc(e.passwordSetAtCodeCreation) + " " + Etc(e.pleaseInputUsingHalfWidthEnglishNumbersAndLetters));
    // Written out instead of built from the system texts, so the blank between the two joined
    // sentences is checked against fixed wording.
    EXPECT_EQ(m->transferTexts[4]->text,
              "Please enter the password. After you enter it, the code is created automatically.");
    EXPECT_EQ(m->transferTexts[7]->text, Etc(e.pleaseSaveCarefullyWithScreenshotsAndMemosEtc));
    // No password is stored yet, so the screen offers to create the code and hides the button that
    // checks a password.
    EXPECT_TRUE(Shown(paths::kCreateCodeButton));
    EXPECT_FALSE(Shown(paths::kConfirmCodeButton));
}

// Japanese sentences follow each other without a blank.
TEST_F(DataTransferTest, JapaneseSentencesJoinWithoutABlank) {
    // Set before the second Load because the labels are filled while the screen is built; the
    // component from SetUp still holds the English ones.
    Config::languageType = Config::Japanese;
    Load(screens::kDataTransferScene);
    m = Get<DataTransferManager>("DataTransfer");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->transferTexts[4]->text, "パスワードを入力してください。入力後、コードが自動で作成されます。");
    // The language is static and outlives the fixture object, so it is put back by hand.
    Config::languageType = Config::English;
}

struct LengthCase {
    const char* password;
    bool accepted;
};
// gtest calls this to describe the parameter in its output. It prints just the length, which is
// what tells the cases apart; bytes equal characters here because the passwords are ASCII.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << std::string(c.password).size(); }

class PasswordLengthTest : public DataTransferTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PasswordLengthTest, EightToTwelveCharactersAreAccepted) {
    const LengthCase& c = GetParam();
    Create(c.password, c.password);
    Settle();
    if (c.accepted) {
        EXPECT_TRUE(Shown(paths::kCreatedPanel));
        // Exactly one request is expected. The fatal check also guards the index 0 used below.
        ASSERT_EQ(server->CallsTo("transfer/password/save").size(), 1u);
        EXPECT_EQ(server->CallsTo("transfer/password/save")[0].Field("password"), c.password);
        EXPECT_EQ(server->CallsTo("transfer/password/save")[0].Field("lang"), "en");
    } else {
        ASSERT_TRUE(AnswerDialog());
        // Both fields held the same text, so the comparison of the fields passed and the length
        // rule is what refused it.
        EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().pleaseInputUsingMoreThan8CharactersButLessThan12));
        EXPECT_TRUE(Shown(paths::kCreatePanel));  // open for a new try
        // The length is checked on the device: a refused password causes no request and leaves no
        // entry in the prefs.
        EXPECT_EQ(server->CallCount(), 0u);
        EXPECT_FALSE(PlayerPrefs::HasKey(DataTransferManager::kTransferPasswordKey));
        EXPECT_TRUE(InputActive());
    }
}

// Sits on both sides of each limit: 7 is refused and 8 accepted, 12 accepted and 13 refused.
INSTANTIATE_TEST_SUITE_P(Lengths, PasswordLengthTest,
                         ::testing::Values(LengthCase{"abcd123", false}, LengthCase{"abcd1234", true},
                                           LengthCase{"abcd12345678", true}, LengthCase{"abcd123456789", false},
                                           LengthCase{"", false}),
                         [](const auto& info) {
    // The length becomes the test's name, as in Length7 or Length12, so two cases of the same
    // length would clash.
    return "Length" + std::to_string(std::string(info.param.password).size());
});

// Counted in bytes, the first password would be 24 long and fail the upper limit of 12. The mask
// follows the same count and gives eight stars, not 24.
TEST(PasswordLength, CountsCharactersNotBytes) {
    EXPECT_TRUE(DataTransferManager::IsValidLength("パスワード１２３"));  // 8 characters, 24 bytes
    EXPECT_FALSE(DataTransferManager::IsValidLength("パスワード"));
    EXPECT_EQ(DataTransferManager::Masked("パスワード１２３"), "********");
}

// Both entries have five characters and also differ, so they break both rules at once; the text of
// the dialog tells which rule was checked first.
TEST_F(DataTransferTest, DifferentFieldsAreRefusedBeforeTheLengthIsLookedAt) {
    Create("short", "other");
    Settle();
    ASSERT_TRUE(AnswerDialog());
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().pleaseEnterTheSamePasswordInTheTwoFields));
    EXPECT_TRUE(Shown(paths::kCreatePanel));
    EXPECT_EQ(server->CallCount(), 0u);
}

TEST_F(DataTransferTest, ASetPasswordIsShownOnTheCodePanelKeptOnlyAsASaltedDigestAndNeverLogged) {
    const std::string password = "Secret42pw";
    // Ten characters, within the limits, so the save goes through. The masked text is read before
    // Settle because a successful save empties the field.
    Create(password, password);
    // Typed text is shown masked while typing.
    EXPECT_EQ(Get<engine::Text>(ui::Join(ui::Join(paths::kCanvas, paths::kCreatePassword), "Text"))->text,
              "**********");
    Settle();
    ASSERT_TRUE(Shown(paths::kCreatedPanel));
    EXPECT_FALSE(Shown(paths::kCreatePanel));
    EXPECT_EQ(m->CreatedCodeText->text, kCode);
    // The code panel shows the password just typed, so the player can note it.
    EXPECT_EQ(m->CreatedCodePassWord->text, password);

    const std::string stored = PlayerPrefs::GetString(DataTransferManager::kTransferPasswordKey, "");
    // The stored value must not contain the password anywhere, not merely differ from it.
    EXPECT_EQ(stored.find(password), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u);
    // The digest is salted, so it is checked with VerifyPassword and not compared with a newly
    // made hash.
    EXPECT_TRUE(engine::Crypto::VerifyPassword(password, stored));
    Reopen();  // durable
    EXPECT_EQ(PlayerPrefs::GetString(DataTransferManager::kTransferPasswordKey, ""), stored);

    // Nothing else on screen and nothing in the log holds the password.
    for (engine::Text* t : Find(paths::kCanvas)->GetComponentsInChildren<engine::Text>(true))
        if (t != m->CreatedCodePassWord.get()) {
            // The code panel's own password text is the one exception; a failure prints the name
            // of the object that leaked the text.
            EXPECT_EQ(t->text.find(password), std::string::npos) << t->gameObject()->name;
        }
    // Covers the whole run, since the sink has been collecting from before the screen was loaded.
    EXPECT_FALSE(LoggedAnywhere(password));
    EXPECT_TRUE(m->CreateCodeInputField->text().empty());

    // Closing the code panel swaps the create button for the check button and
    // takes the password off the screen.
    TapUi(paths::kCreatedClose);
    EXPECT_TRUE(m->CreatedCodePassWord->text.empty());
    EXPECT_FALSE(Shown(paths::kCreatedPanel));
    EXPECT_FALSE(Shown(paths::kCreateCodeButton));
    EXPECT_TRUE(Shown(paths::kConfirmCodeButton));
    EXPECT_TRUE(InputActive());
}

TEST_F(DataTransferTest, AFailedSaveLeavesThePanelOpenAndStoresNothing) {
    // The fault stays in force for repeated calls, so the outcome does not depend on how often the
    // save is tried.
    server->FailAlways(Fault::Http500(), "transfer/password/save");
    Create("abcd1234", "abcd1234");
    Settle();
    ASSERT_TRUE(AnswerDialog(false));  // do not retry
    // Gives the routine time to finish after the answer, so a late panel change or a late write to
    // the prefs would be noticed.
    Frames(10);
    EXPECT_EQ(seenDialogs[0].panel, "YesNo");
    EXPECT_TRUE(Shown(paths::kCreatePanel));
    EXPECT_FALSE(Shown(paths::kCreatedPanel));
    // The digest may be written only once the server has accepted the password; otherwise the
    // device would hold a password that the server does not know.
    EXPECT_FALSE(PlayerPrefs::HasKey(DataTransferManager::kTransferPasswordKey));
    EXPECT_TRUE(InputActive());
}

class ConfirmCodeTest : public DataTransferTest {
protected:
    void SetUp() override {
        DataTransferTest::SetUp();
        // Stored in the digest form that the screen itself writes. The base SetUp loaded the scene
        // without it, so the scene is loaded a second time to start with the check button.
        PlayerPrefs::SetString(DataTransferManager::kTransferPasswordKey, engine::Crypto::HashPassword("right-pass1"));
        Load(screens::kDataTransferScene);
        m = Get<DataTransferManager>("DataTransfer");
    }
    void Check(const std::string& typed) {
        TapUi(paths::kConfirmCodeButton);
        ASSERT_TRUE(Shown(paths::kConfirmPanel));
        TypeInto(paths::kConfirmPassword, typed);
        TapUi(paths::kConfirmOk);
        // A few frames are enough because the password is checked against the prefs, with no
        // server call to wait for.
        Frames(5);
    }
};

TEST_F(ConfirmCodeTest, TheRightPasswordShowsTheCodeAgain) {
    EXPECT_TRUE(Shown(paths::kConfirmCodeButton));
    EXPECT_FALSE(Shown(paths::kCreateCodeButton));
    Check("right-pass1");
    EXPECT_TRUE(Shown(paths::kCreatedPanel));
    EXPECT_FALSE(Shown(paths::kConfirmPanel));
    EXPECT_EQ(m->CreatedCodeText->text, kCode);
    // Only a digest is stored, so the panel can show the password just by repeating what was
    // typed.
    EXPECT_EQ(m->CreatedCodePassWord->text, "right-pass1");
    EXPECT_EQ(server->CallCount(), 0u);
}

TEST_F(ConfirmCodeTest, AWrongPasswordClosesThePanelShowsTheErrorAndReopensIt) {
    // Has eleven characters like the right one, so it passes the length rule and reaches the
    // comparison with the digest.
    Check("wrong-pass1");
    EXPECT_FALSE(Shown(paths::kConfirmPanel));
    // The panel has to be gone before the dialog is answered and comes back only afterwards.
    ASSERT_TRUE(AnswerDialog());
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().itIsADifferentPasswordPleaseEnterTheCorrectPassword));
    Frames(2);
    EXPECT_TRUE(Shown(paths::kConfirmPanel));
    EXPECT_FALSE(Shown(paths::kCreatedPanel));
}

TEST_F(ConfirmCodeTest, AWrongLengthIsRefusedWithThePanelLeftOpen) {
    Check("short");
    ASSERT_TRUE(AnswerDialog());
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().pleaseInputUsingMoreThan8CharactersButLessThan12));
    // Unlike after a wrong password, the panel stays open behind the notice here.
    EXPECT_TRUE(Shown(paths::kConfirmPanel));
    EXPECT_TRUE(InputActive());
}

TEST_F(ConfirmCodeTest, CopyingPutsExactlyTheCodeOnTheClipboard) {
    // Overwrites whatever an earlier test left, so a stale copy of the code cannot make the check
    // pass.
    engine::Application::SetSystemCopyBuffer("");
    Check("right-pass1");
    TapUi(paths::kCreatedCopy);
    EXPECT_EQ(engine::Application::systemCopyBuffer(), kCode);
    // The code panel makes way for the notice and returns once that is answered.
    EXPECT_FALSE(Shown(paths::kCreatedPanel));
    ASSERT_TRUE(AnswerDialog());
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().copyCompletedOnClipboard));
    Frames(2);
    EXPECT_TRUE(Shown(paths::kCreatedPanel));
}

// One stored value and one typed password. matches is the expected answer, becomesDigest whether
// the check also rewrites the stored value.
struct StoredCase {
    const char* name;
    const char* stored;
    const char* typed;
    bool matches;
    bool becomesDigest;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

// MatchesStoredPassword is static and works on the prefs, so a fresh store is enough and no scene
// is loaded.
class StoredPasswordTest : public FreshStoreTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredPasswordTest, TheStoredProofIsReadSafely) {
    const StoredCase& c = GetParam();
    PlayerPrefs::SetString(DataTransferManager::kTransferPasswordKey, c.stored);
    EXPECT_EQ(DataTransferManager::MatchesStoredPassword(c.typed), c.matches);
    const std::string after = PlayerPrefs::GetString(DataTransferManager::kTransferPasswordKey, "");
    // A password stored as plain text is turned into a digest by the first successful check:
    // "legacy-pw1" typed against "legacy-pw1" matches and leaves a value that starts with the
    // digest prefix.
    if (c.becomesDigest) {
        EXPECT_EQ(after.rfind("pbkdf2-sha256$", 0), 0u);
        EXPECT_TRUE(engine::Crypto::VerifyPassword(c.typed, after));
    } else {
        EXPECT_EQ(after, c.stored);  // nothing stored is lost or changed
    }
}

// A mismatch must not convert the plain value, or the right password would stop working. A
// malformed value with the digest prefix is refused and left as it is.
INSTANTIATE_TEST_SUITE_P(Values, StoredPasswordTest,
                         ::testing::Values(StoredCase{"PlainMatch", "legacy-pw1", "legacy-pw1", true, true},
                                           StoredCase{"PlainMismatch", "legacy-pw1", "legacy-pw2", false, false},
                                           StoredCase{"BrokenDigest", "pbkdf2-sha256$x$$", "legacy-pw1", false, false},
                                           StoredCase{"Empty", "", "anything1", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class TransferPictureTest : public DataTransferTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(TransferPictureTest, TheScreenAndTheCodePanelRender) {
    Config::languageType = GetParam().language;
    Load(screens::kDataTransferScene);
    SaveFrame(std::string("transfer_") + GetParam().name);
    // A blank frame would have a single colour, so more than five show that something was drawn.
    EXPECT_GT(DistinctColours(), 5u);
    Create("abcd1234", "abcd1234");
    Settle();
    ASSERT_TRUE(Shown(paths::kCreatedPanel));
    SaveFrame(std::string("transfer_code_") + GetParam().name);
    EXPECT_GT(DistinctColours(), 5u);
    // The code is drawn dark on its white box.
    engine::Vector2 c = CentreOf(Find(ui::Join(paths::kCanvas, paths::kCreatedCodeBox)));
    // Walks along one row through the middle of the box, 300 pixels to each side in steps of two,
    // and stops at the first dark pixel. The centre alone could fall into a gap between two
    // letters.
    bool inked = false;
    for (int dx = -300; dx < 300 && !inked; dx += 2)
        inked = renderer.PixelAt(static_cast<int>(c.x) + dx, static_cast<int>(c.y)).r < 0.3f;
    EXPECT_TRUE(inked);
}

INSTANTIATE_TEST_SUITE_P(Languages, TransferPictureTest,
                         ::testing::Values(PictureCase{Config::English, "en"}, PictureCase{Config::Japanese, "ja"}),
                         PictureName);
