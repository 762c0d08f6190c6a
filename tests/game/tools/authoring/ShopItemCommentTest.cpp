// Shop entries, items and comments: the picture preview's sizes, number
// fields as staff type them, each family's store, comments in the shop's.
#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/Settings.h"
#include "game/tools/Record.h"
#include "game/tools/ShopEntry.h"
#include "tests/game/tools/authoring/AuthoringTestSupport.h"

namespace {

using namespace authoring_test;
using tools::CreateShopManager;

TEST(PictureArea, AtMost900WideThenAtMost300High) {
    struct Case {
        float w, h, expectW, expectH;
    };
    // Width is limited first, then height, both in proportion. 1200 x 900 becomes 900 x 675 and
    // then 400 x 300, while 640 x 200 fits and is not enlarged. 1000 x 100 is expected as 899 x
    // 89, one short of the exact 900 x 90, so rounding to the nearest pixel would break this case.
    const Case cases[] = {{1800, 600, 900, 300}, {1200, 900, 400, 300}, {640, 200, 640, 200},
                          {1000, 100, 899, 89},  {300, 1200, 75, 300},  {900, 300, 900, 300}};
    for (const Case& c : cases) {
        const engine::Vector2 s = tools::PictureAreaSize(c.w, c.h);
        EXPECT_EQ(s.x, c.expectW) << c.w << " x " << c.h;
        EXPECT_EQ(s.y, c.expectH) << c.w << " x " << c.h;
    }
}

TEST(FormNumbers, DecimalWholeNumbersElseZero) {
    struct Case {
        const char* text;
        int value;
    };
    // Spaces at the ends and one sign are allowed, but the rest must be digits throughout: "12a"
    // gives 0, not 12. 2147483647 is the largest value that fits, and one more gives 0 instead of
    // being held at the limit.
    const Case cases[] = {{"12", 12},        {" 12 ", 12}, {"+7", 7},
                          {"-3", -3},        {"", 0},      {"12a", 0},
                          {"a12", 0},        {"1.5", 0},   {"2147483647", 2147483647},
                          {"2147483648", 0}, {"+-1", 0},   {"0x10", 0},
                          {"  ", 0},         {"1 2", 0}};
    for (const Case& c : cases) EXPECT_EQ(tools::ReadFormNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(RecordDecoding, ReadsTheDescribedKeysLenientlyInFieldOrder) {
    const tools::RecordDescription& d = tools::ShopDescription();
    // Each key tries one rule: price is a number inside a string and is read as 15, type loses its
    // fraction and becomes 2, itemName has the wrong kind and becomes null, and extra is not
    // described and is dropped.
    auto r = tools::DecodeRecord(d, R"({"price":"15","extra":1,"itemName":3,"id":"2","type":2.7,"ImageURL":null})");
    ASSERT_TRUE(r);
    std::vector<std::string> keys;
    for (auto it = r->begin(); it != r->end(); ++it) keys.push_back(it.key());
    // The keys follow the description, not the input, which starts with price. Fields absent from
    // the input are present too, so later code can read them without asking first.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "management_id", "type", "itemName", "item_management_id",
                                              "item_num", "setsumei", "price", "price_free", "ImageURL"}));
    EXPECT_EQ((*r)["price"], 15);
    EXPECT_EQ((*r)["type"], 2);
    EXPECT_TRUE((*r)["itemName"].is_null());
    // An absent number becomes 0, whereas an absent or unusable text becomes null.
    EXPECT_EQ((*r)["item_num"], 0);
    // An array is valid JSON but no record, so it is refused just like text that does not parse.
    EXPECT_FALSE(tools::DecodeRecord(d, "[1]"));
    EXPECT_FALSE(tools::DecodeRecord(d, "not json"));
}

