// The development scripts of the local server over real HTTP: records kept
// one per file, new numbers, images, and names from outside that never
// leave the store.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/DevServer.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace {

using velq::testing::FakeGameServer;

// Runs the scripts on a server of its own with a store in a temporary folder. The store is a
// subfolder of `root`, which leaves room beside it for files the server must not touch.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = engine::Paths::MakeTempFolder("devserver");
        store = root + "/store";
        // The scripts are installed before the server starts, so they are there for the first
        // request.
        ASSERT_TRUE(velq::testing::InstallDevServer(server, store));
        ASSERT_TRUE(server.Start());
        // The port is asked from the server after Start(), so the tests do not depend on a fixed
        // number.
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        // A request that gets no answer gives up after ten seconds instead of hanging the run.
        client->set_read_timeout(10, 0);
    }
    // The server is stopped before the folder goes, so no request is still working in the store
    // while it is deleted.
    void TearDown() override {
        server.Stop();
        engine::Files::RemoveAll(root);
    }

    // Sends a multipart form whose part "file" carries the record and its name. `extra` holds
    // plain fields such as `dirname`; the file is appended behind them.
    httplib::Result Upload(const std::string& script, const std::string& fileName, const std::string& content,
                           httplib::MultipartFormDataItems extra = {}) {
        extra.push_back({"file", content, fileName, "scenario/json"});
        return client->Post(("/dev/" + script).c_str(), extra);
    }
    // Sends an ordinary form, as the reading, listing and deleting scripts take it.
    httplib::Result PostForm(const std::string& script, httplib::Params form) {
        return client->Post(("/dev/" + script).c_str(), form);
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    FakeGameServer server;
    std::string root, store;
    std::unique_ptr<httplib::Client> client;
};

// Follows two records through upload, list, read and delete. Number 2 is stored before 10, yet the
// order in the list still tells something: sorted as text, "_10" would come before "_2".
TEST_F(DevServerTest, RecordsRoundTripThroughListReadAndDelete) {
    auto up = Upload("upload.php", "ScenarioDataRegistration_2.json", R"({"id":"2","title":"B"})");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 200);
    ASSERT_EQ(Upload("upload.php", "ScenarioDataRegistration_10.json", R"({"id":"10"})")->status, 200);

    auto list = client->Get("/dev/GetScenarioList.php");
    ASSERT_TRUE(list);
    auto paths = nlohmann::json::parse(list->body);
    ASSERT_EQ(paths.size(), 2u);
    // In number order, as server paths whose last part is the file name.
    EXPECT_TRUE(paths[0].get<std::string>().ends_with("/ScenarioDataRegistration_2.json"));
    EXPECT_TRUE(paths[1].get<std::string>().ends_with("/ScenarioDataRegistration_10.json"));

    auto read = PostForm("GetScenarioData.php", {{"filename", "ScenarioDataRegistration_2.json"}});
    EXPECT_EQ(read->status, 200);
    EXPECT_EQ(nlohmann::json::parse(read->body)["title"], "B");

    EXPECT_EQ(PostForm("DeleteScenarioData.php", {{"filename", "ScenarioDataRegistration_2.json"}})->status, 200);
    // A well-formed name without a record gives 404; a name that is not acceptable gives 400, as
    // the tests below show.
    EXPECT_EQ(PostForm("GetScenarioData.php", {{"filename", "ScenarioDataRegistration_2.json"}})->status, 404);
    // Record 10 is the one left, so deleting 2 took nothing else with it.
    EXPECT_EQ(nlohmann::json::parse(client->Get("/dev/GetScenarioList.php")->body).size(), 1u);
}

// An empty store starts at 1. Once record 7 is stored the next number is 8, and then 9 although no
// record 8 was uploaded: handing out a number uses it up.
TEST_F(DevServerTest, NewNumbersFollowTheStoredRecordsAndAreNeverReissued) {
    EXPECT_EQ(client->Get("/dev/NewScenarioDataRegistrationCount.php")->body, "1");
    ASSERT_EQ(Upload("upload.php", "ScenarioDataRegistration_7.json", "{}")->status, 200);
    EXPECT_EQ(client->Get("/dev/NewScenarioDataRegistrationCount.php")->body, "8");
    EXPECT_EQ(client->Get("/dev/NewScenarioDataRegistrationCount.php")->body, "9");
    // Families number apart.
    EXPECT_EQ(client->Get("/dev/NewItemRegistrationCount.php")->body, "1");
}

