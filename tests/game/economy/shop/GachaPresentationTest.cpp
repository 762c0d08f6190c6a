// The box gacha's decorations as its screens carry them: the draw
// presentation's halo, heading, sparkles, burst and late hint, the prize
// panels closed by toggling, and the slanted draw buttons.
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/ObjectHelpers.h"
#include "game/economy/GachaPaths.h"
#include "tests/game/economy/shop/ShopTestSupport.h"

namespace {

using engine::GameObject;
namespace paths = economy::gacha_paths;

// Lays the draw presentation over the gacha screen, steps a counted number of frames and reads
// scale, rotation, alpha and active state in between. Counts add up within a test, and
// OpenPresentation has already stepped one frame, so Frames(24) after it ends on frame 25. The
// lookups reach objects that are switched off as well, which the tests for hidden parts depend on.
// The tests of the prize list and the draw buttons need the gacha screen alone.
std::string Under(const char* path) { return std::string(paths::kGetCanvas) + "/" + path; }
GameObject* At(const char* path) { return engine::HeadlessDriver::Find(Under(path)); }
float Alpha(const char* path) { return At(path)->GetComponent<engine::Image>()->color.a; }

class GachaPresentationTest : public shop_test::ShopTest {
protected:
    // The additive load keeps the gacha screen in place underneath, where a plain load would
    // replace it.
    void OpenPresentation() {
        Open(paths::kScene, {"user/gacha/get"});
        engine::SceneManager::LoadScene(paths::kGetScene, engine::LoadSceneMode::Additive);
        Frames(1);
    }
};

TEST_F(GachaPresentationTest, TheHaloTurnsOnceWhileTheHeadingGrowsIn) {
    OpenPresentation();
    EXPECT_LT(At(paths::kGetHeading)->transform()->localScale.x, 0.6f);
    Frames(24);
    EXPECT_FLOAT_EQ(At(paths::kGetHeading)->transform()->localScale.x, 1);
    EXPECT_FLOAT_EQ(At(paths::kGetHeading)->transform()->localScale.y, 1);
    // At frame 25 the heading has its full size while the halo is still on its way, so the wide
    // range only asks that it is turning.
    const float turning = At(paths::kGetHalo)->transform()->localRotationZ;
    EXPECT_GT(turning, 10);
    EXPECT_LT(turning, 170);
    Frames(50);
    // Frame 75 finds the halo at a half turn. The same angle ten frames later shows that it does
    // not loop.
    EXPECT_FLOAT_EQ(At(paths::kGetHalo)->transform()->localRotationZ, 180);
    Frames(10);
    EXPECT_FLOAT_EQ(At(paths::kGetHalo)->transform()->localRotationZ, 180) << "it turns once";
}

TEST_F(GachaPresentationTest, TheSparklesFlickerOutAndTheBurstRisesThenItsLayerGoes) {
    OpenPresentation();
    GameObject* layer = At(paths::kGetBurstLayer);
    Frames(12);
    EXPECT_FLOAT_EQ(Alpha(paths::kGetSparkleLeft), 1);
    EXPECT_FLOAT_EQ(Alpha(paths::kGetSparkleRight), 1);
    Frames(10);
    ASSERT_EQ(layer->transform()->childCount(), 4) << "four particles, six frames apart";
    // The first particle is compared with its own height ten frames later.
    const float y = layer->transform()->GetChild(0)->anchoredPosition.y;
    Frames(10);
    EXPECT_GT(layer->transform()->GetChild(0)->anchoredPosition.y, y) << "the particles rise";
    Frames(30);
    // At frame 63 the sparkles are already switched off, but their alpha can still be read.
    EXPECT_FLOAT_EQ(Alpha(paths::kGetSparkleLeft), 0) << "faded out by frame 51";
    EXPECT_TRUE(layer->activeSelf());
    Frames(40);
    EXPECT_FALSE(layer->activeSelf()) << "the burst's layer switches off after a second and a half";
}

TEST_F(GachaPresentationTest, TheHintComesLateFlushWithTheBottomEdge) {
    OpenPresentation();
    GameObject* hint = At(paths::kGetHint);
    Frames(30);
    EXPECT_FALSE(hint->activeSelf());
    Frames(15);
    EXPECT_TRUE(hint->activeSelf());
    SavePicture("gacha-frames", "gacha_presentation");
    const float height = hint->transform()->rect().height;
    // Half the height is taken in whole numbers: a height of 75 would give 37 + 40 = 77.
    EXPECT_FLOAT_EQ(hint->transform()->anchoredPosition.y, static_cast<float>(static_cast<int>(height) / 2 + 40));
    // The position has to follow the height in the next frame: 120 gives 60 + 40 = 100.
    hint->transform()->sizeDelta.y = 120;  // a taller hint stays on the same line
    Frames(1);
    EXPECT_FLOAT_EQ(hint->transform()->anchoredPosition.y, 60 + 40);
}

TEST_F(GachaPresentationTest, ThePrizeListsCloseControlTogglesItsPanelOff) {
    Open(paths::kScene, {"user/gacha/get"});
    Tap(paths::kPrizeList);
    // The list may take some steps to open, so it is waited for; closing is checked straight after
    // the tap.
    ASSERT_TRUE(Driver().StepUntilWithin([] { return Shown(paths::kItemList); }, 10));
    Tap(paths::kItemListClose);
    EXPECT_FALSE(Shown(paths::kItemList));
}

TEST_F(GachaPresentationTest, TheDrawButtonsAreDrawnSlanted) {
    Open(paths::kScene, {"user/gacha/get"});
    Frames(2);
    for (const char* path : {paths::kOneDraw, paths::kAllDraw}) {
        GameObject* button = Find(path);
        auto* skew = button->GetComponent<ChangeUIToParallelogram>();
        ASSERT_NE(skew, nullptr) << path;
        // The button's own quad, as the graphic hands it to its effects.
        const engine::Rect r = button->transform()->rect();
        // Two triangles of three vertices each. Index 0 is the bottom left corner and index 1 the
        // top left, which the checks below rely on.
        std::vector<engine::UIVertex> quad;
        for (engine::Vector2 p : {engine::Vector2{r.x, r.y},
                                  {r.x, r.yMax()},
                                  {r.xMax(), r.yMax()},
                                  {r.xMax(), r.yMax()},
                                  {r.xMax(), r.y},
                                  {r.x, r.y}})
            quad.push_back({p, engine::Color::white()});
        // ModifyMesh changes the vertices in place, so the untouched quad is kept for comparison.
        auto moved = quad;
        skew->ModifyMesh(moved);
        const float shift = moved[1].position.x - quad[1].position.x;
        // The factor turns degrees into radians. A slant of 20 degrees moves the top edge of a
        // button 100 high by about 36.4; the absolute value accepts either direction.
        EXPECT_NEAR(std::abs(shift), r.height * std::tan(20 * 0.017453292f), 0.5f) << path;
        EXPECT_EQ(moved[0].position.x, quad[0].position.x) << "the bottom edge stays";
    }
    SavePicture("gacha-frames", "gacha_slanted_draw_buttons");
}

TEST_F(GachaPresentationTest, ThePresentationTakesTheActiveRoleAndDimsTheWholeScreen) {
    OpenPresentation();
    Frames(1);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), paths::kGetScene);
    const engine::Rect canvas = Find(paths::kGetCanvas)->transform()->rect();
    const engine::Rect dim = At(paths::kGetBackdrop)->transform()->rect();
    // Equal sizes mean that no strip along the edges stays undimmed.
    EXPECT_EQ(dim.width, canvas.width);
    EXPECT_EQ(dim.height, canvas.height);
    EXPECT_NE(At(paths::kGetHalo)->GetComponent<engine::Image>()->sprite, nullptr) << "the halo took one of its tints";
}

