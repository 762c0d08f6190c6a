// The movie scene, the movie room and the music room: a movie played to its
// end or skipped and the return to its next scene; the rooms as the system
// stands (nothing marked: every entry locked) and with marked entries.
#include <algorithm>

#include "engine/core/Files.h"
#include "game/album/MovieRoom.h"
#include "game/album/MovieRoomPaths.h"
#include "game/album/MovieScene.h"
#include "game/album/MusicRoom.h"
#include "game/core/ADVManagerStatics.h"
#include "tests/game/album/RoomsTestSupport.h"

namespace {

using engine::HeadlessDriver;
using flow_test::ActiveName;
using flow_test::Driver;
namespace mp = movie_paths;
namespace up = music_paths;

// Drives the movie scene, the movie room and the music room in headless frames. A test writes its
// media into the data folder and sets the read marks or the static fields of Movie, then loads a
// scene, steps frames and reads the components. The recorder is cleared in SetUp and gathers for
// the whole test, so the sound lists hold every effect or track start since then unless a test
// clears it again.
class MovieRoomsTest : public rooms_test::RoomsTest {
protected:
    // Looked up afresh on each call, so that no pointer is kept across a scene change;
    // UntilReturned tests the result for null before using it.
    static MovieScene* Scene() { return HeadlessDriver::Get<MovieScene>("Movie"); }

