// Decoders and their side effects: over real HTTP against fixture players,
// and directly on reply texts for the selection rules and the take-over.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/data/PlayerPrefs.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/ReplyDecoders.h"
#include "tests/game/core/ClientTestSupport.h"

using engine::PlayerPrefs;
using VMS = VELQMainSystem;

// Each call passes through the client, real HTTP and the decoder, so the tests look at what a
// reply changes in VMS, PlayerPrefs and ADVManagerStatics. Their numbers rest on the fixture
// player named in Begin.
class DecoderOverHttpTest : public ClientTest {
protected:
    // Stories are fetched before characters because the character decoder hands the decoded
    // stories out to their owners.
    void Begin(const std::string& fixture, const std::string& token) {
        StartServer(fixture);
        SignIn(token);
        ASSERT_TRUE(Call("user/story/get"));
        ASSERT_TRUE(Call("character/get"));
        ASSERT_TRUE(Call("user/status"));
    }

    // Adds the fields to the language form and runs the request to its end. False means either
    // that Run did not finish or that the call failed; result is read only after a finished run.
    bool Call(const std::string& path, std::vector<std::pair<std::string, std::string>> fields = {}) {
        engine::WWWForm form = MyWebRequest::LangForm();
        for (const auto& [name, value] : fields) form.AddField(name, value);
        if (!Run(MyWebRequest::Post(path, MyWebRequest::OK, form))) return false;
        return result;
    }

    // Reads the first player's gems from the server's own model, so a test can compare them with
    // what the client believes. The value is copied out inside the callback, and no reference to
    // the model outlives it.
    int ServerCoin() {
        int coin = -1;
        server->WithModel([&](velq::testing::Model& m) { coin = m.data["players"][0]["status"]["coin"].get<int>(); });
        return coin;
    }
};

TEST_F(DecoderOverHttpTest, StatusGivesTheStoryEngineThePlayersNames) {
    Begin("mid_story", "token-mid-story");
    // These names were set by the user/status call in Begin; the story engine has its own copies
    // of them.
    EXPECT_EQ(ADVManagerStatics::playername, "Aoi");
    EXPECT_EQ(ADVManagerStatics::playerlastnames, "Mori");
    // One reply has to update both places: the story engine's names and the status record. No new
    // user/status call is made before the checks.
    ASSERT_TRUE(Call("user/name/save", {{"firstName", "Yui"}, {"lastName", "Sato"}}));
    EXPECT_EQ(ADVManagerStatics::playername, "Yui");
    EXPECT_EQ(VMS::userStatus->lastName, "Sato");
}

TEST_F(DecoderOverHttpTest, GemPurchasesSetGemsPointsAndGauges) {
    Begin("mid_story", "token-mid-story");
    // The purchases below share one balance, so their order matters: 35 - 5 = 30, - 3 = 27, - 10 =
    // 17, - 5 = 12, - 10 = 2. Changing one price shifts the later expectations.
    ASSERT_EQ(VMS::userStatus->coin, 35);
    ASSERT_EQ(VMS::selectCharaNumber, 1);

    // Five gems become five story points: the route goes from 40 to 45.
    ASSERT_TRUE(Call("user/storypoint/addStoryPoint", {{"usePoint", "5"}, {"storyID", "st001"}}));
    EXPECT_EQ(VMS::userStatus->coin, 30);
    EXPECT_EQ(VMS::GetCurrentScenarioStatus()->currentStoryPoint, 45);

    ASSERT_TRUE(Call("user/missionpoint/add", {{"usePoint", "3"}, {"storyID", "st001"}}));
    EXPECT_EQ(VMS::userStatus->coin, 27);
    EXPECT_EQ(VMS::GetCurrentScenarioStatus()->currentMissionPoint, 13);

    // The price and the gain are separate fields here: 10 gems are paid for a gauge increase of 5.
    // The new gauge must reach both memory and PlayerPrefs.
    ASSERT_TRUE(Call("user/storypoint/addStoryGauge", {{"usePoint", "10"}, {"storyGauge", "5"}}));
    EXPECT_EQ(VMS::userStatus->coin, 17);
    EXPECT_EQ(VMS::storyGauge, 7);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_story_gauge"), 7);

    // Emptied first; with a gauge that was already full, the check for the maximum would pass even
    // if the decoder did nothing.
    VMS::MiniGameGaugeSet(0);
    ASSERT_TRUE(Call("user/stamina/add", {{"usePoint", "5"}}));
    EXPECT_EQ(VMS::userStatus->coin, 12);
    EXPECT_EQ(VMS::miniGameGauge, VMS::miniGameGaugeMax);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_minigame_gauge"), VMS::miniGameGaugeMax);

    ASSERT_TRUE(Call("user/gacha/play", {{"gachaID", "g001"}, {"all", "false"}}));
    EXPECT_EQ(VMS::userStatus->coin, 2);
    // The balance taken over from the replies must match the server's after the whole chain of
    // purchases.
    EXPECT_EQ(ServerCoin(), 2);

    // This purchase is paid in points, so it is the point field that changes and not coin.
    ASSERT_TRUE(Call("shopitem/buy", {{"shopItemID", "shop01"}, {"purchaseType", "point"}, {"amount", "1"}}));
    EXPECT_EQ(VMS::userStatus->point, 90);
}