TEST_F(GachaPresentationTest, TheRibbonFitsTheScreensShapeAndTheHaloItsAspect) {
    OpenPresentation();
    EXPECT_FALSE(At(paths::kGetRibbons[0])->activeSelf());
    EXPECT_FALSE(At(paths::kGetRibbons[1])->activeSelf());
    EXPECT_TRUE(At(paths::kGetRibbons[2])->activeSelf()) << "1920 x 1080 is a 16:9 screen";
    EXPECT_FLOAT_EQ(At(paths::kGetHalo)->transform()->localScale.x, 1);
    // This is 1.25 times the usual width, and the bound of 1.1 asks for a clear growth without
    // fixing the exact scale.
    engine::Screen::width = 2400;  // a wider phone
    Frames(2);
    EXPECT_GT(At(paths::kGetHalo)->transform()->localScale.x, 1.1f);
    // The width is static and would carry over to later tests. The check above is an EXPECT, so
    // this line is reached even when it fails.
    engine::Screen::width = 1920;
}

TEST_F(GachaPresentationTest, TheSparklesGoAfterTheirFlickerAndTheParticlesWithTheirLayer) {
    OpenPresentation();
    // Frame 51 still has the sparkles switched on and frame 59 has them off, so they are
    // deactivated and not merely transparent.
    Frames(50);
    EXPECT_TRUE(At(paths::kGetSparkleLeft)->activeSelf());
    Frames(8);
    EXPECT_FALSE(At(paths::kGetSparkleLeft)->activeSelf());
    EXPECT_FALSE(At(paths::kGetSparkleRight)->activeSelf());
    GameObject* layer = At(paths::kGetBurstLayer);
    ASSERT_EQ(layer->transform()->childCount(), 4);
    Frames(40);
    ASSERT_FALSE(layer->activeSelf());
    // Destroyed particles may hang under the layer until the frame ends, so they are counted one
    // frame after it switches off.
    Frames(1);
    EXPECT_EQ(layer->transform()->childCount(), 0) << "the risen particles are destroyed with the layer's end";
}

TEST_F(GachaPresentationTest, TheTapMarkComesWithTheHintAndBlinks) {
    OpenPresentation();
    GameObject* mark = At(paths::kGetTapMark);
    Frames(30);
    EXPECT_FALSE(mark->activeSelf());
    Frames(15);
    ASSERT_TRUE(mark->activeSelf());
    auto* image = mark->GetComponent<engine::Image>();
    const engine::SpritePtr first = image->sprite;
    ASSERT_NE(first, nullptr);
    // The picture has changed after 21 frames and is the first one again after 41.
    Frames(21);
    EXPECT_NE(image->sprite, first);
    Frames(20);
    EXPECT_EQ(image->sprite, first);
    // No frame is stepped before the check, so the mark has to go at once.
    At(paths::kGetHint)->SetActive(false);
    EXPECT_FALSE(mark->activeSelf()) << "it goes with the hint";
}

TEST_F(GachaPresentationTest, ATapOnTheOwnedCountOpensThePrizeListAndThumbnailsLetGoOfTheirPictures) {
    Open(paths::kScene, {"user/gacha/get"});
    EXPECT_NE(Find(paths::kCarouselContent)->GetComponent<OnDestroyImageDestroyFindChild>(), nullptr);
    // Seen closed first, so that the opening can be put down to the tap.
    ASSERT_FALSE(Shown(paths::kItemList));
    Tap(paths::kScore);
    EXPECT_TRUE(Driver().StepUntilWithin([] { return Shown(paths::kItemList); }, 10));
}

}  // namespace