    // Starts the movie scene on `file`, returning to "After".
    void PlayMovie(const std::string& file) {
        // The static fields carry the request into the scene, so they are set before the load.
        // Load also steps one frame, which UntilReturned does not count.
        Movie::filename = file;
        Movie::nextscene = "After";
        Load(mp::kMovieScene);
    }
    // Steps until the player has returned; the frames it took.
    int UntilReturned() {
        int frames = 0;
        // The limit of 600 frames, ten seconds at sixty a second, keeps a player that never
        // returns from hanging the run; the caller's own checks then fail on the count or on
        // returned().
        while (Scene() && !Scene()->returned() && frames < 600) {
            Driver().Step();
            ++frames;
        }
        return frames;
    }
    static std::string Room(const std::string& path) { return std::string(mp::kRoomCanvas) + "/" + path; }
    static std::string Music(const std::string& path) { return std::string(up::kCanvas) + "/" + path; }
    static MusicRoom* MusicScreen() { return HeadlessDriver::Get<MusicRoom>("MusicRoom"); }
    // Presses the button component directly, without a pointer or the focus, so the room's answer
    // is tested apart from the hit test.
    void PressTrack(int i) { HeadlessDriver::Get<engine::Button>(Music(up::TrackButton(i)))->Press(); }
    static void UnlockTracks(int count) {
        // The marks use the room's own keys such as BGM_01, in capitals, while the files written
        // by WriteTrack are named bgm_01 in small letters.
        for (int i = 0; i < count; ++i) ADVManagerStatics::AlreadyRead_BGM[MusicRoom::GetBGMFileName(i)] = 1;
    }
};

TEST_F(MovieRoomsTest, AMoviePlaysToItsEndAndTheSceneLeavesInItsSixtySecondFrameAfter) {
    WriteMovie("opening.mp4", 10);  // one second
    am->PlayBGMStart("none", false, false, false);
    PlayMovie("opening.mp4");
    ASSERT_NE(Scene(), nullptr);
    const int playing = UntilReturned();
    // Ten pictures at ten a second last one second, about 60 frames; the bounds leave room for the
    // start and the end of playback.
    EXPECT_GE(playing, 55);  // the whole movie played, not cut short
    EXPECT_LE(playing, 70);
    // After 61 more frames the scene must still be there; the next three steps take in the frame
    // in which it leaves, with a little to spare.
    for (int i = 0; i < 61; ++i) Driver().Step();
    EXPECT_EQ(ActiveName(), mp::kMovieScene);
    Driver().Step(3);
    EXPECT_EQ(ActiveName(), "After");
    // Both fields are static and outlive the scene, so leaving has to put them back for the next
    // movie.
    EXPECT_TRUE(Movie::canskip);
    EXPECT_FALSE(Movie::moviePlayerMode);
}

TEST_F(MovieRoomsTest, CrossLeavesAtOnceOnlyWhileSkippingIsAllowed) {
    WriteMovie("opening.mp4", 2);
    for (bool canskip : {true, false}) {
        SCOPED_TRACE(canskip);
        // Set again in each pass, because leaving the scene sets it to true.
        Movie::canskip = canskip;
        PlayMovie("opening.mp4");
        // The movie of 0.2 seconds runs out first, so Cross is tested against the wait that
        // follows the movie, not against the playback.
        UntilReturned();
        ASSERT_TRUE(Scene() && Scene()->returned());
        Driver().PressButton("Cross");
        Driver().Step(2);
        // Two frames are far fewer than the sixty of the wait, so being in "After" here can only
        // come from the button.
        EXPECT_EQ(ActiveName(), canskip ? "After" : mp::kMovieScene);
        if (!canskip) {
            Driver().Step(70);
            EXPECT_EQ(ActiveName(), "After");  // the sixty frames still end it
        }
        EXPECT_TRUE(Movie::canskip);  // set on every leave
    }
}

TEST_F(MovieRoomsTest, TheDemoMoviesPlayOnTheVideoPlayer) {
    const std::string movie = std::string(VELQ_BINARY_DIR) + "/demo-movies/movie_01.mp4";
    if (!engine::Files::Exists(movie)) GTEST_SKIP() << "the demo content is not built";
    auto bytes = engine::Files::ReadBytes(movie);
    // Copied into the test's own folder, where the movie scene is given it by its bare name like
    // the written movies.
    ASSERT_TRUE(bytes && engine::Files::WriteBytes(folder + "/movie_01.mp4", *bytes));
    PlayMovie("movie_01.mp4");
    Driver().Step(3);
    ASSERT_TRUE(Scene()->player->isPlaying());
    EXPECT_EQ(Scene()->player->width(), 320);
    EXPECT_NEAR(Scene()->player->length(), 4.0, 0.2);
    const int frames = UntilReturned();
    // Four seconds at sixty frames are 240. One frame in Load and the three above have passed
    // uncounted, and the tolerance of 6 covers them.
    EXPECT_NEAR(frames, 240, 6);
}

TEST_F(MovieRoomsTest, ATouchEndsTheMovieAndAMissingFileReturnsAtOnce) {
    // Ten seconds would be 600 frames, so after only five the tap must be what ends it.
    WriteMovie("long.mp4", 100);  // ten seconds
    PlayMovie("long.mp4");
    Driver().Step(5);
    ASSERT_FALSE(Scene()->returned());
    Driver().Tap(engine::Vector2{960, 540});
    EXPECT_TRUE(Scene()->returned());

    // This file is never written. The scene still goes through its wait after the return, so it
    // leaves within the 64 frames below and not at once.
    PlayMovie("absent.mp4");
    Driver().Step(2);
    EXPECT_TRUE(Scene()->returned());
    Driver().Step(64);
    EXPECT_EQ(ActiveName(), "After");
}

TEST_F(MovieRoomsTest, AsTheSystemStandsEveryMovieIsLockedAndAnswersTheErrorSound) {
    Load(mp::kRoomScene);
    MovieRoom* room = HeadlessDriver::Get<MovieRoom>("MovieRoom");
    ASSERT_NE(room, nullptr);
    for (int i = 0; i < mp::kMovies; ++i) {
        auto* image = HeadlessDriver::Get<engine::Image>(Room(mp::MovieButton(i)));
        EXPECT_EQ(image->sprite, room->noImage) << i;
        // A locked button can still be pressed; the refusal is the room's answer, heard as the
        // error sound.
        HeadlessDriver::Get<engine::Button>(Room(mp::MovieButton(i)))->Press();
    }
    Driver().Step(3);
    // One error for each movie and no other effect, so no press was accepted on the way.
    EXPECT_EQ(SystemEffects(), std::vector<std::string>(mp::kMovies, "sysse_error"));
    EXPECT_EQ(ActiveName(), mp::kRoomScene);
    EXPECT_EQ(HeadlessDriver::Get<engine::Text>(Room(mp::kUnlockedCount))->text, "0");
}

TEST_F(MovieRoomsTest, AnUnlockedMoviePlaysAndTheRoomReturnsWithTheFocusOnIt) {
    // The mark is the name without its extension.
    ADVManagerStatics::AlreadyRead_Movie["movie_02"] = 1;
    // A key with its extension does not match, so the third movie keeps the locked picture and the
    // count below stays at 1.
    ADVManagerStatics::AlreadyRead_Movie["movie_03.mp4"] = 1;
    WriteMovie("movie_02.mp4", 3);
    Load(mp::kRoomScene);
    MovieRoom* room = HeadlessDriver::Get<MovieRoom>("MovieRoom");
    EXPECT_NE(HeadlessDriver::Get<engine::Image>(Room(mp::MovieButton(1)))->sprite, room->noImage);
    EXPECT_EQ(HeadlessDriver::Get<engine::Image>(Room(mp::MovieButton(2)))->sprite, room->noImage);
    EXPECT_EQ(HeadlessDriver::Get<engine::Text>(Room(mp::kUnlockedCount))->text, "1");

    HeadlessDriver::Get<engine::Button>(Room(mp::MovieButton(1)))->Press();
    // Checked before any frame is stepped: the press itself fills in the request, and the change
    // of scene follows later.
    EXPECT_EQ(Movie::filename, "movie_02.mp4");
    EXPECT_EQ(Movie::nextscene, mp::kRoomScene);
    EXPECT_TRUE(Movie::moviePlayerMode);
    EXPECT_EQ(MovieRoom::returnfocus, 1);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == mp::kMovieScene; }, 5));
    EXPECT_EQ(SystemEffects(), std::vector<std::string>{"sysse_ok"});
    // The short movie and the wait after it run out by themselves, and nextscene leads back to the
    // room.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == mp::kRoomScene; }, 10));
    Driver().Step(2);
    EXPECT_EQ(Selected(), HeadlessDriver::Find(Room(mp::MovieButton(1))));
    // The index is used once on the way in, so a later visit does not take up an old focus.
    EXPECT_EQ(MovieRoom::returnfocus, -1);
}

