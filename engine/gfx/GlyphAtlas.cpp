/*
 * Turns font glyphs into alpha bitmaps packed in shared texture pages. Get() answers from the
 * cache or calls Rasterise(), which renders through FreeType and places the result at the shelf
 * cursor of the last page. The cursor (shelfX_, shelfY_, shelfH_) only moves forward, so placed
 * glyphs keep their position.
 */
#include "engine/gfx/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gfx/Font.h"

namespace engine {

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

const GlyphImage& GlyphAtlas::Get(FT_Face face, uint32_t glyphIndex, int pixelSize, bool bold, bool italic) {
    Key key{face, glyphIndex, pixelSize, bold, italic};
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    // Blank and failed results are cached too, so they are not tried again. Map nodes do not move,
    // so returned references survive later insertions.
    return cache_.emplace(key, Rasterise(face, glyphIndex, pixelSize, bold, italic)).first->second;
}

GlyphImage GlyphAtlas::Rasterise(FT_Face face, uint32_t glyphIndex, int pixelSize, bool bold, bool italic) {
    GlyphImage out;
    if (!face) return out;
    Font::Activate(face, pixelSize);  // the face is shared by every size of its font
    // Embedded bitmaps are refused because the slant below works on outlines.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return out;
    FT_GlyphSlot slot = face->glyph;
    if (bold) FT_GlyphSlot_Embolden(slot);
    if (italic) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bm = slot->bitmap;
    out.left = static_cast<float>(slot->bitmap_left);
    out.top = static_cast<float>(slot->bitmap_top);
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
    // The 2 is the gap on both sides: a 1024 page takes glyphs up to 1022 wide.
    if (w + 2 > pageSize_ || h + 2 > pageSize_) {
        Log::Warning("GlyphAtlas: glyph larger than an atlas page is left out");
        return out;
    }
    // Shelf packing with a one-pixel gap so bilinear sampling never bleeds.
    if (pages_.empty() || shelfX_ + w + 1 > pageSize_) {
        shelfX_ = 1;
        shelfY_ += shelfH_;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + 1 > pageSize_) {
        // Glyphs are white with coverage in alpha: a page holds the alpha alone.
        pages_.push_back(std::make_shared<Texture>(pageSize_, pageSize_, PixelFormat::Alpha8));
        pages_.back()->name = "GlyphAtlas";
        shelfX_ = 1;
        shelfY_ = 1;
        shelfH_ = 0;
    }
    Texture& page = *pages_.back();
    auto& px = page.pixels();
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by FreeType's pitch, which can differ from the width.
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(src, src + w, &px[static_cast<size_t>(shelfY_ + y) * pageSize_ + shelfX_]);
    }
    page.MarkChanged();
    out.page = &page;
    // Source rects count rows up from the bottom of the page.
    out.source = {static_cast<float>(shelfX_), static_cast<float>(pageSize_ - shelfY_ - h), static_cast<float>(w),
                  static_cast<float>(h)};
    // A glyph 10 wide placed at x = 1 moves the cursor to 12, leaving column 11 empty.
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h + 1);
    return out;
}

}  // namespace engine
