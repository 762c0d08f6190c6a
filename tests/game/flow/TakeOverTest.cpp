// The title's data take-over against the fake server: a good code and
// password make this device the other account; a wrong password, an unknown
// code, a refusal for the time limit and a server that fails part way leave
// the stored account exactly as it was; the code and the password never
// reach the log.
#include "engine/ui/InputField.h"
#include "game/flow/TakeOver.h"
#include "game/flow/TitlePaths.h"
#include "tests/game/flow/TitleTestSupport.h"

namespace {

using flow_test::Driver;
using flow_test::Paths;
using nlohmann::json;
using velq::testing::Fault;
namespace paths = flow::title_paths;

// The fixture gives the device one account and the fake server a second one, opens the title and
// takes a snapshot of the stored values. TakeOver then types into the real panel and runs the
// title's coroutine to its end, and each case compares Read with that snapshot, along with the
// dialogs and requests seen. The second account is always players[1] in the server's model, and
// the cases rely on that index.
constexpr const char* kOwnCode = "tc-mid-story";
constexpr const char* kOtherCode = "tc-other-9xq";
constexpr const char* kOtherPassword = "pw-Other-417";
constexpr const char* kOtherToken = "token-other-account";

// What the device holds of its account, to compare before and after.
struct Stored {
    std::string token, code;
    int userID = 0, consent = 0, chara = 0;
    // No account data, just an extra preference that shows whether the store was wiped.
    std::string marker;
    // The defaulted comparison covers every member, so a field added here is compared too once
    // Read fills it.
    bool operator==(const Stored&) const = default;
};
Stored Read() {
    using engine::PlayerPrefs;
    // The values fill Stored by position, so their order must follow the member declarations. A
    // missing user ID reads as -1, which keeps it apart from a stored 0.
    return {PlayerPrefs::GetString("velq_user_token", ""),
            PlayerPrefs::GetString("velq_transfer_code", ""),
            PlayerPrefs::GetInt("velq_user_id", -1),
            PlayerPrefs::GetInt("velq_first_privacy_policy", 0),
            PlayerPrefs::GetInt("velq_select_chara_number", 0),
            PlayerPrefs::GetString("velq_marker", "")};
}

class TakeOverTest : public flow_test::TitleFlowTest {
protected:
    void SetUp() override {
        TitleFlowTest::SetUp();
        using engine::PlayerPrefs;
        // The preferences are written before the title opens, so it starts with this account
        // already on the device.
        PlayerPrefs::SetString("velq_transfer_code", kOwnCode);
        PlayerPrefs::SetInt("velq_user_id", 5001);
        PlayerPrefs::SetInt("velq_first_privacy_policy", 1);
        PlayerPrefs::SetInt("velq_select_chara_number", 2);
        PlayerPrefs::SetString("velq_marker", "this device's own");
        PlayerPrefs::Save();
        // The account on the other device.
        server->WithModel([](velq::testing::Model& m) {
            // A full copy of the first player; the lines below change what must differ, and the
            // rest stays valid player data.
            json other = m.data["players"][0];
            other["userToken"] = kOtherToken;
            other["transferCode"] = kOtherCode;
            other["transferPassword"] = kOtherPassword;
            other["deviceID"] = "device-other";
            other["status"]["userID"] = 777;
            m.data["players"].push_back(other);
        });
        Open(TopManager::kSceneName);
        top = Component<TopManager>("TopManager");
        // A fatal failure in SetUp keeps the test body from running with a null pointer.
        ASSERT_NE(top, nullptr);
        // Taken after the title has opened, so anything its start stores is not mistaken for an
        // effect of the take-over.
        before = Read();
    }

    engine::InputField* Field(const char* path) {
        return engine::HeadlessDriver::Get<engine::InputField>(std::string(paths::kCanvas) + "/" + path);
    }
    // A missing canvas counts as not shown.
    bool PanelShown() const { return top->DataTransferCanvas && top->DataTransferCanvas->activeSelf(); }

    // Opens the panel from its button, types, and runs the take-over.
    void TakeOver(const std::string& code, const std::string& password) {
        // A failed ASSERT leaves only this helper; the calling case goes on to its own checks.
        ASSERT_TRUE(Driver().Tap(std::string(paths::kCanvas) + "/" + paths::kTransferButton));
        ASSERT_TRUE(PanelShown());
        // Typing has to follow the tap, because opening the panel empties the fields.
        Field(paths::kIdField)->set_text(code);
        Field(paths::kPasswordField)->set_text(password);
        // Leaves only the requests made by the coroutine itself.
        server->ClearCalls();
        // This holds for refused codes as well: it says that the routine ran to its end, while
        // success or refusal is read from result.
        ASSERT_TRUE(RunOn(top, top->DecideTransferCoroutine()));
    }

