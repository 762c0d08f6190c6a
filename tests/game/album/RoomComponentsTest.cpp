// The common components the extras screens carry: the extras menu's pad
// cursor with its cancel button, the music room's page buttons of which the
// shown page's one stays pressed, and the movie laid out in window pixels.
#include "engine/ui/Canvas.h"
#include "game/album/Extra.h"
#include "game/album/ExtraPaths.h"
#include "game/album/MovieRoom.h"
#include "game/album/MovieRoomPaths.h"
#include "game/album/MovieScene.h"
#include "game/album/MusicRoom.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/widgets/ButtonEvents.h"
#include "tests/game/album/RoomsTestSupport.h"

namespace {

using engine::HeadlessDriver;
using engine::KeyCode;
using flow_test::ActiveName;
using flow_test::Driver;
namespace ep = extra_paths;
namespace up = music_paths;

// The index into kEntries serves the button, its cursor mark and the scene it opens, so the tests
// can follow one number through all three.
std::string Entry(size_t i) { return std::string(ep::kCanvas) + "/" + ep::kMenu + ep::kEntries[i].button; }
bool MarkShown(size_t i) {
    engine::GameObject* mark = HeadlessDriver::Find(Entry(i) + "/" + ep::kCursor);
    // A missing mark counts as not shown, so a wrong path fails the checks that expect it.
    return mark && mark->activeSelf();
}
std::string Music(const std::string& path) { return std::string(up::kCanvas) + "/" + path; }

// Tests the shared components on real album scenes: keys, taps and direct selection go in, and
// active objects, sprites, colours and the selected object are read back. Components are fetched
// after a load, since each load builds the scene anew.
class RoomComponentsTest : public rooms_test::RoomsTest {
protected:
    // A direction held for one frame, then the cursor's repeat interval.
    void Press(KeyCode key) {
        Driver().PressKey(key);
        // Without this pause a second press in the same direction could fall within the repeat
        // interval and be lost.
        Driver().Step(12);
    }
};

TEST_F(RoomComponentsTest, TheExtrasCursorWalksTheColumnRoundItsEndsAndTheSelectionFollows) {
    Load(ep::kScene);
    Driver().Step(12);
    ASSERT_TRUE(MarkShown(0));
    struct Move {
        KeyCode key;
        size_t entry;
    };
    // Down twice and up twice returns to entry 0; one more up wraps to 3, the last entry, and down
    // wraps back to 0.
    for (const Move& m : {Move{KeyCode::DownArrow, 1}, Move{KeyCode::DownArrow, 2}, Move{KeyCode::UpArrow, 1},
                          Move{KeyCode::UpArrow, 0}, Move{KeyCode::UpArrow, 3}, Move{KeyCode::DownArrow, 0}}) {
        Press(m.key);
        // Every entry is checked after each move, so a mark left lit behind the cursor is caught
        // too.
        for (size_t i = 0; i < ep::kEntries.size(); ++i) EXPECT_EQ(MarkShown(i), i == m.entry) << "entry " << i;
        EXPECT_EQ(Selected(), HeadlessDriver::Find(Entry(m.entry))) << "the selection follows the cursor";
    }
    Press(KeyCode::DownArrow);
    Driver().PressKey(KeyCode::Return);
    EXPECT_TRUE(Driver().StepUntilWithin([] { return ActiveName() == ep::kEntries[1].scene; }, 5))
        << "Return opens the entry under the cursor";
}

TEST_F(RoomComponentsTest, CancelTakesTheExtrasWayBack) {
    // With no return scene and no user token the way back leads to the title, for which a bare
    // scene stands in.
    engine::SceneManager::Register("Title", [](engine::Scene& scene) { scene.CreateRoot("TitleScreen"); });
    ChangeSceneAsync::returnSceneName.clear();
    VELQMainSystem::userToken.clear();
    for (bool pad : {false, true}) {
        // The first pass ends in the title, so the menu is loaded again for the second.
        Load(ep::kScene);
        Driver().Step(3);
        if (pad)
            Driver().PressButton("Cross");
        else
            Driver().PressKey(KeyCode::Escape);
        EXPECT_TRUE(Driver().StepUntilWithin([] { return ActiveName() == "Title"; }, 5)) << (pad ? "Cross" : "Escape");
    }
}

TEST_F(RoomComponentsTest, ThePageButtonsTurnTheMusicRoomAndTheShownPagesOneStaysPressed) {
    Load(up::kScene);
    Driver().Step(2);
    auto page = [](int p) { return HeadlessDriver::Find(Music(up::TrackPage(p)))->activeSelf(); };
    auto pressable = [](int p) {
        return HeadlessDriver::Get<engine::Button>(Music(up::PageSelectButton(p)))->IsInteractable();
    };
    ASSERT_TRUE(page(0));
    EXPECT_FALSE(pressable(0));
    EXPECT_TRUE(pressable(1));
    // A real tap at the button's place, so it also shows that nothing covers the button.
    ASSERT_TRUE(Driver().Tap(Music(up::PageSelectButton(1))));
    EXPECT_FALSE(page(0));
    EXPECT_TRUE(page(1));
    EXPECT_TRUE(HeadlessDriver::Find(Music(up::PageIndicator(1)))->activeSelf());
    EXPECT_TRUE(pressable(0));
    EXPECT_FALSE(pressable(1));
    Driver().PressKey(KeyCode::T);  // the shoulders keep the buttons in step
    EXPECT_TRUE(page(0));
    EXPECT_FALSE(pressable(0));
    EXPECT_TRUE(pressable(1));
}

TEST_F(RoomComponentsTest, TheMovieIsLaidOutInTheWindowsPixels) {
    // The file does not exist, so nothing plays, but the scene remains for its closing wait, long
    // enough to look at the canvas.
    Movie::filename = "missing.mp4";
    Movie::nextscene = "After";
    Load(movie_paths::kMovieScene);
    auto* scaler = HeadlessDriver::Get<engine::CanvasScaler>(movie_paths::kMovieCanvas);
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution.x, 1920);
    // A window of another shape: the canvas follows it in the next frame.
    engine::Screen::width = 2400;
    Driver().Step();
    EXPECT_EQ(scaler->referenceResolution.x, 2400);
    EXPECT_EQ(scaler->referenceResolution.y, 1080);
    // The window size is global, so it is restored. The two checks above are EXPECTs, which let
    // the test run on to this line when they fail.
    engine::Screen::width = 1920;
}

