// The prototype client and its pages against the local prototype server.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/CryptoZeroPad.h"
#include "game/tools/ProtoPages.h"
#include "game/tools/ProtoPaths.h"
#include "tests/game/tools/sync/SyncTestSupport.h"

namespace {

using sync_test::DevToolsTest;
using sync_test::Driver;
using tools::GachapageController;
using tools::JsonRequestController;
using tools::WebTest;
namespace own = tools::proto_paths;

// Checks the prototype client from its plain text functions up to whole pages run against a local
// server. A draw is encoded as JSON, posted by the request client, and answered with an envelope
// whose data field is itself JSON text, which is decoded a second time into cards and shown as
// coloured text. The page tests share WebTest's static holder and client, which are cleared before
// each test and made again by the start scene or on first use. The cipher tests stand apart and
// change a global setting that has to be put back.
TEST(ProtoGachaText, CardsAreColouredByRange) {
    struct Case {
        int id;
        const char* shown;
    };
    // The ids sit on both sides of each limit: 2000 is the first yellow card and 3000 the first
    // red one. The space after each card belongs to the result, outside the colour tag, so that
    // cards can simply be joined.
    const Case cases[] = {{1, "1 "},
                          {1999, "1999 "},
                          {2000, "<color=yellow>2000</color> "},
                          {2999, "<color=yellow>2999</color> "},
                          {3000, "<color=red>3000</color> "},
                          {12345, "<color=red>12345</color> "}};
    for (const Case& c : cases) EXPECT_EQ(GachapageController::CardText(c.id), c.shown) << c.id;
}

TEST(ProtoGachaText, TheDrawRequestAndTheResultFollowTheFieldOrder) {
    // Compared as text, so gacha_id has to come before times.
    EXPECT_EQ(GachapageController::EncodeSendData({1, 10}), R"({"gacha_id":1,"times":10})");
    auto result = GachapageController::DecodeResult(R"({"output": [{"chara_card_id": 5}, {"chara_card_id": 3000}]})");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->output.size(), 2u);
    EXPECT_EQ(result->output[1].chara_card_id, 3000);
    // One bad card, such as an id given as text, rejects the whole result instead of being
    // skipped.
    for (const char* bad : {"", "[]", R"({"output": 3})", R"({"output": [{"chara_card_id": "x"}]})"})
        EXPECT_FALSE(GachapageController::DecodeResult(bad)) << bad;
}

TEST(ProtoEnvelope, OnlyAnObjectWithATextPayloadDecodes) {
    // The payload is JSON inside a JSON string. Decoding the envelope removes only the outer
    // escaping and leaves {"a":1} as text for the caller to parse.
    auto ok = JsonRequestController::Apiret::Decode(
        R"({"returnCode": 3, "errorMessage": 4, "errorDetail": 5, "data": "{\"a\":1}"})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->returnCode, 3);
    EXPECT_EQ(ok->errorDetail, 5);
    EXPECT_EQ(ok->data, R"({"a":1})");
    // The last two cases have no data field, and a data field that is an object instead of text;
    // both make the whole envelope fail.
    for (const char* bad : {"", "[]", R"({"returnCode": 0})", R"({"data": {"a": 1}})"})
        EXPECT_FALSE(JsonRequestController::Apiret::Decode(bad)) << bad;
}

