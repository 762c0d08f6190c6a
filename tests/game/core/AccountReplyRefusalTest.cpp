// Registration and take-over replies that would leave the device without an
// account are refused before anything stored changes.
#include "engine/data/PlayerPrefs.h"
#include "game/core/ReplyDecoders.h"
#include "tests/game/core/ClientTestSupport.h"

using engine::PlayerPrefs;
using VMS = VELQMainSystem;

namespace {

// The first three replies lack a usable token (absent, empty, null), the next two lack a usable
// transfer code (absent, empty), and the last has neither. The first five carry a userID, so a
// user number alone is not enough for acceptance.
constexpr const char* kIncomplete[] = {
    R"({"userID":555,"transferCode":"newcode001"})",
    R"({"userID":555,"userToken":"","transferCode":"newcode001"})",
    R"({"userID":555,"userToken":null,"transferCode":"newcode001"})",
    R"({"userID":555,"userToken":"new-token-0123"})",
    R"({"userID":555,"userToken":"new-token-0123","transferCode":""})",
    R"({})",
};

class AccountReplyRefusalTest : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        PlayerPrefs::SetString("velq_user_token", "old-token");
        PlayerPrefs::SetString("velq_transfer_code", "oldcode");
        PlayerPrefs::SetInt("velq_tutorial_pop_home", 1);
        PlayerPrefs::SetInt("velq_bgm_volume", 3);
        // The token lives both in the store and in this static, so both are seeded and both are
        // checked.
        VMS::userToken = "old-token";
    }
    // Called after each refused reply without seeding again, so a change made by one reply would
    // also show up in the following rounds. velq_chara_selected is never seeded; its presence
    // would mean that a refused reply had written something.
    void ExpectUnchanged() {
        EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "old-token");
        EXPECT_EQ(PlayerPrefs::GetString("velq_transfer_code"), "oldcode");
        EXPECT_EQ(PlayerPrefs::GetInt("velq_tutorial_pop_home"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("velq_bgm_volume"), 3);
        EXPECT_FALSE(PlayerPrefs::HasKey("velq_chara_selected"));
        EXPECT_EQ(VMS::userToken, "old-token");
    }
};

}  // namespace

TEST_F(AccountReplyRefusalTest, TakeOverWithoutTokenOrCodeDeletesNothing) {
    for (const char* reply : kIncomplete) {
        // Adds the reply text to a failure message, since the loop runs the same checks for each
        // entry.
        SCOPED_TRACE(reply);
        EXPECT_FALSE(ReplyDecoders::API_TransferDo(reply));
        ExpectUnchanged();
    }
}

TEST_F(AccountReplyRefusalTest, RegistrationWithoutTokenOrCodeStoresNothing) {
    for (const char* reply : kIncomplete) {
        SCOPED_TRACE(reply);
        EXPECT_FALSE(ReplyDecoders::API_Register(reply));
        ExpectUnchanged();
    }
}

// Counterpart to the refusals: the same seeded store does change once token and code are both
// there. After the take-over the seeded volume is gone, which shows that ExpectUnchanged watches a
// key that can really be lost.
TEST_F(AccountReplyRefusalTest, CompleteRepliesAreStillTaken) {
    ASSERT_TRUE(ReplyDecoders::API_Register(R"({"userID":9,"userToken":"reg-token","transferCode":"regcode"})"));
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "reg-token");
    ASSERT_TRUE(ReplyDecoders::API_TransferDo(R"({"userID":555,"userToken":"new-token","transferCode":"newcode"})"));
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "new-token");
    EXPECT_EQ(PlayerPrefs::GetString("velq_transfer_code"), "newcode");
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_bgm_volume"));
}

class TakeOverCallRefusalTest : public ClientTest {};

TEST_F(TakeOverCallRefusalTest, TakeOverCallWithATokenlessReplyFailsAndKeepsTheStore) {
    StartServer("mid_story");
    SignIn("token-mid-story");
    PlayerPrefs::SetInt("velq_bgm_volume", 3);
    // Replaces the server's answer with one that has a transfer code but no userToken, so the
    // refusal is reached through a real request.
    server->Route("transfer/do", [](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply::Json({{"userID", 555}, {"transferCode", "newcode001"}});
    });
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("transferCode", "oldcode");
    form.AddField("password", "password1");
    form.AddField("platform", "android");
    // Run returning true says only that the routine ended in time, with its dialogs answered on
    // the way. Whether the call succeeded is in result, which has to be false here.
    ASSERT_TRUE(Run(MyWebRequest::Post("transfer/do", MyWebRequest::OK, form)));
    EXPECT_FALSE(result);
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "token-mid-story");
    EXPECT_EQ(PlayerPrefs::GetInt("velq_bgm_volume"), 3);
    EXPECT_EQ(VMS::userToken, "token-mid-story");
    // A failed call must leave the shared input object active, or the player could press nothing
    // afterwards.
    EXPECT_TRUE(InputActive());
}
