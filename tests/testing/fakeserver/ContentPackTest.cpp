// A content folder as the server takes it: listed by language, checked
// against its index, and refused whole when a file does not match.
#include "testing/fakeserver/ContentPack.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/PasswordHash.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace velq::testing {
namespace {

using nlohmann::json;

// Builds a small content folder in a temporary place and checks what UseContentPack takes from it
// into a model, and what the server then answers. SetUp writes the archives; a test describes them
// with Entry, saves the index with WriteIndex and then calls UseContentPack itself, or ServeDemo
// when it needs replies. The index has to be written before either call. The last test needs no
// folder and runs ApplyLanguage on a plain JSON value.
class ContentPackTest : public ::testing::Test {
public:
    // Members are public because the refusal cases reach them through a ContentPackTest reference,
    // which protected access would not allow from a derived test.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        folder = engine::Paths::MakeTempFolder("content-pack");
        engine::Files::CreateDirectories(folder + "/android");
        for (const auto& [name, bytes] : files) engine::Files::WriteText(folder + "/android/" + name, bytes);
    }
    void TearDown() override { engine::Files::RemoveAll(folder); }

    // Size and hash come from the files map, not from the disk, so a test can change the written
    // file and leave its entry stale. The name must be a key of that map, since indexing with
    // another would add an empty file.
    json Entry(const std::string& name, const std::string& lang) {
        return {{"assetID", name},
                {"lang", lang},
                {"file", "android/" + name},
                {"fileSize", files[name].size()},
                {"sha256", Sha256Hex(files[name])}};
    }
    void WriteIndex(const json& assets) {
        engine::Files::WriteText(folder + "/content.json", json{{"timestamp", "v1"}, {"assets", assets}}.dump());
    }

    // The demo world over the folder, served, with a new player's token.
    void ServeDemo() {
        Model model = Model::FromFixture("demo");
        std::string error;
        // The pack goes into the model before the server takes the model over. A failed assertion
        // here leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(UseContentPack(folder, model, error)) << error;
        server = std::make_unique<FakeGameServer>(std::move(model));
        ASSERT_TRUE(server->Start());
        token = server_test::ServerClient(server->port()).Register();
        ASSERT_FALSE(token.empty());
    }

    std::string folder;
    std::unique_ptr<FakeGameServer> server;
    std::string token;
    // File name to bytes: the one source for both the files on disk and their index entries.
    std::map<std::string, std::string> files{
        {"assetbundlelist_android", "list"}, {"voice_ja_android", "ja voices"}, {"voice_en_android", "en voices"}};
};

TEST_F(ContentPackTest, TheListHoldsTheSharedArchivesAndThoseOfTheLanguage) {
    WriteIndex(
        {Entry("assetbundlelist_android", "all"), Entry("voice_ja_android", "ja"), Entry("voice_en_android", "en")});
    ASSERT_NO_FATAL_FAILURE(ServeDemo());
    server_test::ServerClient client(server->port());

    auto list = client.Post("asset/get", {{"platform", "android"}}, token);  // "lang" = "ja"
    ASSERT_EQ(list.status, 200);
    EXPECT_EQ(list.body["timestamp"], "v1");
    std::vector<std::string> ids;
    for (const auto& a : list.body["assets"]) {
        ids.push_back(a["assetID"]);
        EXPECT_EQ(a["fileURL"],
                  server->fileUrl(a["assetID"] == "voice_ja_android" ? "android/voice_ja_android"
                                                                     : "android/assetbundlelist_android"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"assetbundlelist_android", "voice_ja_android"}));
    // Position 1 can be read here because the order of the IDs was compared just above.
    EXPECT_EQ(list.body["assets"][1]["fileSize"], files["voice_ja_android"].size());
    // A client that sends the timestamp it already holds gets an empty list, not the archives
    // again.
    auto again = client.Post("asset/get", {{"platform", "android"}, {"timestamp", "v1"}}, token);
    EXPECT_TRUE(again.body["assets"].empty());
}

