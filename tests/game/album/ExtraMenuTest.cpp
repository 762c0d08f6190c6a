// The extras menu: each button opens its room, each room leads back with
// the focus on the button that opened it, and the focus memory is used
// once.
#include "game/album/Extra.h"
#include "game/album/ExtraPaths.h"
#include "tests/game/album/RoomsTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace paths = extra_paths;

std::string Entry(const char* button) { return std::string(paths::kCanvas) + "/" + paths::kMenu + button; }

// Each room by its scene and its canvas, with the way back under it.
struct Room {
    const char* button;
    const char* scene;
    const char* canvas;
};
constexpr Room kRooms[] = {{"ReplayButton", "SceneReplayRoom", "SceneReplayRoomCanvas"},
                           {"CGButton", "CGmode", "CGmodeCanvas"},
                           {"MovieButton", "MovieRoom", "MovieRoomCanvas"},
                           {"MusicButton", "MusicRoom", "MusicRoomCanvas"}};

class ExtraMenuTest : public rooms_test::RoomsTest {
protected:
    bool Opened(const char* scene) {
        return Driver().StepUntilWithin([scene] { return ActiveName() == scene; }, 5);
    }
};

TEST_F(ExtraMenuTest, EachRoomOpensAndLeadsBackWithTheFocusOnItsButton) {
    Load(paths::kScene);
    Driver().Step(2);
    EXPECT_EQ(Selected(), engine::HeadlessDriver::Find(Entry("ReplayButton"))) << "the first entry has the focus";
    for (size_t i = 0; i < std::size(kRooms); ++i) {
        const Room& r = kRooms[i];
        Driver().Tap(Entry(r.button));
        ASSERT_TRUE(Opened(r.scene)) << r.scene;
        EXPECT_EQ(EXTRA::returnfocus, static_cast<int>(i));
        Driver().Step(2);
        Driver().Tap(std::string(r.canvas) + "/" + paths::kRoomBack);
        ASSERT_TRUE(Opened(paths::kScene)) << r.scene;
        Driver().Step(3);
        EXPECT_EQ(Selected(), engine::HeadlessDriver::Find(Entry(r.button))) << r.scene;
        EXPECT_EQ(EXTRA::returnfocus, -1) << "used once";
    }
}

TEST_F(ExtraMenuTest, WithoutAWayHomeTheBackButtonReturnsToTheTitle) {
    engine::SceneManager::Register("Title", [](engine::Scene& scene) { scene.CreateRoot("TitleScreen"); });
    ChangeSceneAsync::returnSceneName.clear();
    VELQMainSystem::userToken.clear();
    Load(paths::kScene);
    Driver().Tap(std::string(paths::kCanvas) + "/" + paths::kBack);
    EXPECT_TRUE(Opened("Title"));
}

TEST_F(ExtraMenuTest, TheFocusMemoryPicksTheButtonOnTheFirstFrameOnly) {
    EXTRA::SetReturnFocus(2);
    Load(paths::kScene);
    Driver().Step(2);
    EXPECT_EQ(Selected(), engine::HeadlessDriver::Find(Entry("MovieButton")));
    EXPECT_EQ(EXTRA::returnfocus, -1);
    EXTRA::SetReturnFocus(9);  // beyond the buttons: nothing is selected by it
    Load(paths::kScene);
    Driver().Step(2);
    EXPECT_EQ(Selected(), engine::HeadlessDriver::Find(Entry("ReplayButton")));
}

}  // namespace
