// A half file kept across a quit: continued when its bytes are the ones kept,
// fetched again whole when the disk changed them.
#include "tests/game/assets/DownloadTestSupport.h"

using namespace download_test;
using velq::testing::Fault;

TEST_F(DownloadTest, HalfFileDamagedOnDiskAfterAQuitIsFetchedAgainWhole) {
    const std::string ui = Content(800000, 2);
    AddAsset("ui_android", "android/ui", ui);
    server->FailNext(Fault::Stall(120), 1, "files/android/ui");
    answers = {true};

    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    // Waits for the exact half, 400000 of 800000 bytes, where the stalled transfer stands still,
    // so the size of the kept part is known.
    ASSERT_TRUE(StepUntil([this] {
        DownloadAssrts* d = Controller();
        return d && d->downloaded_bytes.size() == 1 && d->downloaded_bytes[0] == 400000;
    }));
    // Loading another scene abandons the download; after one more step the part must be on disk at
    // its full 400000 bytes.
    engine::SceneManager::LoadScene("SelectCharacter");
    Driver().Step();
    ASSERT_EQ(engine::Files::Size(UiPartial()), 400000u);
    std::string kept = *engine::Files::ReadText(UiPartial());
    // Flips a single bit and keeps the length, so a check of the size would accept the part and
    // join it to the rest.
    kept[123456] = static_cast<char>(kept[123456] ^ 0x10);
    ASSERT_TRUE(engine::Files::WriteText(UiPartial(), kept));

    server->ClearCalls();
    answers = {true};
    nextAnswer = 0;
    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    EXPECT_TRUE(Cached("ui") == ui) << "the server's file, not a splice";
    ASSERT_EQ(FileCalls("android/ui").size(), 1u);
    // An empty range means the kept bytes were dropped and the file was requested from its start.
    EXPECT_EQ(FileCalls("android/ui")[0].range, "");
    EXPECT_TRUE(StagingLeftovers().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}
