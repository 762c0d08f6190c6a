// The controller's routines that the play itself never starts: the template
// pre-load, the movie over the story, the walk along linked scripts and the
// one-resource load; and the album records it declares.
#include <memory>
#include <vector>

#include "StoryTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/MovieFixture.h"

namespace {

// The scripts the walk reads, in order.
class CountingFiles : public story::FolderScriptFiles {
public:
    using FolderScriptFiles::FolderScriptFiles;
    // Names are added before the lookup, so a script that turns out not to exist is still listed,
    // and one asked for twice is listed twice.
    std::vector<std::string> read;
    std::optional<std::string> ReadText(const std::string& name) override {
        read.push_back(name);
        return FolderScriptFiles::ReadText(name);
    }
};

// Runs single controller routines beside a story that has already started, with the script reads
// recorded in files.
class ControllerAside : public StoryTest {
protected:
    std::shared_ptr<CountingFiles> files;

    // The recorder goes in after the base set-up and before Play, so the controller reads through
    // it. Playing reads scripts too, so the list is cleared last and a test sees just the reads of
    // its own routine.
    void SetUp() override {
        StoryTest::SetUp();
        files = std::make_shared<CountingFiles>(dir);
        story::StoryServices::files = files;
        Play("Start.\n");
        files->read.clear();
    }
    // Runs the routine on the controller until it ends; false when it did not.
    bool RunToEnd(engine::Routine r, int maxFrames = 300) {
        // The flag is shared, not a local bool, because a routine that has not ended within
        // maxFrames may go on after this function has returned.
        auto done = std::make_shared<bool>(false);
        adv->StartCoroutine(Track(std::move(r), done));
        return driver.StepUntil([done] { return *done; }, maxFrames);
    }
    // Both parameters are taken by value, so the coroutine frame owns them while it is suspended;
    // a reference to the caller's routine or flag could dangle. The flag turns true after r has
    // run to its end, and stays false while r waits.
    static engine::Routine Track(engine::Routine r, std::shared_ptr<bool> done) {
        co_await std::move(r);
        *done = true;
    }
};

}  // namespace

