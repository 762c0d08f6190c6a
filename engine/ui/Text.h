#pragma once
// A text graphic. Layouts are built once and kept until the text, a setting,
// the rectangle's size or the canvas scale changes; drawing an unchanged text
// never lays it out again.
#include <memory>
#include <string>

#include "engine/gfx/FontChain.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
public:
    Text() { color = Color{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; }

    std::string text;
    const FontChain* font = nullptr;  // nullptr: the default chain
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Typewriter reveal: only the first N characters of the plain text (tags
    // removed) are drawn; -1 draws all. Moving it never lays the text out again.
    int visibleCharacters = -1;

    // Width of the text on one line per paragraph; height when wrapped to
    // the rectangle's width (canvas units).
    float preferredWidth() const override;
    float preferredHeight() const override;
    // Lines as drawn in the current rectangle.
    int lineCount() const;
    // The layout for the current rectangle (canvas units).
    const TextLayout& layout() const;
    // Font size used after best fit.
    int cachedFontSize() const { return layout().fontSize(); }

    void Draw(UIDrawContext& ctx) override;

    // Text layouts built so far by every Text (for checks that nothing is
    // laid out again when nothing changed).
    static inline int64_t layoutBuildCount = 0;

private:
    struct Cache {
        bool valid = false;
        std::string text;
        TextSettings settings;
        const FontChain* chain = nullptr;
        TextLayout layout;
    };
    TextSettings SettingsFor(Vector2 box, float scale, bool wrap) const;
    const TextLayout& Cached(Cache& cache, const TextSettings& s) const;
    bool UsesTint() const;

    mutable Cache drawCache_, rectCache_, widthCache_, heightCache_;
};

}  // namespace engine