TEST_F(MovieRoomsTest, AsTheSystemStandsEveryTrackIsLocked) {
    Load(up::kScene);
    for (int i = 0; i < up::kTracks; ++i) {
        // The page is turned when the loop reaches the first track of the second page, which puts
        // one select sound among the errors.
        if (i == up::kTracksPerPage) Driver().PressButton("Right Shoulder");
        EXPECT_EQ(HeadlessDriver::Get<engine::Text>(Music(up::TrackButton(i) + "/Text"))->text, "? ? ?");
        PressTrack(i);
    }
    Driver().Step(2);
    // With five tracks, four to a page, the order is four errors, the page turn, then one error
    // for the fifth track.
    std::vector<std::string> expected(up::kTracksPerPage, "sysse_error");
    expected.push_back("sysse_select");
    expected.push_back("sysse_error");
    EXPECT_EQ(SystemEffects(), expected);
    EXPECT_TRUE(MusicPlays().empty());
}

// Every started track is marked heard, so the room's first track opens once
// a demo story has played it.
TEST_F(MovieRoomsTest, ATrackADemoStoryPlaysIsUnlockedInTheRoom) {
    // An unreadable story becomes an empty text, so the search below finds nothing and the
    // assertion stops the test.
    const std::string story =
        engine::Files::ReadText(std::string(VELQ_SOURCE_DIR) + "/resources/scenario/town_morning.txt").value_or("");
    const size_t at = story.find("[bgm file=");
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + std::string("[bgm file=").size();
    // The value runs up to the first space or closing bracket, so both a lone file attribute and
    // one followed by others give just the name.
    const std::string track = story.substr(from, story.find_first_of(" ]", from) - from);
    ASSERT_EQ(track, "bgm_01");
    WriteTrack(track, 3);
    am->PlayBGMStart(track, false, false, true);
    // Waits for the sound itself, since the mark belongs to a started track and the room reads the
    // marks after this.
    ASSERT_TRUE(StepUntil([this] { return am->GetBGMisPlaying(); }, 5));
    Load(up::kScene);
    EXPECT_NE(HeadlessDriver::Get<engine::Text>(Music(up::TrackButton(0) + "/Text"))->text, "? ? ?");
    // The second track was not played and stays hidden: the mark opens one track, not the room.
    EXPECT_EQ(HeadlessDriver::Get<engine::Text>(Music(up::TrackButton(1) + "/Text"))->text, "? ? ?");
}

