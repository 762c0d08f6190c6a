/*
 * Builds small scenes, renders them and checks single pixels of the 1920 x 1080 frame, whose y
 * runs upwards from the bottom. Objects are placed from the canvas centre, so canvas (0, 0) is
 * pixel (960, 540), and a change to an object shows in the pixels after the next Render. The
 * fixture clears to black, which therefore means that nothing was drawn. The gallery test goes
 * through a registered scene and a saved PNG instead, and the last test compares a trimmed sprite
 * with its untrimmed picture byte by byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include <unistd.h>

#include "UiTestUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

// Compares each channel by itself and leaves alpha out. The default tolerance is three steps of an
// 8-bit channel, which absorbs rounding.
bool Near(Color a, Color b, float tol = 3.0f / 255.0f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

std::string Str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UI::clearColor = Color::black();
        canvas = MakeCanvas("Canvas");
    }
    static Color Px(int x, int y) { return PixelAt(x, y); }
    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(RenderTest, ImageColourAndPlacement) {
    Image* img = MakeImage("img", canvas, {-860, -440}, {100, 50}, Color(1, 0, 0));  // spans 50..150 x 75..125
    Render();
    EXPECT_TRUE(Near(Px(100, 100), Color(1, 0, 0))) << Str(Px(100, 100));
    // Two pixels inside the lower left corner, while the next two probes lie two and three pixels
    // outside the left and top edges, so a small shift or a wrong size fails.
    EXPECT_TRUE(Near(Px(52, 77), Color(1, 0, 0)));
    EXPECT_TRUE(Near(Px(48, 100), Color::black()));
    EXPECT_TRUE(Near(Px(100, 128), Color::black()));
    img->gameObject()->SetActive(false);
    Render();
    EXPECT_TRUE(Near(Px(100, 100), Color::black()));
}

TEST_F(RenderTest, SlicedImageKeepsCornersAndStretchesMiddle) {
    // 30 x 30 sprite: 10 px red corners, green edges, blue centre.
    auto tex = std::make_shared<Texture>(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // ex and ey tell whether the pixel lies in the outer 10 columns or rows. Both together
            // make a corner, one alone an edge, neither the centre.
            bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
            tex->SetPixel(x, y, ex && ey ? Color(1, 0, 0) : (ex || ey ? Color(0, 1, 0) : Color(0, 0, 1)));
        }
    Image* img = MakeImage("nine", canvas, {0, 0}, {300, 200});  // 810..1110 x 440..640
    img->sprite = Sprite::Create(tex, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, SpriteBorder{10, 10, 10, 10});
    img->type = Image::Type::Sliced;
    Render();
    // The picture is ten times as wide as the sprite, so plain stretching would make the corners
    // 100 px wide. The probe at x 825 is 15 px in: green if corners keep their 10 px, red if they
    // were stretched.
    struct Probe {
        int x, y;
        Color expected;
    } probes[] = {
        {815, 445, {1, 0, 0}}, {1105, 635, {1, 0, 0}},  // corners keep 10 px
        {825, 445, {0, 1, 0}}, {960, 445, {0, 1, 0}},  // bottom edge stretched
        {815, 540, {0, 1, 0}}, {1105, 540, {0, 1, 0}},  // side edges
        {825, 455, {0, 0, 1}}, {960, 540, {0, 0, 1}},  // centre
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(Px(p.x, p.y), p.expected)) << p.x << "," << p.y << " " << Str(Px(p.x, p.y));
    // Leaves out the middle piece, so the clear colour shows through at the centre.
    img->fillCenter = false;
    Render();
    EXPECT_TRUE(Near(Px(960, 540), Color::black()));
}

TEST_F(RenderTest, MaskClipsChildAndCanvasGroupFades) {
    GameObject* view = MakeImage("view", canvas, {0, 0}, {100, 100}, Color(0, 0, 1))->gameObject();
    view->AddComponent<Mask>();
    // The view covers 910..1010 x 490..590 and the child 960..1060 x 390..690. Pixel 930 therefore
    // shows the view alone, 990 the child, 1030 is beyond the view's right edge, and y 620 above
    // its top.
    MakeImage("child", view, {50, 0}, {100, 300}, Color(1, 1, 0));  // spills right and up
    GameObject* faded = MakeRect("faded", canvas, {-400, 0}, {100, 100});
    // The alpha is set on the parent and must carry down to the white child: half white over black
    // gives 0.5 in each channel.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage("white", faded, {0, 0}, {100, 100}, Color::white());
    Render();
    EXPECT_TRUE(Near(Px(930, 540), Color(0, 0, 1))) << "the mask's own graphic";
    EXPECT_TRUE(Near(Px(990, 540), Color(1, 1, 0))) << "child inside the mask";
    EXPECT_TRUE(Near(Px(1030, 540), Color::black())) << "child clipped at the right";
    EXPECT_TRUE(Near(Px(990, 620), Color::black())) << "child clipped at the top";
    EXPECT_TRUE(Near(Px(560, 540), Color(0.5f, 0.5f, 0.5f), 0.02f)) << Str(Px(560, 540));
    // Hides the mask's own blue where the child does not cover it, so pixel 930 falls back to the
    // clear colour.
    view->GetComponent<Mask>()->showMaskGraphic = false;
    Render();
    EXPECT_TRUE(Near(Px(930, 540), Color::black()));
}

TEST_F(RenderTest, TextDrawsInsideItsBoxOnly) {
    Text* t = MakeRect("t", canvas, {0, 0}, {400, 100})->AddComponent<Text>();  // 760..1160 x 490..590
    t->text = "Hello World";
    t->fontSize = 48;
    t->color = Color::white();
    t->alignment = TextAnchor::MiddleCenter;
    Render();
    int inside = 0, outside = 0;
    // Scans 60 px beyond the box at the sides and 90 px above and below it, so glyphs that spill
    // over are counted as outside.
    for (int y = 400; y < 680; ++y)
        for (int x = 700; x < 1220; ++x) {
            if (Px(x, y).r <= 0.5f) continue;
            bool in = x >= 760 && x < 1160 && y >= 490 && y < 590;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 800) << "glyph pixels drawn";
    EXPECT_EQ(outside, 0);
    // Colour tint applies to the glyphs.
    t->color = Color(1, 0, 0);
    Render();
    // Needs strong red with almost no green, so pixels that stayed white don't count.
    int red = 0;
    for (int y = 490; y < 590; ++y)
        for (int x = 760; x < 1160; ++x)
            if (Px(x, y).r > 0.5f && Px(x, y).g < 0.1f) ++red;
    EXPECT_GT(red, 800);
}

TEST(GalleryTest, RendersHeadlessToAPng) {
    RegisterWidgetGallery();
    ASSERT_TRUE(SceneManager::IsRegistered("WidgetGallery"));
    SceneManager::LoadScene("WidgetGallery");
    Frame(2);
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("ui_gallery_" + std::to_string(::getpid()));
    std::string path = (dir / "gallery.png").string();
    ASSERT_TRUE(velq::testing::TestDriver().SaveFrame(path));
    auto png = Texture::FromFile(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 1920);
    EXPECT_EQ(png->height(), 1080);
    std::set<uint32_t> colours;
    int nonBackground = 0, total = 0;
    const auto& px = png->pixels();
    // Steps 28 bytes, that is every seventh RGBA pixel. As 1920 is not a multiple of 7, the
    // sampled columns shift from row to row instead of forming fixed stripes.
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 7) {
        // Packs three channel bytes into one number, so (31, 33, 43) becomes 0x1F212B and equal
        // colours fall together in the set.
        colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        ++total;
        // Background is (31, 33, 43).
        if (std::abs(px[i] - 31) + std::abs(px[i + 1] - 33) + std::abs(px[i + 2] - 43) > 12) ++nonBackground;
    }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(nonBackground, total / 5);
    // The CJK, Hangul and Arabic samples drew glyphs (a missing font leaves their boxes empty).
    int lit = 0;
    // Each row is a band 100 px high counted down from the top: row 1 covers y 810..909, row 2
    // covers 700..799 and row 4 covers 480..579.
    for (int row : {1, 2, 4})
        for (int y = 1080 - 60 - row * 110 - 100; y < 1080 - 60 - row * 110; ++y)
            for (int x = 1440; x < 1880; ++x)
                if (png->GetPixelBottomUp(x, y).r > 0.7f) ++lit;
    EXPECT_GT(lit, 600);
    UI::SetRenderer(nullptr);
    std::filesystem::remove_all(dir);
}

namespace {

// A 40 x 30 picture, clear but for a shaded box at 9..26 x 7..21 (image rows from the top).
Texture WholePicture() {
    Texture t(40, 30, Color::clear());
    // Red grows with x and green with y, so a shift by one pixel changes colours. Column 9 has
    // alpha 0.4, visible when drawn but below the hit threshold of 0.5 used later.
    for (int y = 7; y < 22; ++y)
        for (int x = 9; x < 27; ++x) t.SetPixel(x, y, Color(x / 40.0f, y / 30.0f, 0.5f, x == 9 ? 0.4f : 1.0f));
    return t;
}

// The same picture as a packer leaves it: the box and a clear pixel round it
// at (5, 3) of a larger texture among other pictures' pixels, the cut-off
// rest as padding.
SpritePtr TrimmedSprite() {
    const Texture whole = WholePicture();
    // Opaque magenta stands for the neighbouring pictures: a sample taken outside the sprite's
    // rectangle shows up as a clear difference.
    auto texture = std::make_shared<Texture>(30, 24, Color(1, 0, 1, 1));
    for (int y = 6; y < 23; ++y)
        for (int x = 8; x < 28; ++x) texture->SetPixel(5 + x - 8, 3 + y - 6, whole.GetPixel(x, y));
    // 20 x 17 pixels from the bottom row 24 - 3 - 17 = 4; the picture is 8 left, 7 below (30 - 23).
    SpritePtr s = Sprite::Create(texture, Rect{5, 4, 20, 17});
    // Left, bottom, right, top. Together with the 20 x 17 pixels they restore the whole size: 8 +
    // 20 + 12 = 40 and 7 + 17 + 6 = 30.
    s->padding = {8, 7, 12, 6};
    return s;
}

}  // namespace

// Laid out, filled, hit and drawn, a trimmed sprite is its whole picture.
TEST_F(RenderTest, ATrimmedSpriteDrawsAndHitsAsItsWholePicture) {
    const SpritePtr whole = Sprite::Create(std::make_shared<Texture>(WholePicture()));
    const SpritePtr trimmed = TrimmedSprite();
    EXPECT_EQ(trimmed->size(), whole->size());
    const struct {
        const char* what;
        Vector2 size;
        std::function<void(Image*)> setUp;
        // The largest difference allowed in any channel byte. Stretching may round differently by
        // one step; the other cases must match exactly.
        int tolerance;
    } cases[] =
        {
            {"simple", {40, 30}, nullptr, 0},
            {"stretched", {130, 70}, nullptr, 1},
            {"aspect kept", {120, 30}, [](Image* i) { i->preserveAspect = true; }, 0},
            {"filled from the right",
             {40, 30},
             [](Image* i) {
        i->type = Image::Type::Filled;
        // 0.6 of the whole 40 px is 24, so the cut falls at column 16, inside the box. Counted on
        // the 20 stored pixels it would be 12 and land elsewhere.
        i->fillAmount = 0.6f;
        i->fillOrigin = static_cast<int>(Image::OriginHorizontal::Right);
             },
             0},
            {"filled upwards",
             {40, 30},
             [](Image* i) {
        i->type = Image::Type::Filled;
        i->fillMethod = Image::FillMethod::Vertical;
        // Half of 30 rows is 15, which also cuts through the box, as it spans rows 8..22 from the
        // bottom.
        i->fillAmount = 0.5f;
             },
             0},
      {"sliced without a border", {40, 30}, [](Image* i) { i->type = Image::Type::Sliced; }, 0},
      };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> frames[2];
        for (int k = 0; k < 2; ++k) {
            Image* img = MakeImage("pic", canvas, {0, 0}, c.size);
            img->sprite = k == 0 ? whole : trimmed;
            // setUp is null for the cases that draw with the defaults, and calling an empty
            // std::function would throw.
            if (c.setUp) c.setUp(img);
            if (img->type != Image::Type::Sliced) {
                EXPECT_FLOAT_EQ(img->preferredWidth(), 40);
                EXPECT_FLOAT_EQ(img->preferredHeight(), 30);
            }
            Render();
            frames[k] = velq::testing::TestDriver().renderer().frame().RgbaPixels();
            Destroy(img->gameObject());
        }
        int most = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) most = std::max(most, std::abs(frames[0][i] - frames[1][i]));
        EXPECT_LE(most, c.tolerance);
    }
    // Hits that need alpha: the cut-off border is clear, the box is not.
    Image* img = MakeImage("hit", canvas, {0, 0}, {40, 30});  // spans 940..980 x 525..555
    img->sprite = trimmed;
    img->alphaHitTestMinimumThreshold = 0.5f;
    // The native size must include the padding: 40 x 30, not the stored 20 x 17.
    img->SetNativeSize();
    EXPECT_EQ(img->transform()->sizeDelta, (Vector2{40, 30}));
    Frame();
    // The half offsets aim at pixel centres: this is column 15, row 10 from the top, in the opaque
    // part of the box. The misses are column 9 with alpha 0.4, column 3 in the left padding, and
    // column 30, row 25 in the right and bottom padding.
    EXPECT_TRUE(img->Raycast({940 + 15.5f, 555 - 10.5f}));
    EXPECT_FALSE(img->Raycast({940 + 9.5f, 555 - 10.5f})) << "the rim is see-through";
    EXPECT_FALSE(img->Raycast({940 + 3.5f, 555 - 10.5f})) << "cut off";
    EXPECT_FALSE(img->Raycast({940 + 30.5f, 555 - 25.5f})) << "cut off";
}
