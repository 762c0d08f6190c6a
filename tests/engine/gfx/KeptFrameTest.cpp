// The software renderer's own frame: drawn in bands, again only where the
// quads changed, and always to the same bytes as one pass of every quad.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Shaders.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "tests/engine/gfx/BusyFrame.h"

using namespace engine;
using gfxtest::BusyFrame;

namespace {

struct FrameCase {
    int w, h;
    Color clear;
    float fade;
    int typed;
    uint64_t fingerprint;  // the bytes this frame has always been drawn to
};

const FrameCase kFrames[] = {
    {640, 360, Color::black(), 0.6f, 120, 0x768bd19ab50f2dfdull},
    {640, 360, Color(0.2f, 0.1f, 0.3f, 0.4f), 0.3f, 77, 0xd29355fa50b18e42ull},
    {333, 211, Color::black(), 1.0f, 40, 0xd81fc15a79d76275ull},
};

void DrawCase(Renderer& r, const BusyFrame& busy, const FrameCase& c, float fade, int typed) {
    r.BeginFrame(c.w, c.h, c.clear);
    busy.Draw(r, fade, typed, c.clear.a == 1);
    r.EndFrame();
}

// Every quad drawn at once, as it comes, into a render texture.
std::vector<uint8_t> OnePass(const BusyFrame& busy, const FrameCase& c, float fade, int typed) {
    auto rt = RenderTexture::Create(c.w, c.h);
    SoftwareRenderer r(rt);
    DrawCase(r, busy, c, fade, typed);
    return rt->pixels();
}

}  // namespace

TEST(KeptFrame, BandsOnThreadsDrawTheBytesOfOnePassOnOneThread) {
    for (const FrameCase& c : kFrames) {
        BusyFrame busy(c.w, c.h);
        const std::vector<uint8_t> single = OnePass(busy, c, c.fade, c.typed);
        EXPECT_EQ(gfxtest::Fingerprint(single), c.fingerprint) << c.w << "x" << c.h;
        for (int bands : {1, 2, 3, 8, 64}) {
            SoftwareRenderer r;
            r.SetMostBands(bands);
            DrawCase(r, busy, c, c.fade, c.typed);
            ASSERT_EQ(r.frame().pixels(), single) << c.w << "x" << c.h << " in " << bands << " bands";
        }
    }
}

// Each frame after the first redraws only where its quads differ from the
// last frame's; the result is a fresh frame's, byte for byte.
TEST(KeptFrame, RedrawingChangedRowsGivesAFreshFramesBytes) {
    const FrameCase& c = kFrames[0];
    BusyFrame busy(c.w, c.h);
    struct Step {
        const char* what;
        float fade;
        int typed;
        bool repaintCg;
    } steps[] = {{"first", 0.6f, 120, false},          {"fade", 0.7f, 120, false},
                 {"one more glyph", 0.7f, 121, false}, {"fewer glyphs", 0.7f, 3, false},
                 {"cg repainted", 0.7f, 3, true},      {"still", 0.7f, 3, false},
                 {"all at once", 0.1f, 150, false}};
    SoftwareRenderer kept;
    for (const Step& s : steps) {
        if (s.repaintCg) {
            busy.cg->pixels()[12345] ^= 0x5A;
            busy.cg->MarkChanged();
        }
        DrawCase(kept, busy, c, s.fade, s.typed);
        ASSERT_EQ(kept.frame().pixels(), OnePass(busy, c, s.fade, s.typed)) << s.what;
    }
}

TEST(KeptFrame, AStillFrameDrawsNothingAndATypedGlyphOnlyItsRows) {
    const FrameCase& c = kFrames[0];
    BusyFrame busy(c.w, c.h);
    SoftwareRenderer r;
    DrawCase(r, busy, c, 0.5f, 60);
    EXPECT_EQ(r.changedRows().from, 0);
    EXPECT_EQ(r.changedRows().to, c.h);
    const long whole = r.drawnQuads();
    EXPECT_GT(whole, 60);

    DrawCase(r, busy, c, 0.5f, 60);
    EXPECT_TRUE(r.changedRows().empty());
    EXPECT_EQ(r.drawnQuads(), 0);

    // The 61st glyph sits on the second text line: 16 rows of the window.
    DrawCase(r, busy, c, 0.5f, 61);
    const Rasterizer::Rows rows = r.changedRows();
    EXPECT_FALSE(rows.empty());
    EXPECT_LE(rows.to - rows.from, 16);
    EXPECT_LT(rows.to, static_cast<int>(c.h * 0.3f));
    EXPECT_LT(r.drawnQuads(), whole / 2);
}

