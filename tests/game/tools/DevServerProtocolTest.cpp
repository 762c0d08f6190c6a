// The tools' client of the development scripts against the local server.
#include <gtest/gtest.h>

#include "game/tools/DevServerProtocol.h"
#include "tests/game/tools/ToolsTestSupport.h"

namespace {

using namespace tools_test;
using tools::DevReply;
using tools::kStoryFamily;
using tools::LoadedList;

// Drives the list load and the save chain as coroutines against a local server, then checks both
// what they return and which calls reached that server. Load and Save hide the frame stepping, so
// a test sets up records, routes or faults first, runs one of them, and reads DevCalls afterwards.
// The server keeps the call log and the stored files, so a refused step shows up as a call or file
// that is absent. The DevServerReplies tests need no server and check the parsing helpers
// directly.
class DevServerProtocolTest : public ToolsTest {
protected:
    // The callback keeps each reply and accepts it only if its first character is an opening
    // brace; its false is what ends a load early. Run is expected to succeed even then, so a
    // stopped load shows in loaded.complete and not in the run itself.
    LoadedList Load(std::vector<std::string>* replies) {
        LoadedList loaded;
        auto add = [replies](const std::string& reply) {
            replies->push_back(reply);
            return reply.find('{') == 0;
        };
        EXPECT_TRUE(Run(Capture(tools::LoadList(kStoryFamily, {}, add), &loaded)));
        return loaded;
    }
    // The record text is built from the id passed to the callback, so a number fetched from the
    // server must be known before the record can be made. Result is read only after stepping has
    // brought the coroutine to its end.
    bool Save(const std::string& idShown) {
        auto record = [](const std::string& id) { return "{\"id\":\"" + id + "\"}"; };
        engine::Coroutine c = host->StartCoroutine(tools::SaveChain(kStoryFamily, {}, idShown, record));
        EXPECT_TRUE(StepUntil([&] { return c.IsDone(); }));
        return c.Result();
    }
};

TEST_F(DevServerProtocolTest, AnEmptyPathListLoadsNoRecord) {
    std::vector<std::string> replies;
    LoadedList loaded = Load(&replies);
    EXPECT_TRUE(loaded.complete);
    EXPECT_TRUE(loaded.paths.empty());
    EXPECT_TRUE(DevCalls("GetScenarioData.php").empty());
}

TEST_F(DevServerProtocolTest, EveryPathGetsOneRecordCallInListOrder) {
    // Stored as 3, 1, 2 but expected back as 1, 2, 3, so the order checked below comes from the
    // path list and not from the order of storing.
    for (int id : {3, 1, 2}) StoreRecord("ScenarioDataRegistration_" + std::to_string(id) + ".json", "{}");
    std::vector<std::string> replies;
    LoadedList loaded = Load(&replies);
    ASSERT_TRUE(loaded.complete);
    auto calls = DevCalls("GetScenarioData.php");
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].FieldNames(), std::vector<std::string>{"filename"});
        EXPECT_EQ(calls[i].Field("filename"), tools::FileNamePart(loaded.paths[i]));
        EXPECT_EQ(calls[i].Field("filename"), "ScenarioDataRegistration_" + std::to_string(i + 1) + ".json");
    }
}

TEST_F(DevServerProtocolTest, ARecordThatDoesNotDecodeEndsTheLoad) {
    StoreRecord("ScenarioDataRegistration_1.json", "{}");
    // A second record is needed here: with only one, a load that carried on after the bad reply
    // would look the same as one that stopped.
    StoreRecord("ScenarioDataRegistration_2.json", "{}");
    server.Route("dev/GetScenarioData.php", [](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply{200, "not json", "text/plain"};
    });
    std::vector<std::string> replies;
    EXPECT_FALSE(Load(&replies).complete);
    EXPECT_EQ(replies.size(), 1u);  // the second record is not asked for
}

TEST_F(DevServerProtocolTest, ASaveWithoutAnIdAsksForANumberThenUploadsUnderIt) {
    server.Route("dev/NewScenarioDataRegistrationCount.php", [](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply{200, "42", "text/plain"};
    });
    EXPECT_TRUE(Save(""));
    auto uploads = DevCalls("upload.php");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].parts.size(), 1u);
    EXPECT_EQ(uploads[0].parts[0].name, "file");
    EXPECT_EQ(uploads[0].parts[0].fileName, "ScenarioDataRegistration_42.json");
    EXPECT_EQ(uploads[0].parts[0].contentType, "scenario/json");
    // The id inside the record matches the one in the file name, so the fetched 42 is used in both
    // places.
    EXPECT_EQ(uploads[0].Field("file"), R"({"id":"42"})");
    EXPECT_TRUE(engine::Files::Exists(store + "/story/ScenarioDataRegistration_42.json"));
}