TEST(ItemCipher, DecryptsWithTheSettingsWhateverKeyAndIvArePassed) {
    const auto key = engine::Crypto::BytesOf(tools::ItemManager::kDefaultKey);
    const auto iv = engine::Crypto::BytesOf(tools::ItemManager::kDefaultIv);
    // Exactly one cipher block long, which forces the padding into a second block and makes the
    // length of 32 below predictable.
    const auto plain = engine::Crypto::BytesOf("sixteen byte msg");
    // PKCS7 on a whole block adds one block of 16 x 0x10, which zero
    // padding leaves in the result.
    auto cipher = engine::Crypto::Aes128CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    // The two text arguments have no influence; the key and IV come from the settings. The same
    // result with empty texts below confirms it.
    const auto out = tools::ItemManager::Aes256CBCDecode(*cipher, "ignored", "ignored too");
    ASSERT_EQ(out.size(), 32u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
    EXPECT_EQ(out.back(), 0x10);
    EXPECT_EQ(tools::ItemManager::Aes256CBCDecode(*cipher, "", ""), out);
    // The next call already gives another result, so the key is read from the settings on every
    // decode and not kept from the first one.
    engine::Settings::Set(tools::ItemManager::kKeySetting, "abcdefghijklmnop");
    EXPECT_NE(tools::ItemManager::Aes256CBCDecode(*cipher, "", ""), out);
    // Drops the key set above; it would otherwise stay in force for the checks below and for later
    // tests.
    engine::Settings::Reset();
    // The shipped settings hold the same key and IV as the built-in defaults.
    EXPECT_EQ(engine::Settings::GetString(tools::ItemManager::kKeySetting, ""), tools::ItemManager::kDefaultKey);
    EXPECT_EQ(engine::Settings::GetString(tools::ItemManager::kIvSetting, ""), tools::ItemManager::kDefaultIv);
}

// Adds pictures in the store and the size of the form's picture area to the common fixture. Shop,
// item and comment forms share RecordForm, so one way of opening them serves all three.
class ShopItemCommentTest : public AuthoringTest {
protected:
    void PutPicture(const std::string& name, int w, int h) {
        // Four bytes per pixel, all with the same value. Widening both sides before multiplying
        // keeps the product out of int: 1200 x 900 needs 4,320,000 bytes.
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 180);
        auto png = engine::ImageCodec::EncodePng(w, h, rgba);
        ASSERT_TRUE(png);
        ASSERT_TRUE(engine::Files::CreateDirectories(store + "/images"));
        ASSERT_TRUE(engine::Files::WriteBytes(store + "/images/" + name, *png));
    }
    static engine::Vector2 PictureSize(const std::string& canvas) {
        engine::GameObject* go = FindAny(rp::FormPicture(canvas));
        // A negative size cannot match an expected one, so an absent widget fails the check
        // without a null access.
        return go ? go->transform()->sizeDelta : engine::Vector2{-1, -1};
    }
    static bool HasPicture(const std::string& canvas) {
        engine::GameObject* go = FindAny(rp::FormPicture(canvas));
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image && image->sprite;
    }
    // Waits for idle twice. A form can look idle before it has started its picture request, so two
    // frames are stepped and any work begun in them is waited for as well.
    tools::RecordForm* OpenForm(const std::string& scene) {
        EXPECT_TRUE(Open(scene, [&] { return Form(scene) && !Form(scene)->isProcessing; }));
        Driver().Step(2);
        EXPECT_TRUE(StepUntil([&] { return !Form(scene)->isProcessing; }));
        return Form(scene);
    }
};

TEST_F(ShopItemCommentTest, TheShopFormShowsTheServersPictureInItsSizingTable) {
    PutPicture("wide.png", 1200, 900);
    // The edited record brings its picture name along, so the form fetches the picture on opening
    // without a press.
    CreateShopManager::static_data = nlohmann::ordered_json::parse(R"({"id":"7","ImageURL":"wide.png"})");
    tools::RecordForm* form = OpenForm("ShopManager");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(HasPicture("Shop"));
    // 1200 x 900 is limited to 900 x 675 by width and then to 400 x 300 by height.
    EXPECT_EQ(PictureSize("Shop").x, 400);
    EXPECT_EQ(PictureSize("Shop").y, 300);
    EXPECT_EQ(DevCalls("GetImageData.php").back().Field("filename"), "wide.png");

    // A reply of exactly 512 bytes is no picture: an empty 300 x 300 area.
    ASSERT_TRUE(engine::Files::WriteText(store + "/images/odd.png", std::string(512, 'x')));
    Input(rp::Field("Shop", "ImageURL"))->set_text("odd.png");
    form->GetImage();
    form->GetImage();  // busy: ignored
    ASSERT_TRUE(StepUntil([&] { return !form->isProcessing; }));
    // One request from opening the form and one from the first GetImage; the second call came
    // while that was running and sent nothing.
    EXPECT_EQ(DevCalls("GetImageData.php").size(), 2u);
    // The earlier picture must go as well. Otherwise the form would show wide.png next to the name
    // odd.png.
    EXPECT_FALSE(HasPicture("Shop"));
    EXPECT_EQ(PictureSize("Shop").x, 300);
    EXPECT_EQ(PictureSize("Shop").y, 300);
    Frame("shop_form");
}