TEST_F(DecoderOverHttpTest, ARefusedPurchaseChangesNothing) {
    Begin("mid_story", "token-mid-story");
    // The price of 500 exceeds the 35 gems held. The refusal must leave the gems, the story points
    // and the addStoryPoint slot untouched.
    ASSERT_FALSE(Call("user/storypoint/addStoryPoint", {{"usePoint", "500"}, {"storyID", "st001"}}));
    EXPECT_EQ(VMS::userStatus->coin, 35);
    EXPECT_EQ(VMS::GetCurrentScenarioStatus()->currentStoryPoint, 40);
    EXPECT_EQ(VMS::addStoryPoint, nullptr);
}

TEST_F(DecoderOverHttpTest, EventPointPurchasesRaiseTheRoutesPoints) {
    Begin("in_event", "token-in-event");
    // The stored id is the same as the eventStoryID sent with the purchases below, so the getters
    // and the purchases refer to one route.
    PlayerPrefs::SetString("velq_event_route_id", "ev01_st");
    ASSERT_TRUE(Call("event/get"));
    ASSERT_TRUE(Call("event/status", {{"eventID", "ev01"}}));
    ASSERT_EQ(VMS::GetEventCurrentStoryPoint(), 12);
    // Four gems raise the route's story points from 12 to 16, and the six gems spent next take the
    // balance from 46 to 40.
    ASSERT_TRUE(Call("event/storypoint/add", {{"usePoint", "4"}, {"eventID", "ev01"}, {"eventStoryID", "ev01_st"}}));
    EXPECT_EQ(VMS::userStatus->coin, 46);
    EXPECT_EQ(VMS::GetEventCurrentStoryPoint(), 16);
    ASSERT_TRUE(Call("event/missionpoint/add", {{"usePoint", "6"}, {"eventID", "ev01"}, {"eventStoryID", "ev01_st"}}));
    EXPECT_EQ(VMS::userStatus->coin, 40);
    EXPECT_EQ(VMS::GetEventCurrentMissionPoint(), 11);
}

