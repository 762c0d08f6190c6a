#pragma once
// CPU image (straight alpha, row 0 at the top) that can rebuild itself from its source.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/ImageCodec.h"

namespace engine {

// How pixels() holds a pixel: RGBA; RGB of a picture without alpha (alpha
// is 1); alpha alone over white (glyph pages). The smaller forms hold the
// same colours in fewer bytes.
enum class PixelFormat { Rgba8, Rgb8, Alpha8 };
constexpr int BytesPerPixel(PixelFormat f) { return f == PixelFormat::Rgba8 ? 4 : f == PixelFormat::Rgb8 ? 3 : 1; }

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::clear());
    // Zeroed pixels of the given form (black, or clear white for Alpha8).
    Texture(int width, int height, PixelFormat format);
    // A big pixel buffer goes to the next decode.
    virtual ~Texture();

    // Decodes PNG or JPEG bytes; nullptr (and a logged error) when damaged.
    // The bytes are kept so the texture can be rebuilt after a lost context.
    static std::shared_ptr<Texture> FromBytes(const std::vector<uint8_t>& bytes, const std::string& name = "",
                                              ImageCodec::Layout layout = ImageCodec::Layout::Rgba);
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    // Pixels decoded elsewhere from `source`, which is kept for a rebuild (in
    // the same form: RGB when the image came with three channels).
    static std::shared_ptr<Texture> FromImage(DecodedImage image, std::shared_ptr<const std::vector<uint8_t>> source,
                                              const std::string& name = "");
    // A picture decoded only once it is drawn (or its pixels are asked for):
    // one replaced before it is ever shown costs no decode. Its size is read
    // from the header now; until decoded it holds no pixels and draws clear.
    // Null when the header gives no size.
    static std::shared_ptr<Texture> Later(std::shared_ptr<const std::vector<uint8_t>> source, const std::string& name,
                                          ImageCodec::Layout layout);
    bool decoded() const { return !later_; }
    // Decodes a picture made Later; one that does not decode stays clear (logged).
    void Realize() const;

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    PixelFormat format() const { return format_; }
    int bytesPerPixel() const { return BytesPerPixel(format_); }
    // A trimmed picture (decoded in the Compact layout) holds only the box
    // heldBox() of its pixels: every pixel outside it is (0, 0, 0, 0).
    bool trimmed() const { return held_.has_value(); }
    // Image coordinates (row 0 at the top); the whole picture unless trimmed.
    PixelBox heldBox() const { return held_ ? *held_ : PixelBox{0, 0, width_, height_}; }
    // heldBox().width * heldBox().height * bytesPerPixel() bytes in format(),
    // row 0 is the box's top row. For writing, a trimmed picture first gets
    // its whole area back.
    std::vector<uint8_t>& pixels() {
        Realize();
        if (held_) Untrim();
        return pixels_;
    }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The pixels as RGBA over the whole picture, whatever the form held.
    std::vector<uint8_t> RgbaPixels() const;

    // Always RGBA afterwards.
    void Resize(int width, int height, Color fill = Color::clear());
    void Fill(Color c);

    // Pixel access in image coordinates (row 0 at the top); out of range reads clear.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Same with y counted up from the bottom row, as sprite rects and canvases do.
    Color GetPixelBottomUp(int x, int y) const { return GetPixel(x, height_ - 1 - y); }
    // Bilinear sample at normalised (u, v), v up from the bottom, clamped to the edge.
    Color Sample(Vector2 uv) const;

    // Renewed whenever the pixels change, so backends can re-upload. No two
    // textures' pixels ever had the same number, so a number seen once names
    // those pixels for good.
    uint64_t revision() const { return revision_; }
    void MarkChanged() { revision_ = NewRevision(); }
    static uint64_t NewRevision();

    // Rebuild the pixels from the source (decoded bytes or a generator).
    // False when there is no source or it no longer decodes.
    bool Reload();
    bool HasSource() const { return static_cast<bool>(source_); }
    void SetSource(std::function<bool(Texture&)> source) { source_ = std::move(source); }
    // Drops the pixels (as a lost GPU context would); Reload brings them back.
    void ReleasePixels();

protected:
    void Untrim();
    void Take(DecodedImage image);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Rgba8;
    std::vector<uint8_t> pixels_;
    std::optional<PixelBox> held_;
    uint64_t revision_ = NewRevision();
    std::function<bool(Texture&)> source_;
    mutable bool later_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