// Tries the number rules through a real save: spaces, a plus sign and a value too large for an
// int, next to fields that nobody touched.
TEST_F(ShopItemCommentTest, AShopSaveParsesItsNumbersAndKeepsTheEditedNumber) {
    CreateShopManager::static_data =
        nlohmann::ordered_json::parse(R"({"id":"7","management_id":"s7","type":1,"itemName":"Tea","price":50})");
    tools::RecordForm* form = OpenForm("ShopManager");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Input(rp::Field("Shop", "price"))->text(), "50");
    EXPECT_EQ(form->SelectorValue("type"), 1);
    Input(rp::Field("Shop", "item_num"))->set_text(" 12 ");
    Input(rp::Field("Shop", "price"))->set_text("+7");
    // Too large for an int, so it is saved as 0 and not cut to some other number.
    Input(rp::Field("Shop", "price_free"))->set_text("99999999999");
    form->Push();
    form->Push();  // busy: ignored
    ASSERT_TRUE(InScene("ShopList"));
    EXPECT_TRUE(DevCalls("NewShopRegistrationCount.php").empty());
    // Two pushes but one upload, so a double press cannot send the record twice.
    ASSERT_EQ(DevCalls("UpLoadShopRegistration.php").size(), 1u);
    auto saved = Saved("shop/ShopRegistration_7.json");
    EXPECT_EQ(saved["item_num"], 12);
    EXPECT_EQ(saved["price"], 7);
    EXPECT_EQ(saved["price_free"], 0);
    EXPECT_EQ(saved["itemName"], "Tea");
    EXPECT_EQ(saved["type"], 1);
    EXPECT_EQ(saved["management_id"], "s7");
    // The list shows it; the back button from an edit leaves nothing behind.
    ASSERT_TRUE(StepUntil([] { return Text(Row("Shop", "shopListObject_", 0, "text_price")) == "7"; }));
    EXPECT_EQ(Text(Row("Shop", "shopListObject_", 0, "text_type")), "1");
    EXPECT_FALSE(CreateShopManager::static_data);
}

TEST_F(ShopItemCommentTest, ANewItemGetsTheServersNumberAndItsRowShowsTheEffect) {
    PutPicture("small.png", 640, 200);
    tools::RecordForm* form = OpenForm("ItemManager");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(HasPicture("Item"));  // no name typed: no picture
    Input(rp::Field("Item", "itemName"))->set_text("Key");
    // effect is a number in the record, so this word is saved as 0.
    Input(rp::Field("Item", "effect"))->set_text("strong");
    Input(rp::Field("Item", "ImageURL"))->set_text("small.png");
    form->GetImage();
    ASSERT_TRUE(StepUntil([&] { return !form->isProcessing; }));
    // Smaller than both limits, so the picture keeps its own size.
    EXPECT_EQ(PictureSize("Item").x, 640);
    EXPECT_EQ(PictureSize("Item").y, 200);
    Press(rp::FormSave("Item"));
    ASSERT_TRUE(InScene("ItemList"));
    auto saved = Saved("item/ItemRegistration_1.json");
    EXPECT_EQ(Keys(saved),
              (std::vector<std::string>{"id", "management_id", "type", "itemName", "setsumei", "effect", "ImageURL"}));
    EXPECT_EQ(saved["effect"], 0);
    EXPECT_EQ(saved["ImageURL"], "small.png");
    auto uploads = DevCalls("UpLoadItemRegistration.php");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].parts[0].fileName, "ItemRegistration_1.json");
    EXPECT_EQ(uploads[0].parts[0].contentType, "ItemRegistration/json");
    Put("item/ItemRegistration_1.json", R"({"id":"1","itemName":"Key","effect":4})");
    // The record was replaced on disk with an effect of 4, so the row must come from a fresh load
    // and not from what the form saved.
    ASSERT_TRUE(Open("ItemList", [] { return Text(Row("Item", "itemListObject_", 0, "text_effect")) == "4"; }));
}

