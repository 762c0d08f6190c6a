// The download pass against the fake server: version check, list, size
// question, one file at a time into the cache, faults and recovery.
#include "engine/data/Crypto.h"
#include "tests/game/assets/DownloadTestSupport.h"

using namespace download_test;
using velq::testing::Fault;

// Server entries end in _android while the cache is read without that suffix: bg001_android is
// found again as bg001. The en row proves the language filter, so it may turn up neither in the
// cache nor among the file requests.
TEST_F(DownloadTest, FullPassStoresEveryFileUnderItsCipherNameThenTheTimestamp) {
    const std::string bg = Content(300000, 1), ui = Content(700000, 2);
    AddAsset("bg001_android", "android/bg001", bg, "ja");
    AddAsset("ui_android", "android/ui", ui, "all");
    AddAsset("bg002_android", "android/bg002", Content(10, 3), "en");  // another language: not listed
    answers = {true};

    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    EXPECT_EQ(Cached("bg001"), bg);
    EXPECT_EQ(Cached("ui"), ui);
    EXPECT_FALSE(Cached("bg002"));
    EXPECT_TRUE(StagingLeftovers().empty());
    // The timestamp is kept per language. A finished ja pass has to leave the en key unset, or a
    // switch to en would start from a timestamp whose files were not fetched.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_en"));

    auto lists = server->CallsTo("asset/get");
    ASSERT_EQ(lists.size(), 1u);
    // The whole field list is compared, not just the values: with nothing stored yet, the form
    // must carry no timestamp field, not even an empty one.
    EXPECT_EQ(lists[0].FieldNames(), (std::vector<std::string>{"platform", "lang"}));
    EXPECT_EQ(lists[0].Field("platform"), "android");
    EXPECT_EQ(lists[0].Field("lang"), "ja");
    EXPECT_EQ(server->CallsTo("app/version/get").size(), 1u);

    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].panel, "YesNo_SS");
    // 300000 + 700000 bytes are 1000000, and 1000000 / 1048576 is 0.9537, shown with two decimals
    // as 0.95.
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().Downloadsize) + "：0.95 MB");
    EXPECT_EQ(seenDialogs[0].title, Etc(EtcTexts().Downloadfile));
    // One file at a time, in list order.
    auto calls = server->Calls();
    // Calls() mixes all kinds of requests in the order they came, so the file requests are picked
    // out by their path prefix. FileCalls looks at one path at a time and could not show the order
    // between two files.
    std::vector<std::string> files;
    for (const auto& c : calls)
        if (c.path.rfind("files/", 0) == 0) files.push_back(c.path);
    EXPECT_EQ(files, (std::vector<std::string>{"files/android/bg001", "files/android/ui"}));
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
}

// The stored timestamp equals the server's, so nothing is listed although an asset exists. No
// question may come up in that case, which is why no answers are prepared.
TEST_F(DownloadTest, NextPassSendsTheStoredTimestampAndAnEmptyListGoesStraightToLoading) {
    AddAsset("bg001_android", "android/bg001", Content(1000, 1));
    engine::PlayerPrefs::SetString("velq_timestamp_ja", kListTimestamp);

    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(InLoading());
    auto lists = server->CallsTo("asset/get");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].Field("timestamp"), kListTimestamp);
    EXPECT_TRUE(seenDialogs.empty());
    EXPECT_TRUE(FileCalls("android/bg001").empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

// A timestamp stands for files that were stored. A reply without rows brings none, so its newer
// value must not replace the saved one.
TEST_F(DownloadTest, EmptyListLeavesTheTimestampAlone) {
    engine::PlayerPrefs::SetString("velq_timestamp_ja", "older");
    server->WithModel([](velq::testing::Model& m) { m.data["timestamp"] = "newer"; });  // nothing listed
    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), "older");
}