TEST_F(MovieRoomsTest, TrackKeysAreTheIndexPlusOneWithTwoDigitsAtLeast) {
    EXPECT_EQ(MusicRoom::GetBGMFileName(0), "BGM_01");
    // The number is the index plus one, padded to two digits but never cut: 9 gives 10 and 99
    // gives 100.
    EXPECT_EQ(MusicRoom::GetBGMFileName(9), "BGM_10");
    EXPECT_EQ(MusicRoom::GetBGMFileName(99), "BGM_100");
}

TEST_F(MovieRoomsTest, TheSameTrackAgainPausesAndResumesAndCrossEndsAPausedTrack) {
    UnlockTracks(1);
    WriteTrack("bgm_01", 3);
    Load(up::kScene);
    MusicRoom* room = MusicScreen();
    PressTrack(0);
    // In these checks playstateNo is 0 when stopped, 1 while playing and 2 while paused; playing
    // is awaited as well, so that the sound has really begun.
    ASSERT_TRUE(StepUntil([room] { return room->playstateNo == 1 && room->playing; }, 5));
    EXPECT_EQ(HeadlessDriver::Get<engine::Text>(Music(up::kPlayingTitle))->text, "Morning Lights");
    // commonUI is off while the room has a track and on again once Cross has ended it, as checked
    // at the end.
    EXPECT_FALSE(room->commonUI->enabled());
    PressTrack(0);
    Driver().Step(2);
    EXPECT_EQ(room->playstateNo, 2);
    const float pausedAt = am->GetBGMTime();
    Driver().Step(20);
    // Exact equality is meant: twenty frames of pause must not move the time at all.
    EXPECT_EQ(am->GetBGMTime(), pausedAt);
    PressTrack(0);
    Driver().Step(3);
    EXPECT_EQ(room->playstateNo, 1);
    EXPECT_GT(am->GetBGMTime(), pausedAt);
    PressTrack(0);
    Driver().Step(2);
    ASSERT_EQ(room->playstateNo, 2);
    // Drops the sounds of the presses so far, so that the last check sees only what Cross played.
    engine::AudioRecorder::Clear();
    Driver().PressButton("Cross");
    Driver().Step(2);
    EXPECT_EQ(room->playstateNo, 0);
    EXPECT_FALSE(am->GetBGMisPlaying());
    EXPECT_EQ(HeadlessDriver::Get<engine::Text>(Music(up::kPlayingTitle))->text, "");
    EXPECT_TRUE(room->playingfilename.empty());
    EXPECT_TRUE(room->commonUI->enabled());
    EXPECT_EQ(SystemEffects(), std::vector<std::string>{"sysse_cancel"});
}