TEST_F(DecoderOverHttpTest, TheLoginBonusMovesTheDayAndStoresItsTime) {
    Begin("mid_story", "token-mid-story");
    // Set to 1 so that the decoder has something to reset. The later read falls back to -1, which
    // tells a stored 0 from a missing key.
    PlayerPrefs::SetInt("velq_loginbonus_ad_reward", 1);
    ASSERT_TRUE(Call("user/loginbonus/get"));
    ASSERT_EQ(VMS::loginBonusGet->currentDay, 3);
    // Asks for the day after the current one, 3 + 1 = 4. The reply then moves currentDay in the
    // loginBonusGet record already held, without fetching it again.
    ASSERT_TRUE(Call("user/loginbonus/add", {{"day", std::to_string(*VMS::loginBonusGet->currentDay + 1)}}));
    EXPECT_EQ(VMS::loginBonusGet->currentDay, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_loginbonus_ad_reward", -1), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("velq_last_date_time_year_loginbonus"));
    EXPECT_FALSE(VMS::isLoginBonus);
}

TEST_F(DecoderOverHttpTest, AFinishedScenarioRaisesTheAffectionPopUp) {
    Begin("mid_story", "token-mid-story");
    // The scenario is started before it is finished, as the client would do it, and the start
    // reply is checked to belong to story st001.
    ASSERT_TRUE(Call("user/scenario/start", {{"scenarioID", "sc001_004"}}));
    EXPECT_EQ(VMS::scenarioStart->storyID, "st001");
    ASSERT_TRUE(Call("user/scenario/finish", {{"scenarioID", "sc001_004"}, {"choice", "1"}, {"route", "1"}}));
    // Both values are kept for the pop-up: the finish raised the affection by 15, from 40 to 55.
    EXPECT_EQ(VMS::beforeAffection, 40);
    EXPECT_EQ(VMS::nowAffection, 55);
    EXPECT_TRUE(VMS::isShowAffectionPOP);
}

TEST_F(DecoderOverHttpTest, RegistrationStoresTheAccountKeys) {
    StartServer("new_player");
    // Set before the call because it is sent in the form and afterwards expected in PlayerPrefs.
    // There is no SignIn, since this player has no account yet.
    VMS::deviceID = "00ff00ff00ff00ff";
    ASSERT_TRUE(Call("user/register", {{"deviceID", VMS::deviceID}, {"platform", "android"}}));
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), VMS::userToken);
    EXPECT_EQ(VMS::userToken.size(), 40u);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_user_id"), 100);
    EXPECT_EQ(PlayerPrefs::GetString("velq_transfer_code").size(), 10u);
    EXPECT_EQ(PlayerPrefs::GetString("velq_device_id"), "00ff00ff00ff00ff");
    // With no SignIn in this test, getting the status of user 100 shows that the token from the
    // registration is already in use.
    ASSERT_TRUE(Call("user/status"));
    EXPECT_EQ(VMS::userStatus->userID, 100);
}

// --- on reply texts ---------------------------------------------------------------

class DecoderTest : public FreshStoreTest {};

// A reply and the value that isUpdate must have after decoding it, with "1.0.1" as the running
// version.
struct VersionCase {
    const char* reply;
    bool update;
};

class VersionDecoderTest : public DecoderTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionDecoderTest, TheLastAndroidEntryDecides) {
    VMS::appVersion = "1.0.1";
    // Starts as the opposite of the expected value. A decoder that left the flag alone would fail
    // in each case, whichever way the flag should go.
    VMS::isUpdate = !GetParam().update;
    ASSERT_TRUE(ReplyDecoders::API_AppVersionGet(GetParam().reply));
    EXPECT_EQ(VMS::isUpdate, GetParam().update);
}

// The version text is a list separated by semicolons, and an update is due when the running
// version is not in it: "1.0.0;1.0.2" asks for one although 1.0.1 lies between the two. Of two
// android entries the later counts, so "2.0.0" overrules the matching "1.0.1". With no android
// entry no update is asked for.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionDecoderTest,
    ::testing::Values(VersionCase{R"({"versions":[{"platform":"android","version":"1.0.0;1.0.1"}]})", false},
                      VersionCase{R"({"versions":[{"platform":"android","version":"1.0.1;1.0.2"}]})", false},
                      VersionCase{R"({"versions":[{"platform":"android","version":"1.0.0;1.0.2"}]})", true},
                      VersionCase{R"({"versions":[{"platform":"ios","version":"9.9"}]})", false},
                      VersionCase{R"({"versions":[{"platform":"android","version":"1.0.1"},
                                                   {"platform":"android","version":"2.0.0"}]})",
                                  true},
                      VersionCase{R"({"versions":[]})", false}));

// st001 appears twice on purpose of the duplicate rule: ch01 must end with st001 and st003, each
// once and in order of first appearance.
constexpr const char* kStories =
    R"({"stories":[{"storyID":"st001","characterID":"ch01"},{"storyID":"st002","characterID":"ch02"},
                   {"storyID":"st003","characterID":"ch01"},{"storyID":"st001","characterID":"ch01"}]})";
// The position in this list is the character number used by selectCharaNumber, so ch01 is number 1
// and ch02 is number 2.
constexpr const char* kCharacters =
    R"({"characters":[{"characterID":"ch00"},{"characterID":"ch01"},{"characterID":"ch02"}]})";