TEST_F(RoomComponentsTest, TheSelectedEntryShowsItsRoomsPictureAndTheWayBackLights) {
    Load(ep::kScene);
    Driver().Step(12);
    auto* picture = HeadlessDriver::Get<engine::Image>(std::string(ep::kCanvas) + "/" + ep::kExplanation);
    // The picture each entry is to show, taken from the entry's own component and not from a name
    // written here.
    auto card = [](size_t i) { return HeadlessDriver::Get<ChangeExplanatoryTextButtonEvent>(Entry(i))->sprite; };
    ASSERT_NE(picture->sprite, nullptr);
    // Each card is compared with the ones before it, which covers every pair once.
    for (size_t i = 0; i < ep::kEntries.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_NE(card(i), card(j)) << "each room has its own picture";
    Press(KeyCode::DownArrow);
    Press(KeyCode::DownArrow);
    EXPECT_EQ(picture->sprite, card(2));
    auto* back = HeadlessDriver::Get<engine::Button>(std::string(ep::kCanvas) + "/" + ep::kBack);
    auto* light = back->GetComponent<TargetImageSprigeChangeButtonEvent>();
    auto* look = back->GetComponent<engine::Image>();
    EXPECT_NE(look->sprite, light->sprite_ON);
    // Right leaves the column for the back button and Left returns to it, so the light is seen
    // going on and off again.
    Press(KeyCode::RightArrow);
    ASSERT_EQ(Selected(), back->gameObject());
    EXPECT_EQ(look->sprite, light->sprite_ON);
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(look->sprite, light->sprite_OFF);
    EXPECT_EQ(back->transform()->rect().width, 320) << "the lit way back keeps its size";
}

TEST_F(RoomComponentsTest, ATrackLightsWhileSelectedAndThePressedPagesMarkGreys) {
    Load(up::kScene);
    Driver().Step(2);
    auto glow = [](int i) {
        return HeadlessDriver::Find(Music(up::TrackButton(i) + "/" + up::kTrackGlow))->activeSelf();
    };
    auto* track1 = HeadlessDriver::Get<engine::Button>(Music(up::TrackButton(1)));
    // Selected directly, without a press, so the glow is shown to follow the selection and not a
    // started track.
    track1->Select();
    Driver().Step();
    EXPECT_TRUE(glow(1));
    EXPECT_FALSE(glow(0));
    HeadlessDriver::Get<engine::Button>(Music(up::TrackButton(0)))->Select();
    Driver().Step();
    EXPECT_TRUE(glow(0));
    EXPECT_FALSE(glow(1));
    auto mark = [](int p) {
        return HeadlessDriver::Get<engine::Image>(Music(up::PageSelectButton(p) + "/" + up::kPageIcon))->color;
    };
    auto* page0 = HeadlessDriver::Get<engine::Button>(Music(up::PageSelectButton(0)));
    // Both marks are compared with the colours of the first button, so the two page buttons have
    // to share one set.
    EXPECT_EQ(mark(0), page0->colors.disabledColor);
    EXPECT_EQ(mark(1), page0->colors.normalColor);
    ASSERT_TRUE(Driver().Tap(Music(up::PageSelectButton(1))));
    EXPECT_EQ(mark(0), page0->colors.normalColor);
    EXPECT_EQ(mark(1), page0->colors.disabledColor);
}

TEST_F(RoomComponentsTest, AMovieMetInAStoryUnlocksItsSignInTheRoomAndOneFromTheRoomMarksNothing) {
    namespace mp = movie_paths;
    auto sign = [] {
        return HeadlessDriver::Get<engine::Image>(std::string(mp::kRoomCanvas) + "/" + mp::MovieButton(1) + "/" +
                                                  mp::kThumb);
    };
    Load(mp::kRoomScene);
    // Fetched while the room is loaded, to be compared with the sign after the room has been left
    // and built again.
    const engine::SpritePtr locked = HeadlessDriver::Get<MovieRoom_AlreadyReadCheck>(
                                         std::string(mp::kRoomCanvas) + "/" + mp::MovieButton(1) + "/" + mp::kThumb)
                                         ->noImage;
    EXPECT_EQ(sign()->sprite, locked) << "as the player starts, every movie is locked";
    // The movie room's own playback does not count as meeting it.
    Movie::moviePlayerMode = true;
    Movie::filename = "movie_03.mp4";
    Movie::nextscene = "After";
    WriteMovie("movie_03.mp4", 3);
    Load(mp::kMovieScene);
    // count leaves the table as it is; reading by index would add the key that must be absent.
    EXPECT_EQ(ADVManagerStatics::AlreadyRead_Movie.count("movie_03"), 0u);
    // A story's movie does.
    Movie::filename = "movie_02.mp4";
    WriteMovie("movie_02.mp4", 3);
    Load(mp::kMovieScene);
    Driver().Step(2);
    EXPECT_EQ(ADVManagerStatics::AlreadyRead_Movie["movie_02"], 1);
    // The sign takes its picture from the marks when the room is built, so the room is loaded
    // again.
    Load(mp::kRoomScene);
    EXPECT_NE(sign()->sprite, locked);
    EXPECT_NE(sign()->sprite, nullptr);
}

}  // namespace