// In a.txt the first [next] wins, so never.txt is not read. In b.txt the line with eval and the
// line with just a target are passed over although the first of them names a file, and storage=
// then counts the same as file=. c.txt hands over to nothing, which ends the walk.
TEST_F(ControllerAside, TheWalkFollowsTheFirstHandOverOfEachScriptToTheEndOfTheChain) {
    WriteFile("a.txt", "Text.\n[next file=b.txt]\n[next file=never.txt]\n");
    WriteFile("b.txt", "[next eval=x file=skipped.txt]\n[next target=*label]\n[next storage=c.txt]\n");
    WriteFile("c.txt", "The end.\n");
    ASSERT_TRUE(RunToEnd(adv->LeaveTheCacheCheck("a.txt")));
    EXPECT_EQ(files->read, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(ControllerAside, TheWalkStopsAtAnEndMarkAndAtAScriptItHasWalked) {
    WriteFile("a.txt", "[next file=b.txt]\n");
    // The end mark stands before the hand-over, so c.txt is not read although it exists and b.txt
    // names it.
    WriteFile("b.txt", "[終了処理]\n[next file=c.txt]\n");
    WriteFile("c.txt", "");
    ASSERT_TRUE(RunToEnd(adv->LeaveTheCacheCheck("a.txt")));
    EXPECT_EQ(files->read, (std::vector<std::string>{"a.txt", "b.txt"}));
    // A chain that comes back ends instead of walking for ever.
    files->read.clear();
    WriteFile("x.txt", "[next file=y.txt]\n");
    WriteFile("y.txt", "[next file=x.txt]\n");
    ASSERT_TRUE(RunToEnd(adv->LeaveTheCacheCheck("x.txt")));
    // x.txt is listed twice: the walk reads the repeated script once more and then goes no
    // further, so y.txt is not read again.
    EXPECT_EQ(files->read, (std::vector<std::string>{"x.txt", "y.txt", "x.txt"}));
    // A new walk starts afresh.
    files->read.clear();
    // Three reads again show that the walked names belong to one walk. If they were kept from the
    // walk before, this one would stop short at x.txt.
    ASSERT_TRUE(RunToEnd(adv->LeaveTheCacheCheck("x.txt")));
    EXPECT_EQ(files->read.size(), 3u);
}

TEST_F(ControllerAside, TheOneResourceLoadHandsTheLoadedTextToItsCallback) {
    // The directly loaded text is the expected value. It has to exist, since two empty optionals
    // would also compare equal below.
    const std::optional<std::string> macro = engine::Resources::LoadText("macro");
    ASSERT_TRUE(macro);
    std::optional<std::string> got;
    int calls = 0;
    ASSERT_TRUE(RunToEnd(adv->LoadAsyncAsset("macro", [&](const engine::Resources::Request& r) {
        ++calls;
        got = r.text;
    })));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, macro);
    // The callback may be null; the load must still run to its end.
    EXPECT_TRUE(RunToEnd(adv->LoadAsyncAsset("macro", nullptr)));
}

TEST_F(ControllerAside, ThePreLoadKeepsItsRequestAndEndsWhenItIsDone) {
    // Emptied first, so that a request found below can only come from this PreLoad. It is looked
    // for before any frame is stepped: starting the coroutine runs it up to its first wait, and
    // the request must be stored by then.
    adv->resReq.reset();
    auto done = std::make_shared<bool>(false);
    adv->StartCoroutine(Track(adv->PreLoad(), done));
    ASSERT_TRUE(adv->resReq);
    EXPECT_FALSE(*done);
    ASSERT_TRUE(driver.StepUntil([done] { return *done; }, 10));
    EXPECT_TRUE(adv->resReq->isDone);
}

TEST_F(ControllerAside, TheAlbumRecordsAreNoneAndANewOneHasNoTrophy) {
    EXPECT_FALSE(ADVManager::cgData);
    EXPECT_FALSE(ADVManager::bgmData);
    EXPECT_FALSE(ADVManager::movieData);
    EXPECT_FALSE(ADVManager::replayData);
    EXPECT_FALSE(ADVManager::endData);
    // The records are value-initialised here, so these are the defaults a record has before anyone
    // fills it in. The routeNo fields are checked with the trophy numbers because they share the
    // default of -1.
    const int trophies[] = {
        ADVManager::CGData{}.trophyNo,   story::CGList{}.trophyNo,          story::CGListItem{}.trophyNo,
        ADVManager::BGMData{}.trophyNo,  ADVManager::MovieData{}.trophyNo,  story::MovieDataList{}.trophyNo,
        story::MovieListItem{}.trophyNo, ADVManager::ReplayData{}.trophyNo, story::ReplayDataList{}.trophyNo,
        story::ReplayDataList{}.routeNo, story::ReplayDataItem{}.routeNo,   ADVManager::EndData{}.trophyNo,
        story::EndDataList{}.trophyNo};
    for (int t : trophies) EXPECT_EQ(t, -1);
}

// --- the movie over the story ------------------------------------------------------------------------

namespace {

// The scene builder is a plain function with no access to the test object, so the path reaches it
// through this variable. SetUp fills it before a test can load the scene.
std::string movieFile;

void BuildMovieScene(engine::Scene& scene) {
    auto* player = scene.CreateRoot("Movie")->AddComponent<engine::VideoPlayer>();
    player->url = movieFile;
    player->playOnAwake = true;
}

}  // namespace

// Adds a short silent movie and a scene that plays it to the started story.
class PlayMovieTest : public ControllerAside {
protected:
    void SetUp() override {
        ControllerAside::SetUp();
        movieFile = engine::Files::Join(dir, "clip.mkv");
        engine::testing::MovieSpec spec;
        spec.frames = 20;  // two seconds
        spec.tone = false;
        ASSERT_TRUE(engine::testing::WriteMovie(movieFile, spec));
        engine::SceneManager::Register("Movie", BuildMovieScene);
    }
    // The scene can be found by name before it has finished loading, so both conditions are
    // needed.
    static bool MovieOpen() {
        engine::Scene* s = engine::SceneManager::GetSceneByName("Movie");
        return s && s->isLoaded();
    }
};

TEST_F(PlayMovieTest, TheMovieSceneStaysUntilTheMovieEndsOrAnAdvanceIsAsked) {
    auto done = std::make_shared<bool>(false);
    adv->StartCoroutine(Track(adv->PlayMovie(), done));
    ASSERT_TRUE(driver.StepUntil([] { return MovieOpen(); }, 10));
    // Thirty frames are half a second at 60 frames a second, well inside the two seconds of movie,
    // so an open scene here means that the routine is really waiting.
    driver.Step(30);
    EXPECT_TRUE(MovieOpen());
    EXPECT_FALSE(*done);
    ADVManager::enterkey = true;
    ASSERT_TRUE(driver.StepUntil([done] { return *done; }, 5));
    // The key is a static that stays set until it is cleared; left on, it would end the second
    // showing at once.
    ADVManager::enterkey = false;
    EXPECT_FALSE(MovieOpen());
    // Without an advance the two seconds of movie play to their end.
    *done = false;
    adv->StartCoroutine(Track(adv->PlayMovie(), done));
    int frames = 0;
    while (!*done && frames < 300) {
        driver.Step(1);
        ++frames;
    }
    // Two seconds at 60 frames a second are 120 frames. The range leaves room for opening and
    // closing the scene, and an early end or a wait that hangs falls outside it.
    EXPECT_GE(frames, 115);
    EXPECT_LE(frames, 130);
    EXPECT_FALSE(MovieOpen());
}

TEST_F(PlayMovieTest, AMovieSceneAlreadyOpenIsLeftAsItIs) {
    engine::SceneManager::LoadSceneAsync("Movie", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(driver.StepUntil([] { return MovieOpen(); }, 10));
    auto done = std::make_shared<bool>(false);
    adv->StartCoroutine(Track(adv->PlayMovie(), done));
    // No frame has been stepped since the start, so the routine must have ended without waiting at
    // all. The three frames after it would reveal a scene unloaded late.
    EXPECT_TRUE(*done);
    driver.Step(3);
    EXPECT_TRUE(MovieOpen());
}