TEST_F(DecoderTest, CharactersGetTheirStoriesAndAStoryOfAnotherCharacterIsReplaced) {
    // The stories must be decoded first, as the character decoder reads them to fill each
    // character's list.
    ASSERT_TRUE(ReplyDecoders::API_StoryGet(kStories));
    VMS::selectCharaNumber = 0;
    VMS::selectStoryID = "st002";  // belongs to ch02
    ASSERT_TRUE(ReplyDecoders::API_CharacterGet(kCharacters));
    // Number 0 is not kept as a selection; the decoder moves it to 1, which is ch01.
    EXPECT_EQ(VMS::selectCharaNumber, 1);
    EXPECT_EQ(VMS::characterGet->characters[1].listStoryIDs, (std::vector<std::string>{"st001", "st003"}));
    EXPECT_EQ(VMS::characterGet->characters[2].storyID, "st002");
    // st002 is not a story of ch01, so the selection falls back to that character's first story,
    // in memory and in PlayerPrefs.
    EXPECT_EQ(VMS::selectStoryID, "st001");
    EXPECT_EQ(PlayerPrefs::GetString("velq_select_story_id"), "st001");
    ASSERT_NE(VMS::mydata, nullptr);
    // Matches the four story entries of the reply, with the repeated st001 counted, and not the
    // three characters.
    EXPECT_EQ(VMS::mydata->size(), 4u);
}

TEST_F(DecoderTest, AStoredStoryOfTheSelectedCharacterIsKept) {
    ASSERT_TRUE(ReplyDecoders::API_StoryGet(kStories));
    VMS::selectCharaNumber = 1;
    // st003 is the second story of ch01, so keeping it is distinguishable from falling back to the
    // first.
    VMS::selectStoryID = "st003";
    ASSERT_TRUE(ReplyDecoders::API_CharacterGet(kCharacters));
    EXPECT_EQ(VMS::characterGet->characters[1].storyID, "st003");
    EXPECT_EQ(VMS::selectStoryID, "st003");
}

