// Listed files that used to hold the download step up: trickling transfers,
// names too long for the file system, addresses with spaces.
#include "tests/game/assets/DownloadTestSupport.h"

using namespace download_test;
using velq::testing::Fault;

TEST_F(DownloadTest, TrickleUnderTheMinimumRateIsStartedAgainAndCompletes) {
    engine::Settings::Set(engine::Settings::Net::kDownloadMinRate, 1000);
    engine::Settings::Set(engine::Settings::Net::kDownloadMinRateSeconds, 1);
    const std::string ui = Content(5000, 3);
    AddAsset("ui_android", "android/ui", ui);
    server->FailNext(Fault::Trickle(0.05), 1, "files/android/ui");
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("ui"), ui);
    EXPECT_EQ(FileCalls("android/ui").size(), 2u);
    EXPECT_EQ(CountLog("コンティニュータイプB"), 1);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.rfind("Too slow", 0) == 0; }));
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
    // Refused names keep the timestamp, so the list is asked for again.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));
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