TEST_F(MovieRoomsTest, SquareOrECyclesTheFourPlayModesWithTheirIconsAndLooping) {
    Load(up::kScene);
    MusicRoom* room = MusicScreen();
    // The room starts in mode 0, so five presses give 1, 2, 3, back to 0, then 1.
    const int expected[] = {1, 2, 3, 0, 1};
    for (int step = 0; step < 5; ++step) {
        // Even steps use the pad and odd ones the keyboard, and both must move the same counter
        // on.
        if (step % 2 == 0)
            Driver().PressButton("Square");
        else
            Driver().PressKey(engine::KeyCode::E);
        const int mode = expected[step];
        EXPECT_EQ(room->playmode, mode) << step;
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(room->modeIcon[m]->sprite, m == mode ? room->modeIcon_On[m] : room->modeIcon_Off[m]) << step;
        // The loop flag follows the mode even with no track playing, and only REPEAT sets it.
        EXPECT_EQ(am->bgm->loop, mode == MusicRoom::REPEAT) << step;
    }
    EXPECT_EQ(SystemEffects(), std::vector<std::string>(5, "sysse_ok"));
}

TEST_F(MovieRoomsTest, InOrderPlaysTheFollowingTracksRoundToTheCurrentOneThenStops) {
    UnlockTracks(up::kTracks);
    // The fixed zero in the name holds for up to nine tracks.
    for (int i = 0; i < up::kTracks; ++i) WriteTrack("bgm_0" + std::to_string(i + 1), 0.3);
    Load(up::kScene);
    MusicRoom* room = MusicScreen();
    Driver().PressButton("Square");
    ASSERT_EQ(room->playmode, MusicRoom::INORDER);
    PressTrack(2);
    ASSERT_TRUE(StepUntil([room] { return room->playing; }, 5));
    // Five starts alone are not the end: the last track must have stopped and no further one may
    // be waiting.
    ASSERT_TRUE(StepUntil([this, room] { return MusicPlays().size() == 5 && !room->playing && !room->waiting; }, 30));
    // Another second gives an unwanted sixth start time to show itself.
    Driver().Step(60);
    // From index 2 the order runs 3, 4, 5, wraps to 1 and 2, and stops before the third track
    // would come again.
    EXPECT_EQ(MusicPlays(), (std::vector<std::string>{"bgm_03", "bgm_04", "bgm_05", "bgm_01", "bgm_02"}));
    EXPECT_EQ(room->playstateNo, 0);
    // The list of played tracks is emptied at the end, so the next round starts with all of them
    // open.
    EXPECT_EQ(room->bgmplayedlist, std::vector<bool>(up::kTracks, false));
}

TEST_F(MovieRoomsTest, ShufflePlaysEveryUnlockedTrackOnceThenStops) {
    UnlockTracks(up::kTracks);
    // A mark of 0 counts as locked, just as a missing one does.
    ADVManagerStatics::AlreadyRead_BGM["BGM_04"] = 0;  // locked
    for (int i = 0; i < up::kTracks; ++i) WriteTrack("bgm_0" + std::to_string(i + 1), 0.3);
    Load(up::kScene);
    MusicRoom* room = MusicScreen();
    for (int i = 0; i < 3; ++i) Driver().PressButton("Square");
    ASSERT_EQ(room->playmode, MusicRoom::SHUFFLE);
    PressTrack(0);
    ASSERT_TRUE(StepUntil([room] { return room->playing; }, 5));
    // At least four, not exactly four, so that a start too many ends the wait and shows in the
    // list below.
    ASSERT_TRUE(StepUntil([this, room] { return MusicPlays().size() >= 4 && !room->playing && !room->waiting; }, 30));
    Driver().Step(60);
    std::vector<std::string> plays = MusicPlays();
    EXPECT_EQ(plays.front(), "bgm_01");
    // Only the first track is fixed; sorting takes the chance out of the rest, and a repeated or
    // locked track would still break the comparison.
    std::sort(plays.begin(), plays.end());
    EXPECT_EQ(plays, (std::vector<std::string>{"bgm_01", "bgm_02", "bgm_03", "bgm_05"}));
    EXPECT_EQ(room->playstateNo, 0);
}