TEST_F(DecoderTest, CurrentStatusSelectsTheOwnerOfTheStory) {
    ASSERT_TRUE(ReplyDecoders::API_StoryGet(kStories));
    ASSERT_TRUE(ReplyDecoders::API_CharacterGet(kCharacters));
    // Here the story leads and the character follows: st002 belongs to ch02, so number 2 is
    // selected and stored.
    ASSERT_TRUE(ReplyDecoders::API_StatusCurrentGet(R"({"mainStatus":{"storyID":"st002"}})"));
    EXPECT_EQ(VMS::selectCharaNumber, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_select_chara_number"), 2);
    EXPECT_EQ(VMS::selectStoryID, "st002");
    // A story no character owns selects character 1 and its first story.
    ASSERT_TRUE(ReplyDecoders::API_StatusCurrentGet(R"({"mainStatus":{"storyID":"st999"}})"));
    // The fallback is written to PlayerPrefs as well, replacing the 2 stored a moment ago.
    EXPECT_EQ(VMS::selectCharaNumber, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_select_chara_number"), 1);
    EXPECT_EQ(VMS::selectStoryID, "st001");
}

TEST_F(DecoderTest, GemsAreCopiedWithTheirPresence) {
    ASSERT_TRUE(ReplyDecoders::API_UserStatus(R"({"coin":20,"point":50})"));
    // The reply has no gem count, and that absence is copied too: the earlier 20 is dropped
    // instead of being kept as a stale balance.
    ASSERT_TRUE(ReplyDecoders::API_StaminaAdd(R"({})"));
    EXPECT_FALSE(VMS::userStatus->coin.has_value());
    ASSERT_TRUE(ReplyDecoders::API_ShopItemBuy(R"({"shopItemID":"s"})"));
    EXPECT_FALSE(VMS::userStatus->point.has_value());
    VMS::StoryGaugeSet(2);
    // The field named point in this reply is the gem balance and lands in coin, which is why coin
    // is 3 below.
    ASSERT_TRUE(ReplyDecoders::API_AddStoryGauge(R"({"point":3})"));
    EXPECT_EQ(VMS::storyGauge, 2) << "a missing addGauge leaves the gauge";
    EXPECT_EQ(VMS::userStatus->coin, 3);
}

TEST_F(DecoderTest, ABrokenReplyChangesNothing) {
    ASSERT_TRUE(ReplyDecoders::API_UserStatus(R"({"coin":20,"firstName":"Aoi"})"));
    // Holds the same record as the slot, so the later comparison shows whether the slot was
    // replaced.
    auto before = VMS::userStatus;
    for (const char* text : {"", "{\"coin\": 1", "[1,2]", "null", "<html>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReplyDecoders::API_UserStatus(text));
        EXPECT_FALSE(ReplyDecoders::API_AddStoryPoint(text));
        EXPECT_FALSE(ReplyDecoders::API_Register(text));
        // A take-over rewrites the store, so an unreadable reply has to be refused before anything
        // is deleted or stored.
        EXPECT_FALSE(ReplyDecoders::API_TransferDo(text));
    }
    EXPECT_EQ(VMS::userStatus, before);
    EXPECT_EQ(VMS::userStatus->coin, 20);
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_user_token"));
}

// --- the take-over -----------------------------------------------------------------

constexpr const char* kTakeOverReply = R"({"userID":555,"userToken":"new-token-0123","transferCode":"newcode001"})";

// Tests of API_TransferDo, which replaces the stored data of one account with that of another. The
// helpers seed an old device, interrupt a take-over in a child process and check that the old data
// survived.
class TakeOverTest : public DecoderTest {
protected:
    // The seed mixes keys that a take-over keeps (language, first-start flags, timestamps) with
    // keys it replaces or drops, so both kinds can be checked afterwards.
    void SeedOldDevice() {
        PlayerPrefs::Transaction tx;
        PlayerPrefs::SetString("velq_user_token", "old-token");
        PlayerPrefs::SetString("velq_transfer_code", "oldcode");
        PlayerPrefs::SetInt("velq_user_id", 7);
        PlayerPrefs::SetInt("velq_language_type", 3);
        PlayerPrefs::SetInt("velq_first_startup", 1);
        PlayerPrefs::SetInt("velq_first_privacy_policy", 1);
        PlayerPrefs::SetString("velq_timestamp_ja", "2024-04-01 00:00:00");
        PlayerPrefs::SetString("velq_timestamp_ko", "2024-03-01 00:00:00");
        PlayerPrefs::SetInt("velq_tutorial_pop_home", 1);
        PlayerPrefs::SetInt("velq_select_chara_number", 2);
        PlayerPrefs::SetFloat("velq_bgm_volume", 0.3f);
        PlayerPrefs::SetInt("velq_story_gauge", 1);
        tx.Commit();
        // The values have to be in the file before KillChildAt closes the store and the child
        // opens the same file.
        PlayerPrefs::Save();
    }

    void ExpectOldDeviceWhole() {
        EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "old-token");
        EXPECT_EQ(PlayerPrefs::GetString("velq_transfer_code"), "oldcode");
        EXPECT_EQ(PlayerPrefs::GetInt("velq_user_id"), 7);
        EXPECT_EQ(PlayerPrefs::GetInt("velq_tutorial_pop_home"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("velq_select_chara_number"), 2);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("velq_bgm_volume"), 0.3f);
        EXPECT_EQ(PlayerPrefs::GetInt("velq_story_gauge"), 1);
        // This key is not seeded, and a completed take-over sets it to 1. Finding it here would
        // mean that part of the new state had leaked into the old.
        EXPECT_FALSE(PlayerPrefs::HasKey("velq_chara_selected"));
    }

    // Runs the take-over in a child process that is killed at `stage`.
    void KillChildAt(const char* stage) {
        // The path is read before Close and passed to the child, which has to open the same file.
        const std::string file = PlayerPrefs::FilePath();
        // Closed before the fork so that the child does not inherit an open store; parent and
        // child each open their own.
        PlayerPrefs::Close();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PlayerPrefs::Open(file);
            // The decoder's log lines serve as the kill points. If their wording changes, the
            // child runs through to _exit and the WIFSIGNALED check below fails, so the test
            // cannot pass without an interruption.
            engine::Log::SetSink([stage](engine::LogLevel, const std::string& line) {
                // SIGKILL cannot be caught, so no destructor and no flush runs: the file stays as
                // it was at that moment.
                if (line == std::string("take-over: ") + stage) kill(getpid(), SIGKILL);
            });
            ReplyDecoders::API_TransferDo(kTakeOverReply);
            // Reached only if the stage was not logged. _exit keeps the child from returning into
            // the test runner and running the exit handlers it inherited.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was to die at " << stage;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        // The parent now reads from the file what the killed child left behind.
        Reopen();
    }
};

TEST_F(TakeOverTest, KeepsTheLanguageAndTimestampsAndDropsEverythingElse) {
    SeedOldDevice();
    // A status record is put in place so that the test can see it receive the new userID, 555.
    VMS::userStatus = std::make_shared<VMS::UserStatus>();
    VMS::storyGauge = 1;
    ASSERT_TRUE(ReplyDecoders::API_TransferDo(kTakeOverReply));
    // The checks on PlayerPrefs below must see what reached the file, not what was still held in
    // memory.
    Reopen();
    EXPECT_EQ(VMS::userToken, "new-token-0123");
    EXPECT_EQ(VMS::userStatus->userID, 555);
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "new-token-0123");
    EXPECT_EQ(PlayerPrefs::GetString("velq_transfer_code"), "newcode001");
    EXPECT_EQ(PlayerPrefs::GetInt("velq_user_id"), 555);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_language_type"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_privacy_policy"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("velq_timestamp_ja"), "2024-04-01 00:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("velq_timestamp_ko"), "2024-03-01 00:00:00");
    // The fallback "unset" would be returned if the key were missing, so this shows that a
    // timestamp key is written even for a language that had none.
    EXPECT_EQ(PlayerPrefs::GetString("velq_timestamp_it", "unset"), "");
    // The gauge was seeded with 1. The old account's value is not carried over: both gauges start
    // at 5, in the store and in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("velq_story_gauge"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_minigame_gauge"), 5);
    EXPECT_EQ(VMS::storyGauge, 5);
    EXPECT_EQ(VMS::miniGameGauge, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_chara_selected"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_force_cache_clear_107"), 1);
    // Keys of the old player that are not on the kept list must be absent, not reset to some
    // value.
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_tutorial_pop_home"));
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_select_chara_number"));
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_bgm_volume"));
}