// A picture freed and another made where it was is a new picture, not the
// old one's pixels.
TEST(KeptFrame, APictureMadeInAFreedOnesPlaceIsDrawn) {
    SoftwareRenderer r;
    for (Color colour : {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)}) {
        auto picture = std::make_shared<Texture>(4, 4, colour);
        r.BeginFrame(8, 8, Color::black());
        r.DrawTexture(*picture, CornersOf({2, 2, 4, 4}));
        r.EndFrame();
        EXPECT_EQ(r.PixelAt(3, 3), colour);
    }
}

// A picture that goes away before the frame is read is still drawn.
TEST(KeptFrame, APictureFreedBeforeTheFrameIsReadIsStillDrawn) {
    SoftwareRenderer r;
    r.BeginFrame(8, 8, Color::black());
    r.DrawTexture(*std::make_shared<Texture>(4, 4, Color(0, 1, 0, 1)), CornersOf({0, 0, 4, 4}));
    r.EndFrame();
    EXPECT_EQ(r.PixelAt(1, 1), Color(0, 1, 0, 1));
}

TEST(KeptFrame, WritingIntoTheFrameMakesTheNextOneWhole) {
    SoftwareRenderer r;
    auto draw = [&r] {
        r.BeginFrame(8, 8, Color::black());
        r.FillRect({0, 0, 4, 8}, Color(1, 0, 0, 1));
        r.EndFrame();
    };
    draw();
    r.mutableFrame().SetPixel(6, 6, Color::white());
    draw();
    EXPECT_EQ(r.frame().GetPixel(6, 6), Color::black());
    // The same by a texture's own writer, without asking for the frame to write.
    const_cast<Texture&>(r.frame()).SetPixel(6, 6, Color::white());
    draw();
    EXPECT_EQ(r.frame().GetPixel(6, 6), Color::black());
}

// A shader with state of its own is drawn again every frame; a material's
// parameter change redraws the rows it covers.
TEST(KeptFrame, MaterialsRedrawWhenTheirParametersOrShaderMayHaveChanged) {
    float level = 0.25f;
    Material stateful("Level", [&level](const ShaderInput&) { return Color(level, level, level, 1); });
    MaterialPtr plain = Shaders::MakeDefaultMaterial();
    Texture white(2, 2, Color::white());
    SoftwareRenderer r;
    auto frame = [&] {
        r.BeginFrame(8, 8, Color::black());
        QuadDraw a;
        a.corners = CornersOf({0, 0, 8, 4});
        a.material = &stateful;
        r.DrawQuad(a);
        r.DrawTexture(white, CornersOf({0, 4, 8, 4}), {}, Color::white(), plain.get());
        r.EndFrame();
    };
    frame();
    level = 0.75f;
    frame();
    EXPECT_NEAR(r.PixelAt(1, 1).r, 0.75f, 1 / 255.f);
    plain->setColor(Color(1, 0, 0, 1));
    frame();
    EXPECT_EQ(r.PixelAt(1, 6), Color(1, 0, 0, 1));
}

// A picture no shared pointer owns (one on the stack) may go before the
// frame is read: the frame still shows it, and the quads around it.
TEST(KeptFrame, APictureOnTheStackIsDrawnBeforeItGoes) {
    SoftwareRenderer r;
    auto owned = std::make_shared<Texture>(8, 8, Color(0, 0, 1, 1));
    for (int frame = 0; frame < 2; ++frame) {
        r.BeginFrame(8, 8, Color::black());
        r.DrawTexture(*owned, CornersOf({0, 0, 8, 8}));
        {
            Texture local(4, 4, Color(0, 1, 0, 1));
            r.DrawTexture(local, CornersOf({0, 0, 4, 4}), {}, Color(1, 1, 1, 0.5f));
            local.Fill(Color(1, 0, 0, 1));
        }
        r.FillRect({6, 6, 2, 2}, Color::white());
        r.EndFrame();
        EXPECT_EQ(r.frame().GetPixelBottomUp(1, 1), Color(0, 128 / 255.f, 127 / 255.f, 1)) << frame;
        EXPECT_EQ(r.PixelAt(5, 5), Color(0, 0, 1, 1)) << frame;
        EXPECT_EQ(r.PixelAt(7, 7), Color::white()) << frame;
    }
}
