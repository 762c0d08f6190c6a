#pragma once
// A font file opened with FreeType: one face, with a size object per pixel size.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;
typedef int FT_Error;
typedef struct hb_font_t hb_font_t;

namespace engine {

struct FontMetrics {
    float ascent = 0;  // above the baseline, positive
    float descent = 0;  // below the baseline, positive
    float lineHeight = 0;  // baseline to baseline at line spacing 1
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr with a logged error when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& name, int faceIndex = 0);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool HasGlyph(uint32_t codepoint) const;
    // The font's FreeType face, set to this pixel size (a size object kept
    // per size). Every size shares the face: set the size again before using
    // the face later, with Activate.
    FT_Face FaceAt(int pixelSize);
    FontMetrics Metrics(int pixelSize);
    // The shaping font over FaceAt(pixelSize), kept as long as the font.
    hb_font_t* ShapingFontAt(int pixelSize);
    // Sets a face of a Font to the pixel size (for rasterising), or the face
    // of a shaping font to that font's size (before shaping).
    static void Activate(FT_Face face, int pixelSize);
    static void Activate(hb_font_t* font);

private:
    Font() = default;
    bool Open(int faceIndex);
    // The file is mapped once and every sized face reads that one mapping:
    // a face opened by path maps the file again and its pages count again.
    bool Map();
    FT_Error NewFace(FT_Face* face) const;
    std::string name_;
    std::string path_;
    int faceIndex_ = 0;
    std::vector<uint8_t> bytes_;
    const uint8_t* data_ = nullptr;  // bytes_ or the mapped file
    size_t size_ = 0;
    bool mapped_ = false;
    FT_Face base_ = nullptr;
    std::map<int, FT_Size> sizes_;
    std::map<int, hb_font_t*> shaping_;
    std::map<int, FontMetrics> metrics_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
