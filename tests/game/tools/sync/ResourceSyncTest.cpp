// The resource synchronisation against the local server's resource scripts:
// first and later syncs, a failing reply part-way, unsafe names, uploads.
#include <gtest/gtest.h>

#include "engine/gfx/ImageCodec.h"
#include "game/tools/ResourceSync.h"
#include "game/tools/ResourceSyncPaths.h"
#include "tests/game/tools/sync/SyncTestSupport.h"

namespace {

using sync_test::DevToolsTest;
using sync_test::Driver;
using tools::ResourcesUpLoad;
namespace own = tools::resource_sync_paths;

// Runs the resource screen against a local server and compares what was requested with what ended
// up in the local folder. A sync first asks for the server's create time and stops there if it
// matches the stored one; otherwise it gets the names and dates, downloads what is new or changed,
// and records the create time last of all only if no download failed. Uploads use the same screen,
// its isProcessing flag and its transfer texts. Further tests cover the name rules, the comparison
// of dates, pictures read from disk and the test server's own check of names.
constexpr const char* kDownload = "DownloadResources.php";

TEST(ResourceSyncNames, OnlyBareSafeNamesMayBeWritten) {
    struct Case {
        std::string serverName;
        bool safe;
    };
    // The verdict is on what remains after the folders are cut off: "bg/.." becomes ".." and "bg/"
    // becomes an empty name, and both are refused. Dots inside a name, as in "a..b.png", are fine.
    // The sync's own two record files are refused so that a download cannot overwrite them. The
    // NUL case gives its length, 5, because the string would otherwise end at the NUL.
    const Case cases[] = {
        {"sky.png", true},
        {"bg/night/sky.png", true},
        {"a..b.png", true},
        {"", false},
        {".", false},
        {"..", false},
        {"bg/..", false},
        {"bg/", false},
        {"..\\..", false},
        {".profile", false},
        {"c:boot.ini", false},
        {"tab\there", false},
        {std::string("nul\0x", 5), false},
        {"GetResourcesCreateTime.dat", false},
        {"x/GetResourcesDate.dat", false},
        {std::string(201, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::IsSafeResourceName(tools::LocalResourceName(c.serverName)), c.safe) << c.serverName;
    EXPECT_EQ(tools::LocalResourceName("bg/night/sky.png"), "sky.png");
}

TEST(ResourceSyncNames, TheDiffTakesChangedAndUnknownNamesInListOrder) {
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    // d is listed but has no date, and e has a date but is not listed; e must never be taken,
    // since the names decide what exists.
    const std::string reply = R"({"a": "1", "b": "2", "c": 7, "e": "9"})";
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        std::vector<std::string> take;
    };
    // A name is taken if either side lacks its date or if the two dates differ as text. In the
    // second case b has "2" against a stored "1", and d has no date in the reply, while a and c
    // match. The number 7 equals the text "7". An unreadable stored file counts as none, so
    // everything is taken.
    const Case cases[] = {
        {"no stored dates", std::nullopt, {"a", "b", "c", "d"}},
        {"b changed, d dateless", R"({"a": "1", "b": "1", "c": 7, "d": "4"})", {"b", "d"}},
        {"c new since then", R"({"a": "1", "b": "2"})", {"c", "d"}},
        {"number dates by text", R"({"a": "1", "b": "2", "c": "7"})", {"d"}},
        {"stored file unreadable", "{oops", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) EXPECT_EQ(tools::ChangedResources(names, reply, c.stored), c.take) << c.what;
    // A reply that is not an object gives no result at all, which differs from an empty list
    // meaning that nothing changed.
    EXPECT_FALSE(tools::ChangedResources(names, "[1, 2]", std::nullopt));
    EXPECT_FALSE(tools::ChangedResources(names, "not json", std::nullopt));
}

TEST(ResourceSyncNames, PercentIsTruncated) {
    EXPECT_EQ(ResourcesUpLoad::PercentText(0), "0%");
    // Rounding would show 100% before the transfer is complete.
    EXPECT_EQ(ResourcesUpLoad::PercentText(0.999f), "99%");
    EXPECT_EQ(ResourcesUpLoad::PercentText(1), "100%");
}

class ResourceSync : public DevToolsTest {
protected:
    void SetUp() override {
        DevToolsTest::SetUp();
        ASSERT_TRUE(Open(ResourcesUpLoad::kSceneName));
        screen = engine::GameObject::Find(ResourcesUpLoad::kSceneName)->GetComponent<ResourcesUpLoad>();
        ASSERT_NE(screen, nullptr);
    }
    // Runs one sync to its end. The recorded calls are cleared first, so Downloaded() and the call
    // count cover this run alone. True means that the run ended and released the screen, not that
    // it succeeded: failed syncs return true as well.
    bool SyncOnce() {
        server.ClearCalls();
        engine::Coroutine c = screen->Test();
        return StepUntil([&] { return c.IsDone(); }) && !screen->isProcessing;
    }
    // Names as they were requested, with their server folders and in request order; a download
    // that failed is listed too.
    std::vector<std::string> Downloaded() const {
        std::vector<std::string> out;
        for (const auto& call : DevCalls(kDownload)) out.push_back(call.Field("filename"));
        return out;
    }
    // A path that finds no object counts as not shown.
    bool TextShown(const char* path) const {
        auto* go = tools_test::FindAny(path);
        return go && go->activeSelf();
    }
    ResourcesUpLoad* screen = nullptr;
};

TEST_F(ResourceSync, AFirstSyncFetchesEveryNameAndRecordsTheServerState) {
    Put("bg/sky.png", "sky", "2026-01-01 10:00:00");
    Put("voice.ogg", "voice", "2026-01-01 10:00:00");
    Put("se/voice.ogg", "later voice", "2026-01-01 10:00:01");
    EXPECT_FALSE(TextShown(own::kFileName));
    ASSERT_TRUE(SyncOnce());

    // The server lists names in its own order; both land flat, the later one winning.
    EXPECT_EQ(Downloaded(), (std::vector<std::string>{"bg/sky.png", "se/voice.ogg", "voice.ogg"}));
    EXPECT_EQ(LocalText("sky.png"), "sky");
    // se/voice.ogg and voice.ogg share one local name; the second was fetched last, so its text
    // remains.
    EXPECT_EQ(LocalText("voice.ogg"), "voice");
    EXPECT_TRUE(engine::Files::Exists(Local(tools::kDatesFile)));
    EXPECT_EQ(LocalText(tools::kCreateTimeFile).value_or("").size(), 40u);
    EXPECT_FALSE(TextShown(own::kFileName));
    EXPECT_FALSE(TextShown(own::kNum));
    // The texts are hidden after the run but keep their last content.
    EXPECT_EQ(screen->num->text, "3 / 3");
}

TEST_F(ResourceSync, AnUnchangedCreateTimeEndsTheSyncBeforeAnyOtherRequest) {
    Put("sky.png", "sky", "2026-01-01 10:00:00");
    ASSERT_TRUE(SyncOnce());
    // Clears the first run's messages, so that the marker checked below must come from the second
    // run.
    engine::Log::ClearRecent();
    ASSERT_TRUE(SyncOnce());
    EXPECT_TRUE(engine::Log::Contains("あああああ"));
    // The one request is the question for the create time.
    EXPECT_EQ(server.CallCount(), 1u);
    EXPECT_TRUE(Downloaded().empty());
}

TEST_F(ResourceSync, ALaterSyncFetchesWhatChangedSinceTheFirstSync) {
    Put("a.png", "a1", "2026-01-01 10:00:00");
    Put("b.png", "b1", "2026-01-01 10:00:00");
    ASSERT_TRUE(SyncOnce());

    Put("b.png", "b2", "2026-02-01 10:00:00");
    Put("c.png", "c1", "2026-02-01 10:00:00");
    engine::Log::ClearRecent();
    ASSERT_TRUE(SyncOnce());
    EXPECT_TRUE(engine::Log::Contains("いいいいい"));
    // a.png kept its date and is left out; b.png has a new date and c.png has none stored.
    EXPECT_EQ(Downloaded(), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_EQ(LocalText("b.png"), "b2");

    // The stored dates stay those of the first sync: b counts as changed again.
    Put("d.png", "d1", "2026-03-01 10:00:00");
    ASSERT_TRUE(SyncOnce());
    // c.png comes again for the same reason as b.png: it is missing from the dates of the first
    // sync.
    EXPECT_EQ(Downloaded(), (std::vector<std::string>{"b.png", "c.png", "d.png"}));
}

TEST_F(ResourceSync, AFailingDownloadStoresNothingOfItAndLeavesTheRunUnrecorded) {
    Put("a.png", "a1", "2026-01-01 10:00:00");
    Put("b.png", "b1", "2026-01-01 10:00:00");
    Put("c.png", "c1", "2026-01-01 10:00:00");
    ASSERT_TRUE(engine::Files::Remove(ServerFile("b.png")));  // b's download answers 404
    ASSERT_TRUE(SyncOnce());

    // The run stops at the first failure, so c.png is not even requested.
    EXPECT_EQ(Downloaded(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(LocalText("a.png"), "a1");
    EXPECT_FALSE(engine::Files::Exists(Local("b.png")));
    EXPECT_FALSE(engine::Files::Exists(Local("c.png")));
    // Without the create time the next run cannot end early, and without the dates it takes every
    // name, including a.png, which had already arrived.
    EXPECT_FALSE(engine::Files::Exists(Local(tools::kCreateTimeFile)));
    EXPECT_FALSE(engine::Files::Exists(Local(tools::kDatesFile)));
    EXPECT_FALSE(TextShown(own::kFileName));

    // The next run starts over and, complete, is recorded.
    Put("b.png", "b1", "2026-01-01 10:00:00");
    ASSERT_TRUE(SyncOnce());
    EXPECT_EQ(Downloaded(), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(LocalText("b.png"), "b1");
    EXPECT_TRUE(engine::Files::Exists(Local(tools::kCreateTimeFile)));
}

TEST_F(ResourceSync, AFailingReplyOfALaterSyncIsFetchedAgainNextTime) {
    Put("a.png", "a1", "2026-01-01 10:00:00");
    Put("b.png", "b1", "2026-01-01 10:00:00");
    ASSERT_TRUE(SyncOnce());
    const auto recorded = LocalText(tools::kCreateTimeFile);

    Put("a.png", "a2", "2026-02-01 10:00:00");
    Put("b.png", "b2", "2026-02-01 10:00:00");
    // Only one download is made to fail, and that is a.png, the first one requested.
    server.FailNext(velq::testing::Fault::Http500(), 1, std::string(velq::testing::kDevPrefix) + kDownload);
    ASSERT_TRUE(SyncOnce());
    EXPECT_EQ(Downloaded(), std::vector<std::string>{"a.png"});
    EXPECT_EQ(LocalText("a.png"), "a1");  // the error body was not stored
    // With the old create time kept, the server still looks changed next time, so both files are
    // requested again.
    EXPECT_EQ(LocalText(tools::kCreateTimeFile), recorded);

    ASSERT_TRUE(SyncOnce());
    EXPECT_EQ(Downloaded(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(LocalText("a.png"), "a2");
    EXPECT_NE(LocalText(tools::kCreateTimeFile), recorded);
}

TEST_F(ResourceSync, FailingStateRepliesEndTheSyncWithNothingStored) {
    Put("a.png", "a1", "2026-01-01 10:00:00");
    const std::string prefix = velq::testing::kDevPrefix;
    struct Case {
        const char* script;
        velq::testing::Fault fault;
    };
    // The cases run on one folder and rely on it staying empty: a recorded create time would end a
    // later run before it reached the script that is meant to fail.
    const Case cases[] = {
        {"GetResourcesCreateTime.php", velq::testing::Fault::Http500()},
        {"GetResourcesFileName.php", velq::testing::Fault::Http500()},
        {"GetResourcesFileName.php", velq::testing::Fault::MalformedBody()},
        {"GetResourcesDate.php", velq::testing::Fault::Http500()},
        {"GetResourcesDate.php", velq::testing::Fault::DropConnection()},
    };
    for (const Case& c : cases) {
        server.FailNext(c.fault, 1, prefix + c.script);
        ASSERT_TRUE(SyncOnce()) << c.script;
        EXPECT_TRUE(Downloaded().empty()) << c.script;
        // Not even the create time may be left behind, although in the later cases it had already
        // been received.
        EXPECT_TRUE(engine::Files::List(tools::SyncFolderPath()).empty()) << c.script;
    }
}

TEST_F(ResourceSync, NamesWithoutASafeLocalNameAreNeitherFetchedNorWritten) {
    Put("ok.png", "fine", "2026-01-01 10:00:00");
    const std::vector<std::string> listed = {
        "bg/..", "x/", "..", "GetResourcesCreateTime.dat", "y/GetResourcesDate.dat", ".hidden", "ok.png"};
    nlohmann::json dates = nlohmann::json::object();
    for (const auto& n : listed) dates[n] = "2026-01-01 10:00:00";
    const std::string prefix = velq::testing::kDevPrefix;
    // Both scripts are replaced, so the listed names reach the client exactly as written here,
    // each with a date. The handlers hold copies of the lists.
    server.Route(prefix + "GetResourcesFileName.php", [listed](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply::Json(listed);
    });
    server.Route(prefix + "GetResourcesDate.php", [dates](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply::Json(dates);
    });
    ASSERT_TRUE(SyncOnce());
    EXPECT_EQ(Downloaded(), std::vector<std::string>{"ok.png"});
    // The folder must hold exactly these three files, so a name written under any other form would
    // show up here.
    EXPECT_EQ(engine::Files::List(tools::SyncFolderPath()),
              (std::vector<std::string>{tools::kCreateTimeFile, tools::kDatesFile, "ok.png"}));
    // Skipping a refused name is not a failure: the run is still recorded. The length also shows
    // that the listed name equal to the record file did not replace its content.
    EXPECT_EQ(LocalText(tools::kCreateTimeFile).value_or("").size(), 40u);
}

TEST_F(ResourceSync, TheTransferTextsShowWhileAFileComes) {
    Put("long.bin", std::string(120, 'x'), "2026-01-01 10:00:00");
    // Slows the reply down so that the texts can be seen in the middle of the transfer.
    server.FailNext(velq::testing::Fault::Trickle(0.02), 1, std::string(velq::testing::kDevPrefix) + kDownload);
    // Started directly instead of through SyncOnce(), which would return only after the run had
    // ended.
    engine::Coroutine c = screen->Test();
    ASSERT_TRUE(StepUntil([&] { return TextShown(own::kNum) && screen->filenametext->text == "long.bin"; }));
    EXPECT_EQ(screen->num->text, "1 / 1");
    EXPECT_TRUE(screen->isProcessing);
    Driver().Step(2);
    ASSERT_TRUE(Driver().SaveFrame(sync_test::Frame("resource_sync_downloading")));
    ASSERT_TRUE(StepUntil([&] { return c.IsDone(); }));
    EXPECT_EQ(screen->progress->text, "100%");
    EXPECT_FALSE(TextShown(own::kProgress));
    EXPECT_EQ(LocalText("long.bin"), std::string(120, 'x'));
}

TEST_F(ResourceSync, AnUploadSendsTheFileAndItsName) {
    screen->PushDataProcessing("note.txt", {'h', 'i'});
    // The flag and the file name are set before the call returns, with no frame stepped; that is
    // what lets the second call below be turned away.
    EXPECT_TRUE(screen->isProcessing);
    EXPECT_TRUE(TextShown(own::kFileName));
    // The counter belongs to runs over several files, so a single upload leaves it hidden.
    EXPECT_FALSE(TextShown(own::kNum));
    screen->PushDataProcessing("ignored.txt", {'x'});  // busy: nothing happens
    ASSERT_TRUE(StepUntil([&] { return !screen->isProcessing; }));
    const auto calls = DevCalls("UpLoadFile.php");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("filename"), "note.txt");
    EXPECT_EQ(calls[0].Field("file"), "hi");
    ASSERT_FALSE(calls[0].parts.empty());
    EXPECT_EQ(calls[0].parts[0].name, "file");
    EXPECT_EQ(calls[0].parts[0].fileName, "note.txt");
    // The part's content type is the plain word "file", not a MIME type.
    EXPECT_EQ(calls[0].parts[0].contentType, "file");
    EXPECT_EQ(engine::Files::ReadText(ServerFile("note.txt")), "hi");
    EXPECT_FALSE(TextShown(own::kFileName));
    EXPECT_EQ(screen->progress->text, "100%");
}

TEST_F(ResourceSync, ABatchUploadSendsOneFileAfterAnother) {
    // Names and contents are paired by index: "two.txt" gets the bytes of the second entry.
    screen->PushMultiDataProcessing({"one.txt", "two.txt"}, {{'1'}, {'2'}});
    EXPECT_TRUE(TextShown(own::kNum));
    // Both conditions are needed: the second request is seen before its reply has been handled,
    // and the flag alone does not tell that both files were sent.
    ASSERT_TRUE(StepUntil([&] { return DevCalls("UpLoadFile.php").size() == 2 && !screen->isProcessing; }));
    Driver().Step(2);
    EXPECT_EQ(engine::Files::ReadText(ServerFile("two.txt")), "2");
    EXPECT_EQ(screen->num->text, "2 / 2");
    EXPECT_FALSE(TextShown(own::kNum));

    // An empty batch shows the texts and hides them again; a refused upload is only logged.
    screen->PushMultiDataProcessing({}, {});
    Driver().Step(2);
    EXPECT_FALSE(TextShown(own::kNum));
    server.FailNext(velq::testing::Fault::Http500(), 1, std::string(velq::testing::kDevPrefix) + "UpLoadFile.php");
    screen->PushDataProcessing("three.txt", {'3'});
    // A refused upload must still release the screen, or no later transfer could start.
    ASSERT_TRUE(StepUntil([&] { return !screen->isProcessing; }));
    EXPECT_FALSE(engine::Files::Exists(ServerFile("three.txt")));
}

TEST_F(ResourceSync, TheSyncButtonStartsTheSync) {
    Put("sky.png", "sky", "2026-01-01 10:00:00");
    ASSERT_TRUE(Driver().Tap(own::kSyncButton));
    // A tap gives no coroutine to wait on. The create time is stored only by a run whose downloads
    // all succeeded, so its file marks the end of the work.
    ASSERT_TRUE(StepUntil([&] { return engine::Files::Exists(Local(tools::kCreateTimeFile)); }));
    ASSERT_TRUE(Driver().SaveFrame(sync_test::Frame("resource_sync_idle")));
}

}  // namespace

namespace {

TEST(ResourceSyncPictures, AFetchedPictureBecomesATextureAndASpriteFromItsCorner) {
    const std::string folder = engine::Paths::MakeTempFolder("sync-pictures");
    const std::string png = folder + "/pic.png";
    // Width and height differ, so swapping them would be noticed.
    ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(6, 3, engine::Color(0, 1, 0, 1)), png));
    auto texture = ResourcesUpLoad::Texture2DFromFile(png);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 3);
    auto sprite = ResourcesUpLoad::SpriteFromFile(png);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->rect.width, 6);
    // The pivot is the corner (0, 0) and not the middle of the picture.
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0);
    EXPECT_FLOAT_EQ(sprite->pivot.y, 0);
    // A missing file gives no texture, and no texture gives no sprite, so callers have to check
    // for null.
    EXPECT_FALSE(ResourcesUpLoad::Texture2DFromFile(folder + "/missing.png"));
    EXPECT_FALSE(ResourcesUpLoad::SpriteFromTexture2D(nullptr));
    engine::Files::RemoveAll(folder);
}

}  // namespace

namespace {

TEST(DevResourceStore, NamesFromOutsideStayInsideTheStore) {
    struct Case {
        const char* name;
        bool inside;
    };
    // Here the folders stay part of the name, and every part has to pass. "bg/../x" is refused for
    // its ".." although it would lead back into the store, and "bg/" and "bg//x" are refused for
    // an empty part. A leading slash, a backslash, a colon and a leading dot are refused as well.
    const Case cases[] = {{"sky.png", true},  {"bg/night/sky.png", true}, {"", false},    {"..", false},
                          {"bg/../x", false}, {"/etc/passwd", false},     {"bg/", false}, {"bg//x", false},
                          {"a\\b", false},    {".hidden", false},         {"c:x", false}};
    for (const Case& c : cases) EXPECT_EQ(velq::testing::IsDevResourceName(c.name), c.inside) << c.name;
}

}  // namespace
