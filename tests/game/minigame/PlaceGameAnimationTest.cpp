// The place game's picture: the marker always matches the outcome, a win
// list without ';' is one picture, draw and lose pick from either common list.
#include <memory>
#include <set>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include "game/events/MiniGamePaths.h"
#include "game/events/PlaceGameAnimation.h"
#include "tests/game/minigame/MiniGameTestSupport.h"

namespace {

using namespace minigame_test;
namespace mp = events::minigame_paths;

// The first three tests call the static picture chooser directly on small made-up lists, with its
// random source seeded where a draw matters, so no scene or server is involved. The fixture tests
// go the whole way: they open the place game, tap a place, and look at the animation scene that
// loads. Picture names encode their list and place, so d3.png is the third place of the draw list,
// and a wrong pick shows in the failure output.
struct Pictures {
    // Places and characters both count from 1: place 1 of character 1 reads "w/one.png", and place
    // 2 reads the entry that ';' splits into two pictures.
    std::vector<MiniGameAnimation::CharaData> charas{{.win = {"w/one.png", "w/a.png;w/b.png", "", ""}}};
    MiniGameAnimation::CharaCommonData common{.draw = {"d1.png", "d2.png", "d3.png", "d4.png"},
                                              .lose = {"l1.png", "l2.png", "l3.png", "l4.png"}};
    std::string ChoosePicture(const std::string& result, int place, int chara) const {
        return MiniGameAnimation::ChoosePicture(charas, common, result, place, chara);
    }
};

// Repeats one choice 64 times and keeps the distinct results, so a test can compare the whole set
// of possible pictures. With two candidates, that many draws make it very unlikely that one never
// turns up, and the seed set beforehand keeps the run repeatable.
std::set<std::string> Drawn(const Pictures& a, const std::string& result, int place) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) seen.insert(a.ChoosePicture(result, place, 1));
    return seen;
}

TEST(PlaceGamePicture, WinPicksAmongTheCharactersPieces) {
    const Pictures a;
    MiniGameAnimation::random.seed(3);
    EXPECT_EQ(Drawn(a, "win", 1), (std::set<std::string>{"w/one.png"}));
    EXPECT_EQ(Drawn(a, "win", 2), (std::set<std::string>{"w/a.png", "w/b.png"}));
}

TEST(PlaceGamePicture, DrawAndLoseDrawFromBothCommonLists) {
    const Pictures a;
    MiniGameAnimation::random.seed(3);
    // The place picks the index and both lists supply a candidate, so a draw at place 3 may show
    // d3.png or l3.png.
    EXPECT_EQ(Drawn(a, "draw", 3), (std::set<std::string>{"d3.png", "l3.png"}));
    EXPECT_EQ(Drawn(a, "lose", 4), (std::set<std::string>{"d4.png", "l4.png"}));
}

TEST(PlaceGamePicture, OtherOutcomesAndPlacesShowNothing) {
    const Pictures a;
    // An unknown outcome, a place below 1 and a character past the single entry each give an empty
    // name.
    EXPECT_EQ(a.ChoosePicture("park", 1, 1), "");
    EXPECT_EQ(a.ChoosePicture("win", 0, 1), "");
    EXPECT_EQ(a.ChoosePicture("win", 1, 2), "") << "a character without a list";
    EXPECT_EQ(MiniGameAnimation::SpriteName("minigame/bg/park.png"), "park");
    EXPECT_EQ(MiniGameAnimation::SpriteName("park"), "park");
}

class PlaceGameSceneTest : public MiniGameTest {};

TEST_F(PlaceGameSceneTest, TheMarkerMatchesTheServersOutcome) {
    const std::pair<const char*, const char*> cases[] = {
        {"win", mp::kExcellent}, {"draw", mp::kGreat}, {"lose", mp::kNice}};
    for (auto [outcome, marker] : cases) {
        // The outcome must be in the server's model before the place is tapped, because the tap is
        // what asks for a result.
        server->WithModel([o = outcome](velq::testing::Model& m) { m.data["randomGameResults"] = json::array({o}); });
        ASSERT_TRUE(Change(mp::kScene));
        ASSERT_TRUE(TapAndSettle(std::string(mp::kCanvas) + "/" + mp::kPlaces + "/Place2"));
        ASSERT_TRUE(Loaded(mp::kAnimationScene));
        flow_test::Driver().Step(2);
        // The comparison m == marker is between pointers, not text. It holds because both sides
        // come from the same path constants, so a literal typed into the table could fail to
        // match.
        for (const char* m : {mp::kExcellent, mp::kGreat, mp::kNice})
            EXPECT_EQ(Shown(std::string(mp::kAnimationCanvas) + "/" + m), m == marker) << outcome << " " << m;
    }
}

TEST_F(PlaceGameSceneTest, APlacePictureAtItsNativeSizeCoversTheWholeScreen) {
    ASSERT_TRUE(Change(mp::kScene));
    ASSERT_TRUE(TapAndSettle(std::string(mp::kCanvas) + "/" + mp::kPlaces + "/Place1"));
    ASSERT_TRUE(Loaded(mp::kAnimationScene));
    auto* bg = flow_test::Driver().Get<engine::Image>(std::string(mp::kAnimationCanvas) + "/" + mp::kPlaceBg);
    ASSERT_TRUE(bg);
    bg->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(1920, 1080, engine::Color::white()));
    bg->SetNativeSize();
    flow_test::Driver().Step();
    engine::Vector2 c[4];
    bg->transform()->GetWorldCorners(c);
    // Corner 0 is checked against the screen's origin and corner 2 against its far corner, each
    // within one unit to allow for rounding in the scaling.
    EXPECT_NEAR(c[0].x, 0, 1);
    EXPECT_NEAR(c[0].y, 0, 1);
    EXPECT_NEAR(c[2].x, engine::Screen::width, 1);
    EXPECT_NEAR(c[2].y, engine::Screen::height, 1);
}

}  // namespace