TEST_F(TakeOverTest, ANeverStoredLanguageBecomesEnglish) {
    ASSERT_TRUE(ReplyDecoders::API_TransferDo(kTakeOverReply));
    // The fallback -1 shows that the keys were really written: a language that was never stored
    // becomes 2, and the first-start flag becomes 0.
    EXPECT_EQ(PlayerPrefs::GetInt("velq_language_type", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup", -1), 0);
}

// Runs the same crash test once per stage name, with the seeding and the child process inherited
// from TakeOverTest.
class TakeOverCrashTest : public TakeOverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TakeOverCrashTest, AKilledProcessLosesNothing) {
    SeedOldDevice();
    KillChildAt(GetParam());
    // Whether the process dies after deleting or after writing, the old values must be back in
    // full. The take-over therefore has to reach the file as one change, and not key by key.
    ExpectOldDeviceWhole();
    // The store still works, and a full take-over then goes through.
    ASSERT_TRUE(ReplyDecoders::API_TransferDo(kTakeOverReply));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "new-token-0123");
    EXPECT_EQ(PlayerPrefs::GetInt("velq_language_type"), 3);
}

// The names must match the text after "take-over: " in the decoder's log lines.
INSTANTIATE_TEST_SUITE_P(Stages, TakeOverCrashTest, ::testing::Values("deleted", "written"));

TEST_F(DecoderTest, NamesFromTheServerAreCutToAWholeCharacterWithinTheBound) {
    // "あ" is three bytes: the bound falls inside one, which is left out whole.
    std::string huge;
    // 100000 characters of three bytes each make 300000 bytes, far more than the name may hold.
    for (int i = 0; i < 100000; ++i) huge += "あ";
    ASSERT_TRUE(ReplyDecoders::API_NameSave(R"({"firstName":")" + huge + R"(","lastName":"Sato"})"));
    // 255 bytes are 85 whole characters. One more would need 258, and cutting by bytes alone could
    // leave a broken character at the end.
    EXPECT_EQ(ADVManagerStatics::playername.size(), 255u);
    EXPECT_EQ(ADVManagerStatics::playername, huge.substr(0, 255));
    // A name within the bound passes through unchanged, even when the other name in the same reply
    // is cut.
    EXPECT_EQ(ADVManagerStatics::playerlastnames, "Sato");
}
