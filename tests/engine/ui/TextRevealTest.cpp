#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

// The text's box: 760..1160 x 490..590 on the 1920 x 1080 frame.
constexpr int kX0 = 760, kX1 = 1160, kY0 = 490, kY1 = 590;

class TextRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        UI::clearColor = Color::black();
        canvas = MakeCanvas("Canvas");
        text = MakeRect("t", canvas, {0, 0}, {400, 100})->AddComponent<Text>();
        text->fontSize = 40;
        text->color = Color::white();
        text->alignment = TextAnchor::MiddleLeft;
    }

    // Brightness of every pixel of the box, one frame after setting the text.
    std::vector<float> Draw(const std::string& s, int visible) {
        text->text = s;
        text->visibleCharacters = visible;
        Render();
        std::vector<float> px;
        for (int y = kY0; y < kY1; ++y)
            for (int x = kX0; x < kX1; ++x) {
                Color c = PixelAt(x, y);
                px.push_back(c.r + c.g + c.b);
            }
        return px;
    }
    static int Lit(const std::vector<float>& px) {
        int n = 0;
        for (float v : px) n += v > 0.3f;
        return n;
    }

    GameObject* canvas = nullptr;
    Text* text = nullptr;
};

}  // namespace

// A revealed prefix draws exactly what the prefix alone draws: the count is
// in characters of the plain text, so tags and multi-byte code points are
// neither counted nor split.
TEST_F(TextRevealTest, RevealedPrefixMatchesThePrefixDrawnWhole) {
    struct Case {
        const char* name;
        std::string full;
        int visible;
        std::string prefix;
    } cases[] = {
        {"ascii", "Hello World", 5, "Hello"},
        {"colour tag before the cut", "<color=#ff0000>Hel</color>lo there", 4, "<color=#ff0000>Hel</color>l"},
        {"bold tag spans the cut", "A<b>BCD</b>EF", 3, "A<b>BC</b>"},
        {"multi-byte code points", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88", 2, "\xE3\x81\x82\xE3\x81\x84"},
        {"all of it", "Hello", 5, "Hello"},
        {"beyond the end", "Hello", 99, "Hello"},
        {"minus one shows all", "Hello", -1, "Hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto revealed = Draw(c.full, c.visible);
        auto whole = Draw(c.prefix, -1);
        EXPECT_GT(Lit(whole), 50);
        EXPECT_EQ(revealed, whole);
    }
}

TEST_F(TextRevealTest, NoCharactersDrawsNothing) {
    EXPECT_GT(Lit(Draw("Hello", -1)), 50);
    EXPECT_EQ(Lit(Draw("Hello", 0)), 0);
}

TEST_F(TextRevealTest, MovingTheRevealNeverLaysTheTextOutAgain) {
    text->text = "<color=#00ff00>Typewriter</color> text";
    text->visibleCharacters = 1;
    Render();
    const int64_t built = Text::layoutBuildCount;
    int lastLit = 0;
    for (int n = 0; n <= 15; ++n) {
        text->visibleCharacters = n;
        Render();
        int lit = 0;
        for (int y = kY0; y < kY1; ++y)
            for (int x = kX0; x < kX1; ++x) lit += PixelAt(x, y).g > 0.3f;
        EXPECT_GE(lit, lastLit) << n;
        lastLit = lit;
    }
    EXPECT_GT(lastLit, 0);
    EXPECT_EQ(Text::layoutBuildCount, built);
}

// Lines cut off by the rectangle's height stay hidden however far the
// reveal has gone.
TEST_F(TextRevealTest, RevealDoesNotUncoverTruncatedLines) {
    text->transform()->sizeDelta = {400, 50};  // one line of 40 px text
    text->alignment = TextAnchor::UpperLeft;
    auto firstLine = Draw("Line one", -1);
    EXPECT_EQ(Draw("Line one\nLine two", 99), firstLine);
    EXPECT_EQ(Draw("Line one\nLine two", -1), firstLine);
}