TEST_F(MovieRoomsTest, RepeatLoopsTheTrackAndSingleStopsAfterIt) {
    UnlockTracks(2);
    WriteTrack("bgm_01", 0.3);
    WriteTrack("bgm_02", 0.3);
    Load(up::kScene);
    MusicRoom* room = MusicScreen();
    PressTrack(0);  // single
    ASSERT_TRUE(StepUntil([room] { return room->playing; }, 5));
    ASSERT_TRUE(StepUntil([room] { return room->playstateNo == 0; }, 5));
    // Half a second more shows that no second start follows in single mode.
    Driver().Step(30);
    EXPECT_EQ(MusicPlays(), std::vector<std::string>{"bgm_01"});
    EXPECT_FALSE(room->playing);

    // Two presses lead from single past INORDER to REPEAT.
    Driver().PressButton("Square");
    Driver().PressButton("Square");
    ASSERT_EQ(room->playmode, MusicRoom::REPEAT);
    PressTrack(1);
    ASSERT_TRUE(StepUntil([room] { return room->playing; }, 5));
    Driver().Step(60);  // three times the track
    EXPECT_TRUE(am->GetBGMisPlaying());
    EXPECT_EQ(room->playstateNo, 1);
}

TEST_F(MovieRoomsTest, TheShouldersPageThroughTheTracksRoundTheEnds) {
    Load(up::kScene);
    auto shown = [](const std::string& path) { return HeadlessDriver::Find(Music(path))->activeSelf(); };
    ASSERT_TRUE(shown(up::TrackPage(0)));
    ASSERT_FALSE(shown(up::TrackPage(1)));
    Driver().PressButton("Right Shoulder");
    EXPECT_FALSE(shown(up::TrackPage(0)));
    EXPECT_TRUE(shown(up::TrackPage(1)));
    EXPECT_TRUE(shown(up::PageIndicator(1)));
    EXPECT_FALSE(shown(up::PageIndicator(0)));
    Driver().PressKey(engine::KeyCode::T);  // from the last page to the first
    EXPECT_TRUE(shown(up::TrackPage(0)));
    Driver().PressKey(engine::KeyCode::R);  // from the first to the last
    EXPECT_TRUE(shown(up::TrackPage(1)));
    EXPECT_EQ(SystemEffects(), std::vector<std::string>(3, "sysse_select"));
}

// Pictures of the rooms in Japanese and English, as the system stands and
// with two tracks unlocked and one playing (build/screens/album/<lang>_<room>.png).
TEST_F(MovieRoomsTest, TheRoomsArePicturedInJapaneseAndEnglish) {
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/album";
    engine::Files::CreateDirectories(out);
    // Thirty seconds, so that the track is still playing when its picture is taken.
    WriteTrack("bgm_02", 30);
    for (int lang : {Config::Japanese, Config::English}) {
        Config::SetLanguageType(lang);
        const std::string prefix = out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_";
        // The first language's pass leaves two tracks marked; without this the second language's
        // locked picture would show them open.
        ADVManagerStatics::AlreadyRead_BGM.clear();
        Load(mp::kRoomScene);
        EXPECT_TRUE(Driver().SaveFrame(prefix + mp::kRoomScene + ".png"));
        Load(up::kScene);
        EXPECT_TRUE(Driver().SaveFrame(prefix + up::kScene + ".png"));
        UnlockTracks(2);
        // Loaded again because the room was already built with the tracks locked.
        Load(up::kScene);
        MusicRoom* room = MusicScreen();
        Driver().PressButton("Square");
        PressTrack(1);
        ASSERT_TRUE(StepUntil([room] { return room->playing; }, 5));
        EXPECT_TRUE(Driver().SaveFrame(prefix + up::kScene + "_Playing.png"));
        Load(mp::kMovieScene);  // leaves the music
    }
}

}  // namespace