TEST_F(DownloadTest, NewVersionShowsTheNoticeOpensTheStorePageAndStartsOver) {
    VELQMainSystem::appVersion = "0.9.0";
    AddAsset("bg001_android", "android/bg001", Content(1000, 1));
    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    // This pass does not end in Loading, so it is stepped by hand. Both conditions are needed: the
    // store page has opened, and the scene has been loaded a second time, the first load being the
    // one above.
    ASSERT_TRUE(StepUntil([this] { return !opener->opened.empty() && loadedScenes.size() >= 2; }));

    EXPECT_EQ(opener->opened.front(), kStorePage);
    ASSERT_FALSE(seenDialogs.empty());
    EXPECT_EQ(seenDialogs[0].panel, "OK");
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().theAppHasANewVersion));
    EXPECT_EQ(loadedScenes[0], "DownloadAssets");
    EXPECT_EQ(loadedScenes[1], "DownloadAssets");
    // The version answer is acted on before the list is requested, so an outdated program gets
    // neither a list nor a timestamp.
    EXPECT_TRUE(server->CallsTo("asset/get").empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));
}

TEST_F(DownloadTest, NoToTheSizeQuestionQuitsWithoutFetchingAnything) {
    // 1048576 is 1024 * 1024, so the question has to read exactly 1.00 MB.
    AddAsset("bg001_android", "android/bg001", Content(1048576, 1));
    answers = {false};
    ASSERT_TRUE(RunPass());
    // NO to the size question quits the program, unlike NO to the reconnect question, which leads
    // to the title. RunPass has to accept a quit as the end of a pass for this test to work.
    EXPECT_TRUE(engine::Application::quitRequested());
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().Downloadsize) + "：1.00 MB");
    EXPECT_TRUE(FileCalls("android/bg001").empty());
    EXPECT_FALSE(Cached("bg001"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));
}

// A fault during one file: the file starts again from its first byte and the
// pass completes; the stored copy is whole.
struct FaultCase {
    const char* name;
    Fault fault;
    // Number of requests for the file that fail in a row before one succeeds. A count of 2 means 3
    // requests and 2 restart lines in the log.
    int count;
    // Selects the restart message to look for: 'A' when the transfer went silent, 'B' after an
    // error status or a dropped connection.
    char restartType;
};
// googletest finds this overload through the argument type and prints the case by name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class DownloadFaultTest : public DownloadTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DownloadFaultTest, FileStartsAgainAndThePassCompletes) {
    const FaultCase& c = GetParam();
    const std::string bg = Content(400000, 1), ui = Content(200000, 2);
    AddAsset("bg001_android", "android/bg001", bg);
    AddAsset("ui_android", "android/ui", ui);
    // The fault is tied to the second file. bg001 is already stored by then, so a single request
    // for it proves that a restart repeats one file and not the whole pass.
    server->FailNext(c.fault, c.count, "files/android/ui");
    answers = {true};

    bool neverTruncated = true;
    const std::string finalPath = CachePath("ui");
    ASSERT_TRUE(RunPass(60, [&] {
        // Looked at while the pass is being stepped. A missing file is fine, since nothing was
        // cached before; a size other than 200000 means that bytes appeared under the final name
        // before the file was whole.
        if (auto size = engine::Files::Size(finalPath); size && *size != ui.size()) neverTruncated = false;
    }));
    ASSERT_TRUE(InLoading());
    EXPECT_TRUE(neverTruncated);
    EXPECT_EQ(Cached("bg001"), bg);
    EXPECT_EQ(Cached("ui"), ui);
    EXPECT_EQ(FileCalls("android/ui").size(), static_cast<size_t>(c.count + 1));
    EXPECT_EQ(FileCalls("android/bg001").size(), 1u);
    EXPECT_EQ(CountLog(c.restartType == 'A' ? "コンティニュータイプA" : "コンティニュータイプB"), c.count);
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
    EXPECT_TRUE(StagingLeftovers().empty());
    EXPECT_EQ(seenDialogs.size(), 1u);  // the size question only: restarts ask nothing
}