    void ExpectNothingLogged() {
        EXPECT_FALSE(Logged(kOtherCode)) << "the transfer code was logged";
        EXPECT_FALSE(Logged(kOtherPassword)) << "the password was logged";
        EXPECT_FALSE(Logged(kOtherToken)) << "the new token was logged";
    }

    // Points into the open title scene and is not owned here, so it must not be used after another
    // Open.
    TopManager* top = nullptr;
    Stored before;
};

TEST_F(TakeOverTest, TheRightCodeAndPasswordMakeThisDeviceTheOtherAccount) {
    TakeOver(kOtherCode, kOtherPassword);
    EXPECT_TRUE(result);
    // Without the character table and the status the routine fetches them first.
    EXPECT_EQ(CallPaths(), (Paths{"user/story/get", "character/get", "user/status", "transfer/do", "user/status",
                                  "user/status/current/get"}));
    const auto call = server->CallsTo("transfer/do")[0];
    // The exact list also proves that no further field is sent with the password.
    EXPECT_EQ(call.FieldNames(), (std::vector<std::string>{"transferCode", "password", "platform", "lang"}));
    EXPECT_EQ(call.Field("transferCode"), kOtherCode);
    EXPECT_EQ(call.Field("password"), kOtherPassword);
    EXPECT_EQ(call.Field("platform"), "android");
    EXPECT_EQ(call.Field("lang"), "en");
    // The server gave the account a new token and code; the device holds them.
    std::string newToken, newCode;
    // The new values are read from the server's model, as they are not known before the call.
    server->WithModel([&](velq::testing::Model& m) {
        newToken = m.data["players"][1]["userToken"];
        newCode = m.data["players"][1]["transferCode"];
    });
    const Stored now = Read();
    EXPECT_EQ(now.token, newToken);
    // The running game must switch as well as the stored value, or later requests would go out
    // under the old account.
    EXPECT_EQ(VELQMainSystem::userToken, newToken);
    EXPECT_EQ(now.code, newCode);
    EXPECT_EQ(now.userID, 777);
    EXPECT_EQ(now.consent, 1);  // kept across the move
    EXPECT_EQ(now.marker, "");  // the old account's settings are gone
    // The status request that follows the move must already carry the new token.
    EXPECT_EQ(server->CallsTo("user/status/current/get")[0].token, newToken);
    ASSERT_FALSE(seenDialogs.empty());
    EXPECT_EQ(seenDialogs.back(), "Success");
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(flow_test::InputActive());
    ExpectNothingLogged();
}

// A case that ends on the take-over's own dialog with the device unchanged.
struct Refusal {
    // Becomes part of the test's name, so it must be unique and free of spaces.
    const char* name;
    const char* code;
    const char* password;
    std::function<void(velq::testing::FakeGameServer&)> shape;
};

class TakeOverRefusalTest : public TakeOverTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TakeOverRefusalTest, LeavesTheStoredAccountWholeAndThePanelOpen) {
    // An empty std::function must not be called, as that would throw.
    if (GetParam().shape) GetParam().shape(*server);
    TakeOver(GetParam().code, GetParam().password);
    EXPECT_FALSE(result);
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(VELQMainSystem::userToken, flow_test::kToken);
    ASSERT_FALSE(seenDialogs.empty());
    // A server error ends on the same wrong ID or password text as a real mismatch.
    EXPECT_EQ(seenDialogs.back(), Etc(EtcTexts().iDAndPASSAreWrong));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Field(paths::kIdField)->text(), GetParam().code);  // what was typed stays
    EXPECT_TRUE(flow_test::InputActive());
    ExpectNothingLogged();
    // The server still holds the other account under its old code and password.
    server->WithModel([](velq::testing::Model& m) {
        // The refused attempt must not have moved the account on the server either.
        EXPECT_EQ(m.data["players"][1]["transferCode"], kOtherCode);
        EXPECT_EQ(m.data["players"][1]["userToken"], kOtherToken);
    });
}

