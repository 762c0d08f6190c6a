#pragma once
// Glyph bitmaps rasterised once per face, size and style, packed into atlas pages.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

typedef struct FT_FaceRec_* FT_Face;

namespace engine {

struct GlyphImage {
    Texture* page = nullptr;  // Alpha8: white with coverage in alpha; nullptr: blank glyph
    Rect source;  // pixels in the page, y up from the bottom row
    float left = 0;  // bitmap offset from the pen position (x right)
    float top = 0;  // bitmap top above the baseline
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024) : pageSize_(pageSize) {}
    static GlyphAtlas& Shared();

    // Rasterises on first use; later calls come from the cache.
    const GlyphImage& Get(FT_Face face, uint32_t glyphIndex, int pixelSize, bool bold, bool italic);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    size_t cachedCount() const { return cache_.size(); }

private:
    using Key = std::tuple<FT_Face, uint32_t, int, bool, bool>;
    GlyphImage Rasterise(FT_Face face, uint32_t glyphIndex, int pixelSize, bool bold, bool italic);
    int pageSize_;
    std::vector<std::shared_ptr<Texture>> pages_;  // shared: a kept frame holds the pages it draws
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::map<Key, GlyphImage> cache_;
};

}  // namespace engine