// The last argument makes the case name part of the test name, so names must be unique and free of
// spaces and punctuation. A new fault needs the matching restart letter as well: the test counts
// the log lines of that type.
INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultTest,
                         ::testing::Values(FaultCase{"Http500", Fault::Http500(), 2, 'B'},
                                           FaultCase{"Http429", Fault::Http429(), 1, 'B'},
                                           FaultCase{"CutMidFile", Fault::DropConnection(), 2, 'B'},
                                           FaultCase{"StalledMidFile", Fault::Stall(120), 1, 'A'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, StallRestartsAfterTwentySecondsOfFrameTimeAndResumesWhereItStopped) {
    const std::string bg = Content(600000, 1);
    AddAsset("bg001_android", "android/bg001", bg);
    server->FailNext(Fault::Stall(120), 1, "files/android/bg001");
    answers = {true};

    // -1 stands for "not seen yet". Frames are counted instead of clock time because the stall
    // limit runs on frame time, which the test advances itself.
    long stallStart = -1, restartFrame = -1;
    uint64_t highest = 0;
    bool droppedBack = false;
    ASSERT_TRUE(RunPass(60, [&] {
        DownloadAssrts* d = Controller();
        // There is no progress to look at while the controller does not exist or the byte counts
        // are still empty.
        if (!d || d->downloaded_bytes.empty()) return;
        const uint64_t now = d->downloaded_bytes[0];
        // The server sends half and then goes silent, so 300000 of 600000 bytes marks the start of
        // the stall. The count stays there during the wait; the test for a negative value keeps
        // the first such frame.
        if (now == bg.size() / 2 && stallStart < 0) stallStart = frames;
        // This has to come before highest is raised. If the restart threw the kept half away, now
        // would fall from 300000 to 0 and set the flag.
        if (now < highest) droppedBack = true;
        highest = std::max(highest, now);
        if (restartFrame < 0 && CountLog("コンティニュータイプA") == 1) restartFrame = frames;
        EXPECT_LE(d->gaugeMaskScript->value, 1.0f);
    }));
    ASSERT_TRUE(InLoading());
    ASSERT_GE(stallStart, 0);
    // 20 s at 60 frames a second, counted from the last byte that arrived.
    EXPECT_GE(restartFrame - stallStart, 1199);
    // 20 * 60 is 1200 frames. The lower bound leaves one frame of slack, the upper one 15.
    EXPECT_LE(restartFrame - stallStart, 1215);
    // The second request asks only for the missing half; the share never drops.
    const auto calls = FileCalls("android/bg001");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].range, "");
    // 600000 / 2 gives "bytes=300000-": an open range that starts at the first byte not yet held.
    EXPECT_EQ(calls[1].range, "bytes=" + std::to_string(bg.size() / 2) + "-");
    EXPECT_FALSE(droppedBack);
    EXPECT_EQ(Cached("bg001"), bg);
    EXPECT_TRUE(StagingLeftovers().empty());
}

TEST_F(DownloadTest, FileThatKeepsFailingAsksThenGoesBackToTheTitleOnNoKeepingWhatIsStored) {
    const std::string bg = Content(1000, 1);
    AddAsset("bg001_android", "android/bg001", bg);
    AddAsset("ui_android", "android/ui", Content(2000, 2));
    server->FailAlways(Fault::Http500(), "files/android/ui");
    answers = {true, false};  // YES to the size, NO to going on

    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    // A quit ends the wait too, so that a wrong quit is reported by the check below and not as a
    // pass that ran out of time.
    ASSERT_TRUE(StepUntil(
        [this] { return (Active() && Active()->name() == "Title") || engine::Application::quitRequested(); }, 60));
    EXPECT_FALSE(engine::Application::quitRequested()) << "NO never quits the game";
    EXPECT_EQ(Active()->name(), "Title");
    // The question comes after kAutoRestarts failed requests in a row, and after NO no further
    // request may go out.
    EXPECT_EQ(FileCalls("android/ui").size(), static_cast<size_t>(DownloadAssrts::kAutoRestarts));
    ASSERT_EQ(seenDialogs.size(), 2u);
    EXPECT_EQ(seenDialogs[1].text, Etc(EtcTexts().couldNotConnectToTheNetworkDoYouWantToReconnect));
    EXPECT_EQ(Cached("bg001"), bg);
    EXPECT_FALSE(Cached("ui"));
    // bg001 stays cached, but the list was not completed. Storing the timestamp now would hide the
    // missing ui from the next list request.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));
    EXPECT_TRUE(StagingLeftovers().empty());
}