TEST_F(ShopItemCommentTest, CommentsAreSavedIntoTheShopStoreWithTheirTextsNull) {
    // Editing: the hand-over gives the number and the code; its texts are not kept.
    tools::CommentDataCreateManager::static_data = nlohmann::ordered_json::parse(
        R"({"id":"2","management_id":"c2","text_ja":"こんにちは","text_en":"Hello","text_fr":null,"text_de":"Hallo"})");
    // The comment form takes the hand-over like the others, and empties it so that the form opened
    // later in this test starts as a new comment.
    tools::RecordForm* form = OpenForm("CommentManager");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Text(rp::FormId("Comment")), "2");
    EXPECT_FALSE(tools::CommentDataCreateManager::static_data);
    Input(rp::Field("Comment", "management_id"))->set_text("c2b");
    form->Push();
    ASSERT_TRUE(InScene("ShopList"));
    // Comments have no folder of their own. They are saved under the shop's file name, so a
    // comment and a shop entry with the same number would be the same file.
    auto saved = Saved("shop/ShopRegistration_2.json");
    EXPECT_EQ(Keys(saved),
              (std::vector<std::string>{"id", "management_id", "text_ja", "text_en", "text_fr", "text_de"}));
    EXPECT_EQ(saved["id"], "2");
    EXPECT_EQ(saved["management_id"], "c2b");
    // Even the texts that were handed over, such as "Hello", come out as null, while their keys
    // are still written.
    for (const char* key : {"text_ja", "text_en", "text_fr", "text_de"}) EXPECT_TRUE(saved[key].is_null()) << key;
    auto uploads = DevCalls("UpLoadShopRegistration.php");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].parts.size(), 1u);
    EXPECT_EQ(uploads[0].parts[0].name, "file");
    EXPECT_EQ(uploads[0].parts[0].fileName, "ShopRegistration_2.json");
    EXPECT_EQ(uploads[0].parts[0].contentType, "ShopRegistration/json");

    // A new comment takes the shop's next number.
    form = OpenForm("CommentManager");
    ASSERT_NE(form, nullptr);
    form->Push();
    ASSERT_TRUE(InScene("ShopList"));
    // The edit above had its number already, so this single request belongs to the new comment.
    EXPECT_EQ(DevCalls("NewShopRegistrationCount.php").size(), 1u);
    // The store holds one file, numbered 2, and the next number is 3: the server counts on from
    // the highest number, not from how many files there are.
    EXPECT_TRUE(engine::Files::Exists(store + "/shop/ShopRegistration_3.json")) << "after the shop's number 2";
}

TEST_F(ShopItemCommentTest, TheCommentListIsASecondShopListThatEditsInTheShopForm) {
    Put("shop/ShopRegistration_4.json",
        R"({"id":"4","management_id":"c4","text_ja":null,"text_en":null,"text_fr":null,"text_de":null})");
    // Opens CommentList but reads the rows by the shop's canvas and row names, since both scenes
    // build the same list.
    ASSERT_TRUE(
        Open("CommentList", [] { return Text(Row("Shop", "shopListObject_", 0, "text_managementID")) == "c4"; }));
    // A comment has no type, itemName or price, so the shop's row shows the values for absent
    // fields: 0 for numbers and an empty text.
    EXPECT_EQ(Text(Row("Shop", "shopListObject_", 0, "text_type")), "0");
    EXPECT_EQ(Text(Row("Shop", "shopListObject_", 0, "text_name")), "");
    EXPECT_EQ(Text(Row("Shop", "shopListObject_", 0, "text_price")), "0");
    EXPECT_EQ(DevCalls("GetShopRegistrationList.php").size(), 1u);
    Press(Row("Shop", "shopListObject_", 0, rp::kRowEdit));
    // Editing leads to the shop form and not to the comment form, although the row was opened from
    // the comment list.
    ASSERT_TRUE(InScene("ShopManager"));
    Driver().Step(3);
    EXPECT_EQ(Text(rp::FormId("Shop")), "4");
    EXPECT_EQ(Input(rp::Field("Shop", "management_id"))->text(), "c4");
}

// The two requests of a save fail differently. Without a number nothing can be saved, so the form
// stays open with its contents; once the upload has been sent, the list opens whatever the reply
// was.
TEST_F(ShopItemCommentTest, AFailedNumberKeepsTheFormForAnotherTryAndAFailedUploadStillOpensTheList) {
    tools::RecordForm* form = OpenForm("ShopManager");
    ASSERT_NE(form, nullptr);
    Input(rp::Field("Shop", "itemName"))->set_text("Kept");
    // Fails one request to this script only, so the second push below gets its number in the
    // normal way.
    server.FailNext(velq::testing::Fault::Http500(), 1,
                    std::string(velq::testing::kDevPrefix) + "NewShopRegistrationCount.php");
    form->Push();
    ASSERT_TRUE(StepUntil([&] { return !form->isProcessing; }));
    Driver().Step(3);
    EXPECT_EQ(ActiveName(), "ShopManager");
    EXPECT_TRUE(DevCalls("UpLoadShopRegistration.php").empty());
    EXPECT_EQ(Input(rp::Field("Shop", "itemName"))->text(), "Kept");

    server.FailNext(velq::testing::Fault::Http500(), 1,
                    std::string(velq::testing::kDevPrefix) + "UpLoadShopRegistration.php");
    // Works only because the first failure cleared isProcessing; a form still marked busy would
    // ignore this push.
    form->Push();
    ASSERT_TRUE(InScene("ShopList"));
    // One upload in the log: the failed one is not sent again.
    EXPECT_EQ(DevCalls("UpLoadShopRegistration.php").size(), 1u);
}

}  // namespace
