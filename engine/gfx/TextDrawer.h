#pragma once
// Draws a laid-out text through a Renderer from the glyph atlas.
#include "engine/core/Math.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextLayout.h"

namespace engine {

struct TextDrawOptions {
    Color tint = Color::white();  // multiplies every glyph colour (alpha included)
    int visibleCharacters = -1;  // typewriter: glyphs of the first N characters; -1 all
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 1.0f;
    const Material* material = nullptr;
};

// box is the layout box in canvas coordinates (y up); the layout's top-left
// maps to (box.x, box.yMax()).
void DrawTextLayout(Renderer& renderer, const TextLayout& layout, Rect box, const TextDrawOptions& options = {},
                    GlyphAtlas* atlas = nullptr);

}  // namespace engine