TEST_F(DownloadTest, YesAfterRepeatedFailuresTriesAgainAndCompletes) {
    const std::string ui = Content(2000, 2);
    AddAsset("ui_android", "android/ui", ui);
    // One failure more than the automatic limit. The first kAutoRestarts lead to the question, YES
    // starts the count afresh, and the extra failure is restarted without asking. The request
    // after it succeeds, which makes kAutoRestarts + 2 requests but just two dialogs, the size
    // question included.
    server->FailNext(Fault::Http500(), DownloadAssrts::kAutoRestarts + 1, "files/android/ui");
    answers = {true, true};

    ASSERT_TRUE(RunPass(60));
    ASSERT_TRUE(InLoading());
    EXPECT_EQ(seenDialogs.size(), 2u);
    EXPECT_EQ(Cached("ui"), ui);
    EXPECT_EQ(FileCalls("android/ui").size(), static_cast<size_t>(DownloadAssrts::kAutoRestarts + 2));
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

TEST_F(DownloadTest, FileLargerThanListedIsStoredWithAWarning) {
    engine::Files::WriteText(CachePath("ui"), "the copy of an earlier pass");
    const std::string fresh = Content(5000, 2);
    // The last argument is the listed size. 5000 bytes against 4000 listed must not count as a
    // failed transfer: the new file replaces the earlier copy after a single request, and the
    // difference goes to the log.
    AddAsset("ui_android", "android/ui", fresh, "all", 4000);
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("ui"), fresh);
    EXPECT_EQ(FileCalls("android/ui").size(), 1u);
    EXPECT_EQ(CountLog("DownloadAssrts: ui is 5000 bytes, listed 4000; kept"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

// The file store announces the length: a stale listed size, or none, must
// not make the file fail at every start.
TEST_F(DownloadTest, FileWhoseLengthTheStoreAnnouncesIsStoredWhateverTheListSays) {
    // The sizes are picked to exceed what these settings would allow if the list were believed:
    // 9000 is more than 2 * 4000, and 7000 is more than the floor of 1000 for a file listed with
    // 0.
    engine::Settings::Set(engine::Settings::Net::kDownloadSizeFactor, 2);
    engine::Settings::Set(engine::Settings::Net::kDownloadSizeFloor, 1000);
    const std::string big = Content(9000, 2), unsized = Content(7000, 3);
    AddAsset("ui_android", "android/ui", big, "all", 4000);
    AddAsset("bg001_android", "android/bg001", unsized, "all", 0);
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    ASSERT_TRUE(InLoading());
    // Compared as a bool so that a mismatch does not print thousands of content bytes into the
    // report.
    EXPECT_TRUE(Cached("ui") == big);
    EXPECT_TRUE(Cached("bg001") == unsized);
    EXPECT_EQ(FileCalls("android/ui").size(), 1u);
    EXPECT_EQ(FileCalls("android/bg001").size(), 1u);
    EXPECT_EQ(seenDialogs.size(), 1u) << "the size question only";
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

TEST_F(DownloadTest, CompleteFileSmallerThanAStaleListedSizeIsKeptAndTheDisagreementLogged) {
    engine::Files::WriteText(CachePath("ui"), "the copy of an earlier pass");
    const std::string fresh = Content(5000, 2);
    // Measured against the list, 5000 of 6000 bytes looks like a cut transfer. The file is
    // complete all the same, and a restart could bring nothing more, so one request has to be
    // enough.
    AddAsset("ui_android", "android/ui", fresh, "all", 6000);
    answers = {true};

    ASSERT_TRUE(RunPass(60));
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(Cached("ui"), fresh);
    EXPECT_EQ(FileCalls("android/ui").size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
    EXPECT_EQ(CountLog("DownloadAssrts: ui is 5000 bytes, listed 6000; kept"), 1);
}

TEST_F(DownloadTest, CutTransferKeepsTheEarlierCopyUntilTheNewOneIsWhole) {
    const std::string fresh = Content(500000, 9);
    engine::Files::WriteText(CachePath("ui"), "old");
    AddAsset("ui_android", "android/ui", fresh);
    server->FailNext(Fault::DropConnection(), 1, "files/android/ui");
    answers = {true};

    bool onlyOldOrNew = true;
    ASSERT_TRUE(RunPass(60, [&] {
        auto text = Cached("ui");
        // The entry must hold one version or the other in full at each look. A missing file fails
        // as well, which rules out removing the old copy before the new one can take its place.
        if (!text || (*text != "old" && *text != fresh)) onlyOldOrNew = false;
    }));
    EXPECT_TRUE(onlyOldOrNew);
    EXPECT_EQ(Cached("ui"), fresh);
}

TEST_F(DownloadTest, ServerNamesThatWouldLeaveTheCacheAreRefusedAndTheRestStoresTheTimestamp) {
    const std::string ok = Content(100, 1);
    AddAsset("bg001_android", "android/bg001", ok);
    // Replaces the usual list reply with hand-written rows. The first is good; the others have a
    // name that climbs out of the folder, the name "..", an empty name, an address that is not on
    // the server, and a negative size. Four of the bad rows point at files on the server, so
    // refusing them has to rest on the name or the size.
    server->Route("asset/get", [](const velq::testing::Call& call, velq::testing::Model&) {
        const std::string files = call.baseUrl + "files/";
        return velq::testing::Reply::Json(
            {{"timestamp", "T2"},
             {"assets",
              {{{"assetID", "bg001_android"}, {"lang", "all"}, {"fileURL", files + "android/bg001"}, {"fileSize", 100}},
               {{"assetID", "../../escape_android"},
                {"lang", "all"},
                {"fileURL", files + "android/bg001"},
                {"fileSize", 100}},
               {{"assetID", ".."}, {"lang", "all"}, {"fileURL", files + "android/bg001"}, {"fileSize", 100}},
               {{"assetID", ""}, {"lang", "all"}, {"fileURL", files + "android/"}, {"fileSize", 100}},
               {{"assetID", "local"}, {"lang", "all"}, {"fileURL", "file:///etc/passwd"}, {"fileSize", 100}},
               {{"assetID", "neg"}, {"lang", "all"}, {"fileURL", files + "android/bg001"}, {"fileSize", -5}}}}});
    });
    answers = {true};

    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    EXPECT_EQ(Cached("bg001"), ok);
    EXPECT_EQ(FileCalls("android/bg001").size(), 1u);
    // Only the one good entry is in the cache and nothing was written beside it.
    EXPECT_EQ(engine::Files::List(CacheFolder()).size(), 1u);
    EXPECT_FALSE(engine::Files::Exists(folder + "/escape"));
    // Asking again would refuse them again: the next start must not fetch it all.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), "T2");
    for (const char* id : {"../../escape_android", "..", "local", "neg"})
        EXPECT_EQ(std::count_if(
                      logLines.begin(), logLines.end(),
                      [&](const std::string& l) {
            // With position 0, rfind matches at the start of the line alone. The name is expected
            // as the server sent it, suffix included, and whatever follows the closing quote is
            // left open.
            return l.rfind("DownloadAssrts: refused listed file \"" + std::string(id) + "\"", 0) == 0;
                      }),
                  1)
            << id;
    ASSERT_EQ(seenDialogs.size(), 1u);
    // 100 / 1048576 rounds to 0.00. The question is asked even so, because there is a file to
    // fetch.
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().Downloadsize) + "：0.00 MB");
}

TEST_F(DownloadTest, BrokenListReplyIsAskedAgainAndNothingIsFetched) {
    AddAsset("bg001_android", "android/bg001", Content(100, 1));
    server->FailAlways(Fault::MalformedBody(), "asset/get");
    answers = {};
    // A broken reply does not lead to Loading, so the test steps the scene itself and takes the
    // third list request as proof of the retrying.
    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    // OK_RETRY keeps telling and resending; the scene never moves on.
    ASSERT_TRUE(StepUntil([this] { return server->CallsTo("asset/get").size() >= 3; }, 60));
    EXPECT_FALSE(InLoading());
    EXPECT_TRUE(FileCalls("android/bg001").empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));
}

TEST_F(DownloadTest, SecondSeasonFirstTimeSendsSeasonTwoAndMarksOnlyTheSeason) {
    engine::PlayerPrefs::SetString("velq_timestamp_ja", "T0");
    // The season is chosen but not yet marked as downloaded. That combination makes the request
    // ask for season 2 and leave out the stored T0.
    engine::PlayerPrefs::SetInt("velq_selected_second_season", 1);
    AddAsset("s2_android", "android/s2", Content(3000, 4));
    answers = {true};

    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    auto lists = server->CallsTo("asset/get");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_FALSE(lists[0].Has("timestamp"));
    EXPECT_EQ(lists[0].Field("season"), "2");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_downloaded_second_assets"), 1);
    // This pass fetched one season's files, so T0 has to survive: the next ordinary request still
    // reports it and gets what changed since then.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), "T0");

    bool second = false;
    // With the season marked as downloaded, the form returns to its ordinary shape: the timestamp
    // is back in first place, and season becomes "all" in place of "2".
    engine::WWWForm next = DownloadAssrts::AssetGetForm(&second);
    EXPECT_FALSE(second);
    ASSERT_EQ(next.fields().size(), 4u);
    EXPECT_EQ(next.fields()[0].name, "timestamp");
    EXPECT_EQ(next.fields()[0].value, "T0");
    EXPECT_EQ(next.fields()[3].name, "season");
    EXPECT_EQ(next.fields()[3].value, "all");
}

TEST_F(DownloadTest, OneTimeCacheClearEmptiesTheCacheAndForgetsEveryTimestamp) {
    // 0 means that the clearing is still due. The pass sets it to 1, so that later starts keep
    // their cache.
    engine::PlayerPrefs::SetInt("velq_force_cache_clear_107", 0);
    for (const auto& key : DownloadAssrts::TimestampKeys()) engine::PlayerPrefs::SetString(key, "old");
    engine::PlayerPrefs::SetInt("velq_downloaded_second_assets", 1);
    engine::Files::WriteText(CachePath("stale"), "stale");
    // An entry in a subfolder makes sure that the clearing goes down the tree, while the cache
    // folder itself must still exist afterwards.
    engine::Files::WriteText(CacheFolder() + "/sub/inner", "x");

    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(InLoading());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_force_cache_clear_107"), 1);
    EXPECT_FALSE(Cached("stale"));
    EXPECT_TRUE(engine::Files::IsDirectory(CacheFolder()));
    EXPECT_TRUE(engine::Files::List(CacheFolder()).empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_downloaded_second_assets"), 1);
    auto lists = server->CallsTo("asset/get");
    ASSERT_EQ(lists.size(), 1u);
    // With the cache emptied, a timestamp in the request would make the server leave out files
    // that are no longer here.
    EXPECT_FALSE(lists[0].Has("timestamp"));
}

TEST_F(DownloadTest, WithoutAChosenCharacterGoesToTheCharacterSelection) {
    engine::PlayerPrefs::SetInt("velq_chara_selected", 0);
    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    ASSERT_TRUE(StepUntil([this] { return Active() && Active()->name() == "SelectCharacter"; }));
    std::vector<std::string> paths;
    for (const auto& c : server->Calls()) paths.push_back(c.path);
    // The complete list of calls is compared, so a version check, an asset list or a file request
    // made before the character is chosen would fail the test.
    EXPECT_EQ(paths, (std::vector<std::string>{"user/story/get", "character/get"}));
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
}

TEST_F(DownloadTest, LeftoversOfAnInterruptedPassAreSweptAndEntriesKept) {
    engine::Files::WriteText(CachePath("bg001"), "kept");
    engine::Files::WriteText(CachePath("ui") + DownloadAssrts::kStagingSuffix, "half");
    // Two shapes of leftover: the staging name itself and one with a further ending. Nothing is
    // listed in this pass, so the sweep must not depend on a download taking place.
    engine::Files::WriteText(CachePath("ui") + DownloadAssrts::kStagingSuffix + ".part77_1", "half");
    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(StagingLeftovers().empty());
    EXPECT_EQ(Cached("bg001"), "kept");
}

TEST_F(DownloadTest, PassLeftHalfWayIsContinuedWhereItStoppedByTheNextPass) {
    const std::string bg = Content(1000, 1), ui = Content(800000, 2);
    AddAsset("bg001_android", "android/bg001", bg);
    AddAsset("ui_android", "android/ui", ui);
    // The player leaves (or the program quits) while the second file is half in.
    ASSERT_TRUE(LeaveHalfWay(2, 400000));
    EXPECT_EQ(Cached("bg001"), bg);
    EXPECT_FALSE(engine::Files::Exists(CachePath("ui"))) << "nothing half-made under a name the readers use";
    EXPECT_EQ(engine::Files::Size(UiPartial()), 400000u);
    // Without a timestamp the next list names both files again. What spares bg001 a second fetch
    // is the record of the first pass, not the server.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));

    answers = {true};
    nextAnswer = 0;
    // The counter runs on across passes, so the difference is taken: 800000 - 400000 leaves 400000
    // bytes for the second pass.
    const uint64_t sentBefore = server->fileBytesSent();
    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(InLoading());
    EXPECT_TRUE(Cached("ui") == ui);
    EXPECT_EQ(FileCalls("android/ui").back().range, "bytes=400000-");
    EXPECT_EQ(server->fileBytesSent() - sentBefore, ui.size() - 400000) << "only the rest of ui";
    EXPECT_EQ(FileCalls("android/bg001").size(), 1u) << "stored by the first pass of the same list";
    EXPECT_TRUE(StagingLeftovers().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
}

TEST_F(DownloadTest, PartLeftByACrashIsContinuedOnlyWhileTheServerHoldsThatFile) {
    const std::string ui = Content(300000, 5);
    AddAsset("ui_android", "android/ui", ui);
    std::string tag;
    server->WithModel([&](velq::testing::Model& m) { tag = m.FileTag("android/ui", *m.File("android/ui")); });
    // Builds the second part of the validator file: the tag is followed by a line break, "sha256
    // ", the digest in hex and another line break.
    const auto digestOf = [](const std::string& bytes) {
        return "\nsha256 " + engine::Crypto::Sha256Hex(engine::Crypto::Bytes(bytes.begin(), bytes.end())) + "\n";
    };
    std::string damaged = ui.substr(0, 120000);
    // One flipped bit leaves the length at 120000, so the damage can be noticed through the digest
    // but not through the size.
    damaged[500] = static_cast<char>(damaged[500] ^ 1);
    // What a quit or a killed process left: the first bytes of the file or of
    // another version of it, and maybe the validator of what they came from
    // with the digest of the kept bytes (taken when the part was closed).
    struct Case {
        const char* name;
        std::string kept;
        // nullopt writes no validator file, which differs from a validator without a digest.
        std::optional<std::string> tag;
        const char* range;  // what the next pass asks for
        std::string ifRange;
        size_t sent;  // what the server sends
    };
    // In the first case 300000 - 120000 leaves 180000 bytes to send. In the second the digest fits
    // the kept bytes, so a range is asked for, but the old tag no longer matches and the server
    // sends all 300000. In the others the bytes cannot be vouched for and no range is sent.
    const Case cases[] = {
        {"same file", ui.substr(0, 120000), tag + digestOf(ui.substr(0, 120000)), "bytes=120000-", tag, 180000},
        {"file changed since", Content(120000, 9), "\"an-older-file\"" + digestOf(Content(120000, 9)), "bytes=120000-",
         "\"an-older-file\"", 300000},
        {"kept bytes damaged on disk", damaged, tag + digestOf(ui.substr(0, 120000)), "", "", 300000},
        // Cut by a crash before the part was closed, or kept by an older
        // build: nothing vouches for the bytes, so the file starts over.
        {"validator without a digest", ui.substr(0, 120000), tag, "", "", 300000},
        {"no validator kept", Content(120000, 9), std::nullopt, "", "", 300000},
    };
    const std::string tagPath =
        CachePath("ui") + DownloadAssrts::kStagingSuffix + engine::WebRequest::kPartialTagSuffix;
    for (const Case& c : cases) {
        // The case before ended with ui cached and the timestamp stored. Both must go, or the
        // server would list nothing and no request would be made.
        engine::Files::Remove(CachePath("ui"));
        engine::PlayerPrefs::DeleteKey("velq_timestamp_ja");
        ASSERT_TRUE(engine::Files::WriteText(UiPartial(), c.kept));
        if (c.tag) {
            ASSERT_TRUE(engine::Files::WriteText(tagPath, *c.tag));
        }
        // The calls are cleared so that index 0 and the count of 1 below refer to this case alone.
        server->ClearCalls();
        answers = {true};
        nextAnswer = 0;
        const uint64_t sentBefore = server->fileBytesSent();
        ASSERT_TRUE(RunPass()) << c.name;
        ASSERT_TRUE(InLoading()) << c.name;
        EXPECT_TRUE(Cached("ui") == ui) << c.name;
        ASSERT_EQ(FileCalls("android/ui").size(), 1u) << c.name;
        EXPECT_EQ(FileCalls("android/ui")[0].range, c.range) << c.name;
        EXPECT_EQ(FileCalls("android/ui")[0].ifRange, c.ifRange) << c.name;
        EXPECT_EQ(server->fileBytesSent() - sentBefore, c.sent) << c.name;
        EXPECT_TRUE(StagingLeftovers().empty()) << c.name;
    }
}