// Tries each name on read, delete, upload and image fetch, then checks the files around the store.
TEST_F(DevServerTest, HostileNamesAreRefusedAndNothingLeavesTheStore) {
    // Both files lie in `root`, one level above the store. The second has a name that fits the
    // scenario family, so a refusal cannot rest on the last part of the path alone.
    ASSERT_TRUE(engine::Files::WriteText(root + "/secret.json", R"({"secret":1})"));
    ASSERT_TRUE(engine::Files::WriteText(root + "/ScenarioDataRegistration_1.json", R"({"outside":1})"));
    // Covers steps to the parent with both kinds of slash, an absolute path, a family name
    // followed by "/..", and the empty name. The length 33 is given because the text holds a zero
    // byte: 31 characters, the zero and an "x"; without it the string would end at the zero and be
    // an ordinary name.
    const std::string names[] = {"../secret.json",
                                 "../ScenarioDataRegistration_1.json",
                                 "..",
                                 "story/../../secret.json",
                                 "..\\ScenarioDataRegistration_1.json",
                                 "/etc/passwd",
                                 std::string("ScenarioDataRegistration_1.json\0x", 33),
                                 "ScenarioDataRegistration_1.json/..",
                                 ""};
    for (const std::string& name : names) {
        // Names the case in each failure message, since the four checks are the same for all.
        SCOPED_TRACE(name);
        // 400 and not 404: the name itself is refused, rather than looked up and not found.
        EXPECT_EQ(PostForm("GetScenarioData.php", {{"filename", name}})->status, 400);
        EXPECT_EQ(PostForm("DeleteScenarioData.php", {{"filename", name}})->status, 400);
        EXPECT_EQ(Upload("upload.php", name, R"({"evil":1})")->status, 400);
        EXPECT_EQ(PostForm("GetImageData.php", {{"filename", name}})->status, 400);
    }
    // Neither the deletes nor the uploads above may have changed what lies outside the store.
    EXPECT_EQ(engine::Files::ReadText(root + "/secret.json"), std::string(R"({"secret":1})"));
    EXPECT_EQ(engine::Files::ReadText(root + "/ScenarioDataRegistration_1.json"), std::string(R"({"outside":1})"));
    // A folder field is a name too.
    httplib::Params form{{"dirname", ".."}};
    EXPECT_EQ(PostForm("GetEventRoute_RegistrationList.php", form)->status, 400);
    // The four values of an extra part are its name, content, file name and content type; the last
    // two stay empty for a plain field.
    EXPECT_EQ(Upload("UpLoadEventRoute_Registration.php", "EventRoute_Registration_1.json", "{}",
                     {{"dirname", "../..", "", ""}})
                  ->status,
              400);
    // The two files written at the start are all there is under `root`, so no refused upload left
    // a file behind, inside the store or beside it.
    EXPECT_EQ(engine::Files::ListRecursive(root).size(), 2u);
}

// A valid record is stored first, so that each refused upload has something it could spoil.
TEST_F(DevServerTest, AnUploadThatIsNotARecordOfTheFamilyIsRefusedAndKeepsTheOldFile) {
    ASSERT_EQ(Upload("upload.php", "ScenarioDataRegistration_3.json", R"({"v":1})")->status, 200);
    // Same name as the stored record but JSON that breaks off, so the content must be checked
    // before the old file is replaced.
    EXPECT_EQ(Upload("upload.php", "ScenarioDataRegistration_3.json", "{\"v\":")->status, 400);
    // Valid JSON under another family's name: each script takes records of its own family.
    EXPECT_EQ(Upload("upload.php", "ItemRegistration_3.json", "{}")->status, 400);
    // The part behind the last underscore has to be a number.
    EXPECT_EQ(Upload("upload.php", "ScenarioDataRegistration_x.json", "{}")->status, 400);
    auto read = PostForm("GetScenarioData.php", {{"filename", "ScenarioDataRegistration_3.json"}});
    // Compares the raw body, so the record comes back exactly as it was uploaded.
    EXPECT_EQ(read->body, R"({"v":1})");
}

// An event route's scenario is filed under two folder names, here "ev1" and "r1", and both are
// needed again to list it.
TEST_F(DevServerTest, RouteFamiliesKeepTheirRecordsInTheNamedFolders) {
    ASSERT_EQ(Upload("UpLoadEventRoute_Scenario_Registration.php", "EventRoute_Scenario_Registration_1.json", "{}",
                     {{"dirname1", "ev1", "", ""}, {"dirname2", "r1", "", ""}})
                  ->status,
              200);
    auto same = PostForm("GetEventRoute_Scenario_RegistrationList.php", {{"dirname1", "ev1"}, {"dirname2", "r1"}});
    EXPECT_EQ(nlohmann::json::parse(same->body).size(), 1u);
    // A folder nothing was stored in gives an empty list that still parses as JSON.
    auto other = PostForm("GetEventRoute_Scenario_RegistrationList.php", {{"dirname1", "ev1"}, {"dirname2", "r2"}});
    EXPECT_EQ(nlohmann::json::parse(other->body).size(), 0u);
}

TEST_F(DevServerTest, ImagesAreStoredAsPngOnly) {
    // The name is acceptable but no image is stored yet, hence 404 and not 400.
    EXPECT_EQ(PostForm("GetImageData.php", {{"filename", "test.png"}})->status, 404);
    // The eight bytes are the PNG signature. What follows is no real picture, so the signature is
    // enough for the upload to pass.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-picture";
    // Built by hand because Upload() labels its file "scenario/json".
    httplib::MultipartFormDataItems items{{"file", png, "test.png", "image/png"}};
    ASSERT_EQ(client->Post("/dev/UpLoadPNG.php", items)->status, 200);
    EXPECT_EQ(PostForm("GetImageData.php", {{"filename", "test.png"}})->body, png);
    // The file name and the type both claim a PNG, so it is the content that gets this one
    // refused.
    httplib::MultipartFormDataItems text{{"file", "not a picture", "test.png", "image/png"}};
    EXPECT_EQ(client->Post("/dev/UpLoadPNG.php", text)->status, 400);
    // The refused upload used the same name, and the first picture must still be there byte for
    // byte.
    EXPECT_EQ(PostForm("GetImageData.php", {{"filename", "test.png"}})->body, png);
}

}  // namespace