// EmptyFields counts as a wrong code only because SetUp stored one for this device; without a
// stored code, empty input takes the own-code path.
INSTANTIATE_TEST_SUITE_P(Cases, TakeOverRefusalTest,
                         ::testing::Values(Refusal{"WrongPassword", kOtherCode, "pw-wrong-000", nullptr},
                                           Refusal{"UnknownCode", "tc-nobody-000", kOtherPassword, nullptr},
                                           Refusal{"EmptyFields", "", "", nullptr},
                                           Refusal{"ServerError", kOtherCode, kOtherPassword,
                                                   [](velq::testing::FakeGameServer& s) {
    s.FailAlways(Fault::Http500(), "transfer/do");
                                                   }},
                                           // A cut reply is tried again three times, then given up.
                                           Refusal{"CutReply", kOtherCode, kOtherPassword,
                                                   [](velq::testing::FakeGameServer& s) {
    s.FailAlways(Fault::MalformedBody(), "transfer/do");
                                                   }},
                         // A good status without the account's token must not replace anything.
                         Refusal{"ReplyWithoutToken", kOtherCode, kOtherPassword,
                                 [](velq::testing::FakeGameServer& s) {
    s.Route("transfer/do", [](const velq::testing::Call&, velq::testing::Model&) {
        // The user ID and the new code are present but the token is not, so storing the reply
        // field by field would already have damaged the account.
        return velq::testing::Reply::Json({{"userID", 777}, {"transferCode", "tc-new"}});
    });
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TakeOverTest, AnEmptyIdOnADeviceWithoutACodeCountsAsItsOwn) {
    // With the key gone the stored code reads as empty, so the empty input equals it and is taken
    // for the device's own.
    engine::PlayerPrefs::DeleteKey("velq_transfer_code");
    TakeOver("", "");
    EXPECT_TRUE(server->Calls().empty());
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0], Etc(EtcTexts().pleaseUseThisCodeOnADifferentTerminal));
}

TEST_F(TakeOverTest, ThisDevicesOwnCodeNeverReachesTheServer) {
    TakeOver(kOwnCode, "anything");
    // Not even the record fetches are made, so the own-code check comes before them.
    EXPECT_TRUE(server->Calls().empty());
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0], Etc(EtcTexts().pleaseUseThisCodeOnADifferentTerminal));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Read(), before);
}

TEST_F(TakeOverTest, ARecentTakeOverIsRefusedWithTheHoursLeft) {
    // Zero still means locked: the presence of the value refuses the move, and the message has to
    // show 0 hours.
    server->WithModel([](velq::testing::Model& m) { m.data["players"][1]["transferLockedHours"] = 0; });
    TakeOver(kOtherCode, kOtherPassword);
    EXPECT_EQ(Read(), before);
    // This refusal closes the panel, whereas a wrong code or password leaves it open.
    EXPECT_FALSE(PanelShown());
    ASSERT_FALSE(seenDialogs.empty());
    const std::string expected =
        SystemTextManager::CountReplace(Etc(EtcTexts().youCanTakeOverAgainAfterHoursSinceTheLastTakeover), "[num]", 0);
    EXPECT_EQ(seenDialogs.back(), expected);
    // Expected text and dialog come from the same replace call, so equality alone would not show
    // that the number was really put in.
    EXPECT_NE(seenDialogs.back().find('0'), std::string::npos);
    ExpectNothingLogged();
}

TEST_F(TakeOverTest, WithTheRecordsLoadedTheTakeOverIsPostedAtOnce) {
    // With both records present the routine skips its three leading requests. The wrong password
    // also ends it before the status requests that follow a success.
    VELQMainSystem::characterGet = std::make_shared<VELQMainSystem::CharacterGet>();
    VELQMainSystem::userStatus = std::make_shared<VELQMainSystem::UserStatus>();
    TakeOver(kOtherCode, "pw-wrong-000");
    EXPECT_EQ(CallPaths(), Paths{"transfer/do"});
}

TEST_F(TakeOverTest, ThePanelOpensEmptiedWithItsExplanation) {
    // Typed while the panel is still closed, so the empty field afterwards is the work of opening
    // it.
    Field(paths::kIdField)->set_text("left over");
    ASSERT_TRUE(Driver().Tap(std::string(paths::kCanvas) + "/" + paths::kTransferButton));
    EXPECT_EQ(Field(paths::kIdField)->text(), "");
    const auto& e = EtcTexts();
    EXPECT_EQ(top->ReadText->text,
              Etc(e.ifYouTakeoverBetweenDifferentOSs) + "\n\n" + Etc(e.whenTrasrferOfTheAbovePattern) + "\n\n" +
                  Etc(e.enterYourDataTransferIDAndPassword) + "\n\n" + Etc(e.currentPlayDataWillBeDeleted));
    EXPECT_EQ(top->notes->text, Etc(e.notes));
    ASSERT_TRUE(Driver().Tap(std::string(paths::kCanvas) + "/" + paths::kCloseButton));
    EXPECT_FALSE(PanelShown());
}

TEST_F(TakeOverTest, TheTitleGivesInputBackWhenItStarts) {
    // Input is switched off before the title is opened a second time, so only the title's start
    // can have turned it on again.
    VELQMainSystem::eventSystemObj->SetActive(false);
    Open(TopManager::kSceneName);
    EXPECT_TRUE(flow_test::InputActive());
}

}  // namespace