TEST_F(ContentPackTest, AFileThatDoesNotMatchItsIndexIsRefused) {
    // The function prepares the folder and returns the index entries for its case; reason is a
    // piece of the error text expected back.
    struct Case {
        const char* what;
        std::function<json(ContentPackTest&)> assets;
        const char* reason;
    };
    const std::vector<Case> cases =
        {
            {"changed bytes",
             [](ContentPackTest& t) {
        // The entry is made before the file is rewritten. Both texts are 9 bytes long, so the size
        // still fits and only the hash can tell them apart. The changed file stays on disk, and
        // the later cases use the English one.
        json e = t.Entry("voice_ja_android", "ja");
        engine::Files::WriteText(t.folder + "/android/voice_ja_android", "ja voicez");
        // json::array keeps this a list of one; plain braces around a single JSON value may be
        // taken as that value itself.
        return json::array({e});
             },
             "does not match"},
            {"wrong size",
             [](ContentPackTest& t) {
        json e = t.Entry("voice_en_android", "en");
        // The file has 9 bytes and its hash is right, so the size alone must cause the refusal.
        e["fileSize"] = 3;
        return json::array({e});
             },
             "does not match"},
                            {"missing file",
                             [](ContentPackTest& t) {
        json e = t.Entry("voice_en_android", "en");
        e["file"] = "android/gone";
        return json::array({e});
                             },
                             "missing"},
        {"outside the folder",
         [](ContentPackTest& t) {
        json e = t.Entry("voice_en_android", "en");
        // The expected reason is "bad entry" and not "missing": the path itself is refused for
        // climbing out of the folder.
        e["file"] = "../content-pack-elsewhere/x";
        return json::array({e});
         },
         "bad entry"},
        {"no hash",
         [](ContentPackTest& t) {
        json e = t.Entry("voice_en_android", "en");
        // An entry without a hash is refused, not taken unchecked.
        e.erase("sha256");
        return json::array({e});
         },
         "bad entry"},
        };
    for (const auto& c : cases) {
        WriteIndex(c.assets(*this));
        // A fresh model for each case, so nothing from one can hide a change made by the next.
        // Comparing its assets afterwards shows that a refused pack leaves them as they were.
        Model model = Model::FromFixture("new_player");
        const json before = model.data["assets"];
        std::string error;
        EXPECT_FALSE(UseContentPack(folder, model, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(model.data["assets"], before) << c.what;
    }
    std::string error;
    Model model;
    // JSON cut off in the middle, to reach the error for an index that cannot be parsed.
    engine::Files::WriteText(folder + "/content.json", "{\"timestamp\": ");
    EXPECT_FALSE(UseContentPack(folder, model, error));
    EXPECT_NE(error.find("unreadable index"), std::string::npos) << error;
}

TEST_F(ContentPackTest, AScenarioNamingAScriptOfThePackTakesItsText) {
    WriteIndex(json::array({Entry("assetbundlelist_android", "all")}));
    std::string error;
    // Without the file the scenario keeps its own text.
    Model kept = Model::FromFixture("demo");
    ASSERT_TRUE(UseContentPack(folder, kept, error)) << error;
    const std::string own = kept.data["scenarios"]["prologue_01"]["route1ScenarioData"];
    EXPECT_FALSE(own.empty());
    // The file name is removed from the scenario even when the pack has no such script, so it does
    // not reach a client.
    EXPECT_FALSE(kept.data["scenarios"]["prologue_01"].contains("route1ScenarioFile"));

    // Taken from a new fixture, since the model above has lost the field by now.
    const std::string name = Model::FromFixture("demo").data["scenarios"]["prologue_01"]["route1ScenarioFile"];
    engine::Files::CreateDirectories(folder + "/scripts");
    engine::Files::WriteText(folder + "/scripts/" + name, "[bg file=x]\nHello.\n");
    Model model = Model::FromFixture("demo");
    ASSERT_TRUE(UseContentPack(folder, model, error)) << error;
    EXPECT_EQ(model.data["scenarios"]["prologue_01"]["route1ScenarioData"], "[bg file=x]\nHello.\n");

    // A name that leaves the folder is refused when there is no text to fall back on.
    Model hostile = Model::FromFixture("demo");
    hostile.data["scenarios"]["prologue_01"]["route1ScenarioFile"] = "../../etc/passwd";
    // With its own text erased the scenario has nothing to keep, so the bad name must fail the
    // whole call, and the error must say which scenario it was.
    hostile.data["scenarios"]["prologue_01"].erase("route1ScenarioData");
    EXPECT_FALSE(UseContentPack(folder, hostile, error));
    EXPECT_NE(error.find("prologue_01"), std::string::npos);
}

TEST_F(ContentPackTest, EachLanguageReadsItsOwnVersionOfAScriptAndOthersThePlainOne) {
    WriteIndex(json::array({Entry("assetbundlelist_android", "all")}));
    const std::string name = Model::FromFixture("demo").data["scenarios"]["prologue_01"]["route1ScenarioFile"];
    engine::Files::CreateDirectories(folder + "/scripts/en");
    // Both versions share one file name: the plain one lies in scripts/, the English one in
    // scripts/en/.
    engine::Files::WriteText(folder + "/scripts/" + name, "【ミナト】\nようこそ。\n");
    engine::Files::WriteText(folder + "/scripts/en/" + name, "【ミナト/Minato】\nWelcome.\n");
    ASSERT_NO_FATAL_FAILURE(ServeDemo());
    server_test::ServerClient client(server->port());
    const struct {
        const char* lang;
        const char* script;
        const char* title;
    } cases[] = {{"en", "【ミナト/Minato】\nWelcome.\n", "Arrival"},
                 {"ja", "【ミナト】\nようこそ。\n", "到着"},
                 {"ko", "【ミナト】\nようこそ。\n", "到着"},  // no Korean version: the plain one
                 {"", "【ミナト】\nようこそ。\n", "到着"}};
    // Script and title are found separately: the script comes from the pack's folders and the
    // title from the scenario's record. Each falls back to the plain version for a language
    // without its own.
    for (const auto& c : cases) {
        auto start = client.Post("user/scenario/start", {{"scenarioID", "prologue_01"}, {"lang", c.lang}}, token);
        ASSERT_EQ(start.status, 200) << c.lang;
        EXPECT_EQ(start.body["route1ScenarioData"], c.script) << c.lang;
        EXPECT_EQ(start.body["title"], c.title) << c.lang;
        // The record's language versions are for the server to choose from and must not be sent
        // along.
        EXPECT_FALSE(start.body.contains(kLanguageVersions)) << c.lang;
    }
}

TEST(LanguageVersionsTest, TheCallsLanguageIsPutOverEveryRecordThatHasOne) {
    // Versions sit at two depths here, on a list item and on the whole record. The Korean one is a
    // string where an object belongs, and must be ignored without harm to the item.
    const json record = json::parse(R"({"infos": [
        {"id": 1, "title": "お知らせ", "byLanguage": {"en": {"title": "Notice"}, "ko": "not a record"}},
        {"id": 2, "title": "メンテナンス"}],
        "byLanguage": {"en": {"updated": true}}})");
    const struct {
        const char* lang;
        const char* first;
        bool updated;
    } cases[] = {{"en", "Notice", true}, {"ja", "お知らせ", false}, {"ko", "お知らせ", false}, {"", "お知らせ", false}};
    for (const auto& c : cases) {
        // ApplyLanguage changes the value in place, so each case works on its own copy.
        json value = record;
        ApplyLanguage(value, c.lang);
        EXPECT_EQ(value["infos"][0]["title"], c.first) << c.lang;
        EXPECT_EQ(value["infos"][1]["title"], "メンテナンス") << c.lang;
        // The field exists only in the English version, which shows that a version can add fields
        // as well as replace them.
        EXPECT_EQ(value.contains("updated"), c.updated) << c.lang;
        // Searching the whole text finds a leftover key at any depth, also where no version was
        // applied.
        EXPECT_EQ(value.dump().find(kLanguageVersions), std::string::npos) << c.lang;
    }
}

}  // namespace
}  // namespace velq::testing
