// Listed files that used to hold the download step up: slow and cut
// transfers, names too long for the file system or with dot segments,
// addresses with spaces; and the cache kept owner-only.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "tests/game/assets/DownloadTestSupport.h"

using namespace download_test;
using velq::testing::Fault;

TEST_F(DownloadTest, SlowButMovingTransferIsNeverRestarted) {
    // 150 bytes at one every 10 ms, while each frame stands for a second:
    // far under any sensible rate for far longer than the stall time.
    Driver().SetFrameSeconds(1.0);
    // A settings file of an older version still names a minimum rate: it no
    // longer applies.
    engine::Settings::Set("download_min_bytes_per_second", 1000);
    engine::Settings::Set("download_min_rate_seconds", 1);
    const std::string ui = Content(150, 3);
    AddAsset("ui_android", "android/ui", ui);
    server->FailNext(Fault::Trickle(0.01), 1, "files/android/ui");
    answers = {true};

    ASSERT_TRUE(RunPass(60, [] { std::this_thread::sleep_for(std::chrono::milliseconds(15)); }));
    Driver().SetFrameSeconds(kFrame);
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("ui"), ui);
    EXPECT_EQ(FileCalls("android/ui").size(), 1u);
    EXPECT_EQ(CountLog("コンティニュータイプA") + CountLog("コンティニュータイプB"), 0);
}

TEST_F(DownloadTest, CutTransferIsResumedWithARangeAndNotCountedAsAFailure) {
    // Each attempt gets half of what is left, then the connection drops: more
    // cuts than the restarts allowed in a row, yet every one moved the file on.
    const std::string ui = Content(64000, 4);
    AddAsset("ui_android", "android/ui", ui);
    const int cuts = DownloadAssrts::kAutoRestarts + 1;
    server->FailNext(Fault::DropConnection(), cuts, "files/android/ui");
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("ui"), ui);
    const auto calls = FileCalls("android/ui");
    ASSERT_EQ(calls.size(), static_cast<size_t>(cuts + 1));
    EXPECT_EQ(calls[0].range, "");
    EXPECT_EQ(calls[1].range, "bytes=" + std::to_string(ui.size() / 2) + "-");
    EXPECT_EQ(seenDialogs.size(), 1u);  // the size question only
    EXPECT_TRUE(StagingLeftovers().empty());
}

TEST(DownloadNames, DotSegments) {
    struct Case {
        const char* url;
        bool dots;
    };
    const Case cases[] = {
        {"http://h/files/ok/sub/../../dots", true},
        {"http://h/files/./a", true},
        {"http://h/files/a/..", true},
        {"http://h/files/%2e%2E/a", true},
        {"http://h/files/.%2e/a", true},
        {"http://h/files/a..b/c.d", false},
        {"http://h/files/.hidden", false},
        {"http://h/files/a?x=../..", false},
        {"http://h/files/a#/../b", false},
        {"http://h", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DownloadAssrts::HasDotSegment(c.url), c.dots) << c.url;
}

TEST_F(DownloadTest, EntryWithDotSegmentsIsRefusedAndTheRestArrives) {
    const std::string ui = Content(3000, 4);
    AddAsset("dots_android", "ok/sub/../../dots", Content(100, 5));
    AddAsset("ui_android", "android/ui", ui);
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("ui"), ui);
    EXPECT_FALSE(Cached("dots"));
    for (const auto& call : server->Calls()) EXPECT_EQ(call.path.find("dots"), std::string::npos) << call.path;
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("dot segments in") != std::string::npos; }));
    // The refused row is logged; the rest is in, and so is the timestamp.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

TEST_F(DownloadTest, CacheFolderAndFilesAreOwnerOnly) {
    auto mode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    // A folder and a file left open by an older version.
    ASSERT_TRUE(engine::Files::CreateDirectories(CacheFolder()));
    ASSERT_TRUE(engine::Files::WriteText(CachePath("old"), "old"));
    ::chmod(CacheFolder().c_str(), 0755);
    ::chmod(CachePath("old").c_str(), 0644);
    const std::string ui = Content(3000, 4);
    AddAsset("ui_android", "android/ui", ui);
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    ASSERT_EQ(Cached("ui"), ui);
    EXPECT_EQ(mode(CacheFolder()), 0700);
    EXPECT_EQ(mode(CachePath("ui")), 0600);
    EXPECT_EQ(mode(CachePath("old")), 0600);
}

TEST_F(DownloadTest, NameTooLongForTheCacheIsRefusedAndTheRestArrives) {
    const std::string longID = std::string(200, 'n') + "_android";
    ASSERT_FALSE(DownloadAssrts::CacheNameFits(Encrypt_Decrypt::EncryptionString(std::string(200, 'n'))));
    ASSERT_TRUE(DownloadAssrts::CacheNameFits(Encrypt_Decrypt::EncryptionString(std::string(100, 'n'))));
    const std::string ui = Content(3000, 4);
    AddAsset(longID, "android/long", Content(100, 5));
    AddAsset("ui_android", "android/ui", ui);
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("ui"), ui);
    EXPECT_TRUE(FileCalls("android/long").empty());
    EXPECT_TRUE(seenDialogs.size() == 1) << "only the size question";
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("refused listed file") != std::string::npos; }));
    // The refused row is logged; the rest is in, and so is the timestamp.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

TEST_F(DownloadTest, AddressWithASpaceIsFetched) {
    const std::string content = Content(4000, 6);
    AddAsset("bg 01_android", "android/bg 01", content);
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("bg 01"), content);
    EXPECT_EQ(FileCalls("android/bg 01").size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}
