#pragma once
// Bidi paragraph shaping on FriBidi and HarfBuzz with fonts kept per face and
// size: itemises by embedding level, script and face, reorders runs for
// display and shapes each run.
#include <cstdint>
#include <string>
#include <vector>

#include <hb.h>

typedef struct FT_FaceRec_* FT_Face;

namespace engine::TextShaper {

struct FaceRef {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    bool operator==(const FaceRef&) const = default;
};

struct Glyph {
    FT_Face face = nullptr;
    uint32_t index = 0;
    int32_t xAdvance = 0, xOffset = 0, yOffset = 0;  // 26.6 pixels
    int cp = 0;  // cluster start, relative to the shaped range
    bool unsafeToBreak = false;  // splitting before this glyph needs reshaping
};

struct Result {
    std::vector<Glyph> glyphs;  // display order
    // Resolved script per code point; with `plainLtr` true every code point sat
    // at embedding level 0, so display order is logical order.
    std::vector<hb_script_t> scripts;
    bool plainLtr = false;
};

// Shapes text[0, len) as one paragraph of automatic direction. faces[i]
// belongs to text[i]; every entry must have a font.
Result Shape(const char32_t* text, size_t len, const FaceRef* faces);

// Script of every code point after Common and Inherited ones took a neighbour's.
std::vector<hb_script_t> ResolveScripts(const char32_t* text, size_t len);

// Glyphs for text[from, to) taken from `whole` (the shaping of a paragraph
// holding it) when shaping that slice alone is known to give the same glyphs;
// false when it must be shaped again.
bool Slice(const Result& whole, const char32_t* text, size_t from, size_t to, std::vector<Glyph>& out);

}  // namespace engine::TextShaper
