/*
 * Opens a font from a mapped file or from owned bytes and serves it at many pixel sizes. Load and
 * FromBytes set data_ and size_, then Open creates the one face over them. ShapingFontAt and
 * Metrics reach that face through FaceAt on a cache miss, which changes the size active on it, so
 * a face or shaping font kept from earlier needs Activate before use. Sizes are clamped to 1 to
 * 512 before each cache lookup.
 */
#include "engine/gfx/Font.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <hb-ft.h>

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Started on first use and kept; a failed start stays null and is not retried, which Open checks
// for.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::Error("Font: FreeType did not start");
        return l;
    }();
    return lib;
}
}  // namespace

Font::~Font() {
    // The order matters: shaping fonts hold references to the face, and the face reads the mapped
    // data in place, so the mapping goes last.
    for (auto& [size, font] : shaping_) hb_font_destroy(font);
    if (base_) FT_Done_Face(base_);  // with its sizes
    if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

bool Font::Map() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    void* at = MAP_FAILED;
    // An empty file is never mapped and so ends as a failure. A mapping outlives its descriptor,
    // which can be closed at once.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return false;
    data_ = static_cast<const uint8_t*>(at);
    size_ = static_cast<size_t>(st.st_size);
    mapped_ = true;
    return true;
}

// FreeType does not copy the data, so data_ must outlive the face.
FT_Error Font::NewFace(FT_Face* face) const {
    return FT_New_Memory_Face(Library(), data_, static_cast<FT_Long>(size_), faceIndex_, face);
}

bool Font::Open(int faceIndex) {
    faceIndex_ = faceIndex;
    FT_Library lib = Library();
    if (!lib) return false;
    FT_Error err = NewFace(&base_);
    if (err != 0 || !base_ || !FT_IS_SCALABLE(base_)) {
        if (base_) FT_Done_Face(base_);
        base_ = nullptr;
        Log::Error("Font: cannot open " + name_ + " (not a scalable font)");
        return false;
    }
    // Lets the static Activate get from a bare face back to its Font.
    base_->generic.data = this;
    return true;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    if (!Files::Exists(path)) {
        Log::Error("Font: missing file " + path);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->path_ = path;
    f->name_ = Files::Stem(path);
    if (!f->Map()) {
        Log::Error("Font: cannot read " + path);
        return nullptr;
    }
    // On failure the destructor of f undoes the mapping.
    if (!f->Open(faceIndex)) return nullptr;
    return f;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name, int faceIndex) {
    if (bytes.empty()) {
        Log::Error("Font: no data for " + name);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->name_ = name;
    f->bytes_ = std::move(bytes);
    // Taken after the move, from the vector the font now owns.
    f->data_ = f->bytes_.data();
    f->size_ = f->bytes_.size();
    if (!f->Open(faceIndex)) return nullptr;
    return f;
}

// Glyph index 0 is FreeType's answer for a character the font lacks.
bool Font::HasGlyph(uint32_t codepoint) const { return base_ && FT_Get_Char_Index(base_, codepoint) != 0; }

FT_Face Font::FaceAt(int pixelSize) {
    if (!base_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) {
        FT_Activate_Size(it->second);
        return base_;
    }
    // One face with a size object per pixel size: a face of its own per size
    // would parse and hold the font's tables again.
    FT_Size size = nullptr;
    if (FT_New_Size(base_, &size) != 0) return base_;
    // FT_Set_Pixel_Sizes changes the active size object, so the new one must be active first or
    // another size would be overwritten.
    FT_Activate_Size(size);
    FT_Set_Pixel_Sizes(base_, 0, static_cast<FT_UInt>(pixelSize));
    sizes_[pixelSize] = size;
    return base_;
}

void Font::Activate(FT_Face face, int pixelSize) {
    // A face with empty generic data is ignored; any other must come from a Font, because the
    // pointer is cast unchecked.
    if (face && face->generic.data) static_cast<Font*>(face->generic.data)->FaceAt(pixelSize);
}

namespace {
// Only the address of this key matters.
hb_user_data_key_t kPixelSizeKey;
}  // namespace

hb_font_t* Font::ShapingFontAt(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = shaping_.find(pixelSize);
    if (it != shaping_.end()) return it->second;
    // Building one reads the font's layout tables, far dearer than shaping a label.
    hb_font_t* font = hb_ft_font_create_referenced(FaceAt(pixelSize));
    // The size itself is stored in the pointer value, so there is nothing to free. Activate reads
    // it back, and a font without it yields 0 and is left alone.
    hb_font_set_user_data(font, &kPixelSizeKey, reinterpret_cast<void*>(static_cast<intptr_t>(pixelSize)), nullptr,
                          true);
    shaping_[pixelSize] = font;
    return font;
}

void Font::Activate(hb_font_t* font) {
    if (!font) return;
    const auto pixelSize = static_cast<int>(reinterpret_cast<intptr_t>(hb_font_get_user_data(font, &kPixelSizeKey)));
    if (pixelSize > 0) Activate(hb_ft_font_get_face(font), pixelSize);
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    FT_Face face = FaceAt(pixelSize);
    FontMetrics m;
    // These zero metrics are not cached, so a later call tries again.
    if (!face || !face->size) return m;
    const auto& sm = face->size->metrics;
    // FreeType gives 64ths of a pixel with the descender negative: 1216 and -320 become 19 and 5.
    // A height of 1472 is 23, which the max raises to 24 so that lines do not overlap.
    m.ascent = sm.ascender / 64.0f;
    m.descent = -sm.descender / 64.0f;
    m.lineHeight = std::max(sm.height / 64.0f, m.ascent + m.descent);
    metrics_[pixelSize] = m;
    return m;
}

}  // namespace engine
