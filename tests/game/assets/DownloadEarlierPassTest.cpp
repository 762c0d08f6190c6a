// What a pass finds in the cache from an earlier one: a half file kept across
// a quit, fetched again whole when the disk changed it, and whole files a pass
// of the same list stored, not fetched again.
#include "tests/game/assets/DownloadTestSupport.h"

using namespace download_test;
using velq::testing::Fault;

TEST_F(DownloadTest, HalfFileDamagedOnDiskAfterAQuitIsFetchedAgainWhole) {
    const std::string ui = Content(800000, 2);
    AddAsset("ui_android", "android/ui", ui);
    ASSERT_TRUE(LeaveHalfWay(1, 400000));
    ASSERT_EQ(engine::Files::Size(UiPartial()), 400000u);
    std::string kept = *engine::Files::ReadText(UiPartial());
    kept[123456] = static_cast<char>(kept[123456] ^ 0x10);
    ASSERT_TRUE(engine::Files::WriteText(UiPartial(), kept));

    server->ClearCalls();
    answers = {true};
    nextAnswer = 0;
    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    EXPECT_TRUE(Cached("ui") == ui) << "the server's file, not a splice";
    ASSERT_EQ(FileCalls("android/ui").size(), 1u);
    EXPECT_EQ(FileCalls("android/ui")[0].range, "");
    EXPECT_TRUE(StagingLeftovers().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

// A file a pass of this same list stored is not fetched again; a copy from
// another list, or one whose size no longer fits, is.
TEST_F(DownloadTest, StoredFilesOfTheSameListAreSkippedOnTheNextPass) {
    const std::string bg = Content(1000, 1), ui = Content(2000, 2), unsized = Content(3000, 3);
    AddAsset("bg001_android", "android/bg001", bg);
    AddAsset("tips_android", "android/tips", unsized, "all", 0);
    AddAsset("ui_android", "android/ui", ui);
    server->FailAlways(Fault::Http500(), "files/android/ui");
    answers = {true, false};  // YES to the size, NO to going on
    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    ASSERT_TRUE(StepUntil([this] { return Active() && Active()->name() == "Title"; }, 60));
    ASSERT_EQ(Cached("bg001"), bg);
    ASSERT_EQ(Cached("tips"), unsized);
    ASSERT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));

    server->ClearFaults();
    server->ClearCalls();
    seenDialogs.clear();
    answers = {true};
    nextAnswer = 0;
    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    EXPECT_TRUE(FileCalls("android/bg001").empty());
    EXPECT_TRUE(FileCalls("android/tips").empty()) << "no listed size: the store's validator vouched";
    EXPECT_EQ(FileCalls("android/ui").size(), 1u);
    EXPECT_EQ(Cached("ui"), ui);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().Downloadsize) + "：0.00 MB") << "the size of ui alone";
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);

    // A new list naming the same files: same size, new content, fetched again.
    const std::string bgNew = Content(1000, 7);
    server->AddFile("android/bg001", bgNew);
    server->WithModel([](velq::testing::Model& m) {
        m.data["timestamp"] = "2024-06-01 10:00:00";
        m.data["assets"].erase(m.data["assets"].begin() + 1, m.data["assets"].end());
    });
    engine::PlayerPrefs::DeleteKey("velq_timestamp_ja");
    server->ClearCalls();
    answers = {true};
    nextAnswer = 0;
    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    EXPECT_EQ(FileCalls("android/bg001").size(), 1u);
    EXPECT_EQ(Cached("bg001"), bgNew);
}
