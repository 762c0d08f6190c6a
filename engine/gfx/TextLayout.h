#pragma once
// A UTF-8 string laid out once: styled runs, shaping, bidi, fallback, wrapping, alignment.
//
// Layout coordinates: pixels, origin at the top-left of the layout box, x to
// the right and y DOWN. Glyph positions are pen positions on the baseline.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/FontChain.h"
#include "engine/gfx/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    int fontSize = 14;
    float lineSpacing = 1.0f;
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // false: lines only end at '\n'
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Vector2 boxSize{0, 0};  // width 0 with wrap: no wrapping
};

struct LaidGlyph {
    FT_Face face = nullptr;  // sized face the glyph came from
    uint32_t glyphIndex = 0;
    int pixelSize = 0;
    bool bold = false, italic = false;
    Vector2 position;  // baseline pen position in layout coordinates
    float advance = 0;
    Color color;
    int line = 0;
    int charIndex = 0;  // index of the first code point of its cluster in the plain text
    size_t sourceIndex = 0;  // byte of that code point in the source (tags included)
};

struct LaidLine {
    size_t startChar = 0;  // code point range in the plain text
    size_t endChar = 0;
    float width = 0;
    float baseline = 0;  // y of the baseline in layout coordinates
    float ascent = 0, descent = 0;
    float x = 0;  // left edge after alignment
    bool rightToLeft = false;  // paragraph direction
};

class TextLayout {
public:
    TextLayout() = default;
    // chain nullptr: FontChain::Default().
    TextLayout(const std::string& text, const TextSettings& settings, const FontChain* chain = nullptr);
    void Build(const std::string& text, const TextSettings& settings, const FontChain* chain = nullptr);

    const std::string& plainText() const { return rich_.plain; }
    const RichText& rich() const { return rich_; }
    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    const std::vector<LaidLine>& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Code points of the plain text (the typewriter's unit).
    int characterCount() const { return characterCount_; }
    // Size the text needs: the widest line, the height of all lines.
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    // The size used (differs from settings.fontSize under best fit).
    int fontSize() const { return usedSize_; }
    const TextSettings& settings() const { return settings_; }
    // A line ends inside a word: no break between words fitted (best fit takes a smaller size).
    bool splitsWord() const { return splitsWord_; }

private:
    void LayoutAt(int size, const FontChain& chain);
    RichText rich_;
    TextSettings settings_;
    std::vector<LaidGlyph> glyphs_;
    std::vector<LaidLine> lines_;
    int characterCount_ = 0;
    float preferredWidth_ = 0, preferredHeight_ = 0;
    int usedSize_ = 0;
    bool splitsWord_ = false;
};

}  // namespace engine