TEST(ProtoCipherKey, TheKeyIsASettingWithTheBuiltInValueAndPadsWithZeros) {
    // The settings file and the built-in default are held to the same key, so a change to one
    // needs the same change to the other.
    ASSERT_TRUE(engine::Settings::Load(std::string(VELQ_SOURCE_DIR) + "/resources/settings.json"));
    EXPECT_EQ(engine::Settings::GetString(tools::ProtoCipher::kKeySetting, ""), "C5E1097B3DA2F864");
    EXPECT_STREQ(tools::ProtoCipher::kDefaultKey, "C5E1097B3DA2F864");

    tools::ProtoCipher cipher;
    ASSERT_TRUE(cipher.Prepare());
    const auto key = engine::Crypto::BytesOf("C5E1097B3DA2F864");
    const auto plain = engine::Crypto::BytesOf("hello");
    const auto sealed = cipher.Encrypt(plain);
    ASSERT_TRUE(sealed);
    // "hello" is 5 bytes and gets 11 zeros, which makes exactly one 16-byte block.
    ASSERT_EQ(sealed->size(), 16u);
    // The same block as PKCS7 gives for the text filled with zeros by hand.
    auto filled = plain;
    filled.resize(16, 0);
    // PKCS7 adds a full block of padding to input that already fills 16 bytes, so the reference is
    // 32 bytes long. In CBC the first block does not depend on later ones, so only the 16 bytes of
    // the sealed text are compared.
    const auto reference = engine::Crypto::Aes128CbcEncrypt(filled, key, key);
    ASSERT_TRUE(reference);
    EXPECT_TRUE(std::equal(sealed->begin(), sealed->end(), reference->begin()));
    // Empty input stays empty: no block of zeros is made for it.
    EXPECT_EQ(engine::Crypto::Aes128CbcEncryptZeroPadded({}, key, key), engine::Crypto::Bytes{});
    // The decrypting side reads PKCS7.
    EXPECT_EQ(cipher.Decrypt(*engine::Crypto::Aes128CbcEncrypt(plain, key, key)), plain);

    // Five characters cannot form a 16-byte AES-128 key, so Prepare fails and Encrypt then returns
    // nothing.
    engine::Settings::Set(tools::ProtoCipher::kKeySetting, "short");
    tools::ProtoCipher wrong;
    EXPECT_FALSE(wrong.Prepare());
    EXPECT_FALSE(wrong.Encrypt(plain));
    // Settings outlive the test, so the file is loaded again to take the short key out before
    // other tests run.
    engine::Settings::Load(std::string(VELQ_SOURCE_DIR) + "/resources/settings.json");
}

class ProtoPages : public DevToolsTest {
protected:
    void SetUp() override {
        DevToolsTest::SetUp();
        // These statics would carry the holder and client of one test into the next, and the tests
        // that expect them to be made would then prove nothing.
        WebTest::mInstance = nullptr;
        WebTest::jrc = nullptr;
    }
    // Reaches the draw page the way a user does, through the start scene, the home page and its
    // button, so the holder and client exist before any draw. The page pointer is set only at the
    // end of that path.
    void OpenGacha() {
        engine::SceneManager::LoadSceneAsync(tools::kProtoStartScene);
        ASSERT_TRUE(StepUntil([] { return tools_test::ActiveName() == tools::kProtoTitleScene; }));
        ASSERT_TRUE(Driver().Tap(own::kGachaSceneButton));
        ASSERT_TRUE(StepUntil([] { return tools_test::ActiveName() == tools::kProtoGachaScene; }));
        page = engine::GameObject::Find("GachapageController")->GetComponent<GachapageController>();
        ASSERT_NE(page, nullptr);
    }
    std::string Shown() const { return page->textGachaResult->text; }
    GachapageController* page = nullptr;
};

TEST_F(ProtoPages, TheStartSceneMakesTheHolderAndOpensTheHomePage) {
    engine::SceneManager::LoadSceneAsync(tools::kProtoStartScene);
    ASSERT_TRUE(StepUntil([] { return tools_test::ActiveName() == tools::kProtoTitleScene; }));
    ASSERT_TRUE(WebTest::mInstance);
    ASSERT_TRUE(WebTest::jrc);
    EXPECT_EQ(WebTest::Instance(), WebTest::mInstance.get());
    Driver().Step(2);
    EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(own::kUserId)->text, "User ID : 0");
    EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(own::kUserName)->text, "User Name : ");
    ASSERT_TRUE(Driver().SaveFrame(sync_test::Frame("proto_home")));
}

TEST_F(ProtoPages, InstanceMakesAHolderWhenThereIsNone) {
    // No scene has been loaded, so the holder and the client beside it must come from this call;
    // the second call has to return the same object.
    WebTest* holder = WebTest::Instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name, "WebTest");
    EXPECT_NE(holder->gameObject()->GetComponent<JsonRequestController>(), nullptr);
    EXPECT_EQ(WebTest::Instance(), holder);
}