TEST_F(DevServerProtocolTest, ASaveWithAnIdUploadsAtOnce) {
    EXPECT_TRUE(Save("7"));
    EXPECT_TRUE(DevCalls("NewScenarioDataRegistrationCount.php").empty());
    // The size is asserted before the first upload is indexed, as an empty list would make the
    // next line read past its end.
    ASSERT_EQ(DevCalls("upload.php").size(), 1u);
    EXPECT_EQ(DevCalls("upload.php")[0].parts[0].fileName, "ScenarioDataRegistration_7.json");
}

TEST_F(DevServerProtocolTest, AFailedNumberEndsTheSaveWithoutAnUpload) {
    server.FailNext(velq::testing::Fault::Http500(), 1, "dev/NewScenarioDataRegistrationCount.php");
    EXPECT_FALSE(Save(""));
    EXPECT_TRUE(DevCalls("upload.php").empty());
}

TEST_F(DevServerProtocolTest, ANumberThatWouldNameAnotherFolderIsRefused) {
    server.Route("dev/NewScenarioDataRegistrationCount.php", [](const velq::testing::Call&, velq::testing::Model&) {
        // The reply becomes part of the upload's file name, as 42 does above, so slashes in it
        // would change the folder. The save has to end before the upload call.
        return velq::testing::Reply{200, "1/../../evil", "text/plain"};
    });
    EXPECT_FALSE(Save(""));
    EXPECT_TRUE(DevCalls("upload.php").empty());
}

TEST_F(DevServerProtocolTest, AnUploadTheServerRefusesStillEndsTheSave) {
    server.FailNext(velq::testing::Fault::Http500(), 1, "dev/upload.php");
    // True means that the chain ran to its end, not that the server kept the record; the absent
    // file shows the difference.
    EXPECT_TRUE(Save("3"));
    EXPECT_FALSE(engine::Files::Exists(store + "/story/ScenarioDataRegistration_3.json"));
}

TEST(DevServerReplies, AnImageIsABodyWhoseTextIsNotEmptyNorExactly512Long) {
    // The sizes sit on both sides of the one excluded length: 511 and 513 count as images, 512 and
    // 0 do not.
    for (auto [size, image] : {std::pair{0, false}, {511, true}, {512, false}, {513, true}}) {
        DevReply reply;
        reply.bytes.assign(static_cast<size_t>(size), 'x');
        EXPECT_EQ(tools::IsImageReply(reply), image) << size;
    }
    // Characters, not bytes: 512 two-byte characters are no image, 512 bytes of them are.
    std::string twoByte;
    for (int i = 0; i < 512; ++i) twoByte += "\xC3\xA9";
    DevReply wide;
    wide.bytes.assign(twoByte.begin(), twoByte.end());
    EXPECT_FALSE(tools::IsImageReply(wide));
    // Cutting 1024 bytes to 512 leaves 256 two-byte characters, so the length in characters is no
    // longer 512 and the body counts as an image.
    wide.bytes.resize(512);
    EXPECT_TRUE(tools::IsImageReply(wide));
}

TEST(DevServerReplies, APngHeaderGivesTheTextureSize) {
    std::vector<uint8_t> bytes(24, 0);
    // Width and height are big-endian 32-bit values at offsets 16 and 20: 0x0500 is 1280 and
    // 0x02D0 is 720. The other bytes stay zero, so the reader does not insist on the PNG
    // signature.
    const uint8_t size[] = {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0xD0};
    std::copy(std::begin(size), std::end(size), bytes.begin() + 16);
    auto wh = tools::PngHeaderSize(bytes);
    ASSERT_TRUE(wh);
    EXPECT_EQ(wh->first, 1280u);
    EXPECT_EQ(wh->second, 720u);
    // The height ends at byte 24, so 23 bytes are one too few and give no size.
    EXPECT_FALSE(tools::PngHeaderSize(std::vector<uint8_t>(23, 0)));
}

TEST(DevServerReplies, PathsAndNumbers) {
    EXPECT_EQ(tools::FileNamePart("store/story/ScenarioDataRegistration_1.json"), "ScenarioDataRegistration_1.json");
    EXPECT_EQ(tools::FileNamePart("a\\b.json"), "b.json");
    EXPECT_EQ(tools::FileNamePart("plain"), "plain");
    EXPECT_FALSE(tools::DecodePathList(R"({"a":1})"));
    // One element that is not a string rejects the whole list; the valid path before it is not
    // returned alone.
    EXPECT_FALSE(tools::DecodePathList(R"(["a", 2])"));
    EXPECT_EQ(tools::DecodePathList(R"(["a"])")->size(), 1u);
    // The whole text has to be a number: 3x gives 0 and not 3. Zero is therefore also the answer
    // for text that does not parse.
    for (auto [text, value] : {std::pair{"12", 12}, {"abc", 0}, {"", 0}, {"3x", 0}, {"-4", -4}})
        EXPECT_EQ(tools::ParseWholeNumber(text), value) << text;
}

}  // namespace