TEST_F(ProtoPages, ADrawShowsTheCardsInTheirColours) {
    velq::testing::InstallProtoServer(server, {1999, 2000, 2999, 3000});
    OpenGacha();
    // The reply waits, so the second tap surely comes while the draw is pending.
    server.FailNext(velq::testing::Fault::Stall(0.3), 1, std::string(velq::testing::kProtoPrefix) + "cake/Gacha");
    ASSERT_TRUE(Driver().Tap(own::DrawButton(10)));
    EXPECT_TRUE(page->isProcessing);
    ASSERT_TRUE(Driver().Tap(own::DrawButton(1)));  // pending: ignored
    ASSERT_TRUE(StepUntil([&] { return !page->isProcessing; }));
    const std::string cycle = "1999 <color=yellow>2000</color> <color=yellow>2999</color> <color=red>3000</color> ";
    // The server deals its four cards in turn: ten draws give two full rounds (8 cards) and then
    // 1999 and 2000.
    EXPECT_EQ(Shown(), cycle + cycle + "1999 <color=yellow>2000</color> ");
    const auto calls = server.CallsTo(std::string(velq::testing::kProtoPrefix) + "cake/Gacha");
    // A single call with times 10 shows that the second tap sent nothing.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, R"({"gacha_id":1,"times":10})");
    // Tests the start only, so a charset after the type is allowed.
    EXPECT_EQ(calls[0].contentType.rfind("application/json", 0), 0u);
    EXPECT_TRUE(engine::Log::Contains("Do Gacha"));
    Driver().Step(2);
    ASSERT_TRUE(Driver().SaveFrame(sync_test::Frame("proto_gacha")));
}

TEST_F(ProtoPages, AnEmptyDrawShowsAnEmptyText) {
    velq::testing::InstallProtoServer(server, {});
    OpenGacha();
    // Filled beforehand, so that an empty text at the end can only come from the draw.
    page->textGachaResult->text = "before";
    page->DoGacha(3);
    ASSERT_TRUE(StepUntil([&] { return !page->isProcessing; }));
    EXPECT_EQ(Shown(), "");
}

TEST_F(ProtoPages, AFailedDrawOpensTheErrorScreenOnceTheRequestHasEnded) {
    OpenGacha();
    server.FailNext(velq::testing::Fault::Http500(), 1, std::string(velq::testing::kProtoPrefix) + "cake/Gacha");
    page->DoGacha(1);
    JsonRequestController* client = WebTest::jrc.get();
    // The client's state is checked as soon as the request ends, before waiting for the error
    // screen, which is opened after that.
    ASSERT_TRUE(StepUntil([&] { return !client->isConnecting(); }));
    EXPECT_FALSE(client->recievedData);
    ASSERT_TRUE(StepUntil([] { return tools_test::ActiveName() == JsonRequestController::kErrorScene; }));
    // The error screen returns to the start, which opens the home page again.
    ASSERT_TRUE(StepUntil([] { return tools_test::ActiveName() == tools::kProtoTitleScene; }));
}

TEST_F(ProtoPages, OnlyAReplyWithStatus200IsDecoded) {
    OpenGacha();
    const std::string envelope = R"({"returnCode":0,"errorMessage":0,"errorDetail":0,"data":"{\"output\":[]}"})";
    // Both passes send the same valid envelope, so the status alone decides. 202 also reports
    // success in HTTP, yet its body is not decoded.
    for (int status : {202, 200}) {
        // The handler reads status and envelope by reference, so the request has to finish within
        // the same pass of the loop; the wait below sees to that.
        server.Route(std::string(velq::testing::kProtoPrefix) + "cake/Gacha",
                     [&](const velq::testing::Call&, velq::testing::Model&) {
            return velq::testing::Reply{status, envelope, "application/json"};
        });
        JsonRequestController* client = WebTest::jrc.get();
        client->StartConnection("Gacha", "{}");
        ASSERT_TRUE(StepUntil([&] { return !client->isConnecting(); }));
        EXPECT_EQ(client->recievedData.has_value(), status == 200) << status;
    }
}

}  // namespace
