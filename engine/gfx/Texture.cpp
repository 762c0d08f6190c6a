/*
 * Keeps a picture's pixels in one of three byte formats and decodes, reads, samples and edits
 * them. A picture made from encoded bytes keeps them inside source_, a function that decodes into
 * the texture: Reload calls it on demand, and Realize calls it at the first pixel read of a
 * picture made by Later. A trimmed picture stores only the box held_ out of its full size; reads
 * treat the rest as clear, and Untrim restores the full buffer before an edit.
 */
#include "engine/gfx/Texture.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/PixelBuffers.h"
#include "engine/gfx/Rasterizer.h"

namespace engine {

namespace {
// Pixel buffers are large and come and go with the pictures shown: each gets
// pages of its own that go back to the system when it is freed, instead of
// glibc's rising threshold keeping them in the heap for good.
[[maybe_unused]] const bool kPixelBuffersMapped = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;

// Clamped first because a value outside 0 to 1 would not fit a byte; 0.5 gives 127.5 and rounds to
// 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

// Numbers are unique across textures and threads and start at 1, so 0 is never handed out. Relaxed
// order is enough, as no other data is published through the counter.
uint64_t Texture::NewRevision() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

Texture::Texture(int width, int height, Color fill) { Resize(width, height, fill); }

Texture::~Texture() { PixelBuffers::Give(std::move(pixels_)); }

Texture::Texture(int width, int height, PixelFormat format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
    // The cast makes the product a size_t: 30000 by 30000 at 4 bytes is 3.6 billion, beyond a
    // 32-bit int.
    pixels_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(format_), 0);
}

std::shared_ptr<Texture> Texture::FromBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                            ImageCodec::Layout layout) {
    auto image = ImageCodec::Decode(bytes, name.empty() ? "image" : name, layout);
    if (!image) return nullptr;
    // source_ outlives this call, so it gets its own copy of the caller's bytes.
    return FromImage(std::move(*image), std::make_shared<const std::vector<uint8_t>>(bytes), name);
}

std::shared_ptr<Texture> Texture::FromImage(DecodedImage image, std::shared_ptr<const std::vector<uint8_t>> source,
                                            const std::string& name) {
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    using Layout = ImageCodec::Layout;
    // Inferred from the decoded image, so that decoding again yields the same kind: a held box
    // means trimmed, three channels mean RGB.
    const Layout layout = image.held ? Layout::Compact : image.channels == 3 ? Layout::OpaqueAsRgb : Layout::Rgba;
    tex->Take(std::move(image));
    std::string what = name;
    // The texture comes in as an argument; capturing `tex` in its own member would keep it alive
    // for ever.
    tex->source_ = [source, what, layout](Texture& t) {
        auto again = ImageCodec::Decode(*source, what, layout);
        if (!again) return false;
        t.Take(std::move(*again));
        return true;
    };
    return tex;
}

// Only the size is worked out here. Bytes whose size cannot be read give nullptr at once, while
// damage further in shows up at the first read and leaves the picture clear.
std::shared_ptr<Texture> Texture::Later(std::shared_ptr<const std::vector<uint8_t>> source, const std::string& name,
                                        ImageCodec::Layout layout) {
    const std::optional<PixelBox> size = source ? ImageCodec::Dimensions(*source) : std::nullopt;
    if (!size) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->width_ = size->width;
    tex->height_ = size->height;
    // An empty held box: every pixel reads and draws clear until decoded.
    tex->held_ = PixelBox{};
    tex->later_ = true;
    std::string what = name.empty() ? "image" : name;
    tex->source_ = [source = std::move(source), what, layout](Texture& t) {
        auto image = ImageCodec::Decode(*source, what, layout);
        if (!image) return false;
        t.Take(std::move(*image));
        return true;
    };
    return tex;
}

void Texture::Realize() const {
    if (!later_) return;
    // Cleared before decoding, so a failed decode is not repeated at each read; Reload can still
    // try again.
    later_ = false;
    // Made by Later on the heap and never shared as a constant: decoding in
    // place is filling a cache, not changing what the picture shows.
    auto* self = const_cast<Texture*>(this);
    if (self->source_(*self)) self->MarkChanged();
}

// Size, format, pixels and box are replaced together because they describe each other: with a held
// box, the rows in pixels_ are as long as the box is wide.
void Texture::Take(DecodedImage image) {
    width_ = image.width;
    height_ = image.height;
    format_ = image.channels == 3 ? PixelFormat::Rgb8 : PixelFormat::Rgba8;
    pixels_ = std::move(image.rgba);
    held_ = image.held;
}

void Texture::Untrim() {
    if (!held_) return;
    // RgbaPixels still needs held_ to place the box, so the reset comes last. It may also decode a
    // waiting picture to RGB and return it expanded, which is why the format is set as well.
    pixels_ = RgbaPixels();
    format_ = PixelFormat::Rgba8;
    held_.reset();
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) {
        Log::Error("Texture: cannot read " + path);
        return nullptr;
    }
    return FromBytes(*bytes, Files::Stem(path));
}

void Texture::Resize(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    format_ = PixelFormat::Rgba8;
    held_.reset();
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    Fill(fill);
}

void Texture::Fill(Color c) {
    // Comes first so that the area outside a held box is filled too, and because it may change the
    // format tested below.
    Untrim();
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    if (format_ == PixelFormat::Rgba8)
        Rasterizer::FillPixels(pixels_.data(), pixels_.size() / 4, px);
    else if (format_ == PixelFormat::Alpha8)
        std::fill(pixels_.begin(), pixels_.end(), px[3]);
    else
        for (size_t i = 0; i + 2 < pixels_.size(); i += 3) std::copy(px, px + 3, &pixels_[i]);
    MarkChanged();
}

std::vector<uint8_t> Texture::RgbaPixels() const {
    Realize();
    if (held_) {
        // Only RGBA pictures are trimmed.
        std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4, 0);
        const PixelBox& b = *held_;
        // Each row of the box goes to its place in the full picture: a box at (3, 1) in a picture
        // 8 wide starts at byte (1 * 8 + 3) * 4 = 44. The rest stays 0, which is clear.
        for (int y = 0; y < b.height; ++y)
            std::copy_n(pixels_.data() + static_cast<size_t>(y) * b.width * 4, static_cast<size_t>(b.width) * 4,
                        out.data() + (static_cast<size_t>(b.y + y) * width_ + b.x) * 4);
        return out;
    }
    if (format_ == PixelFormat::Rgba8) return pixels_;
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    Rasterizer::ExpandRow(pixels_.data(), format_, width_ * height_, out.data());
    return out;
}

Color Texture::GetPixel(int x, int y) const {
    Realize();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const PixelBox b = heldBox();
    x -= b.x;
    y -= b.y;
    // Inside the picture but outside the stored box: trimmed away, so clear. For a box at (10, 5)
    // that is 20 wide, pixel (12, 6) becomes (2, 1), index 22.
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return Color::clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * b.width + x) * bytesPerPixel()];
    switch (format_) {
        case PixelFormat::Rgb8: return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
        case PixelFormat::Alpha8: return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
        case PixelFormat::Rgba8: break;
    }
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    // Checked before Untrim, so a write outside the picture neither expands it nor marks it
    // changed.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Untrim();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * bytesPerPixel()];
    if (format_ == PixelFormat::Alpha8) {
        p[0] = ToByte(c.a);
    } else {
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        if (format_ == PixelFormat::Rgba8) p[3] = ToByte(c.a);
    }
    MarkChanged();
}

Color Texture::Sample(Vector2 uv) const {
    if (empty()) return Color::clear();
    // Texel centres sit at half-pixel offsets; v runs up from the bottom row.
    float fx = Clamp(uv.x * width_ - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    float fy = Clamp(uv.y * height_ - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    // A width of 4 and uv.x 0.5 give fx 1.5, an even blend of texels 1 and 2. The clamps above
    // repeat the edge texels beyond the border instead of wrapping round.
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) { return GetPixelBottomUp(x, y); };
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
}

// False without a source function, as for a texture filled in code, or when decoding fails; a
// failed decode never reaches Take, so size and pixels stay as they were.
bool Texture::Reload() {
    if (!source_) return false;
    // Keeps the next pixel read from decoding the same bytes a second time.
    later_ = false;
    if (!source_(*this)) return false;
    MarkChanged();
    return true;
}

void Texture::ReleasePixels() {
    pixels_.clear();
    // clear() alone keeps the capacity; this asks for the memory back. source_ is left in place,
    // so Reload can restore both the size and the pixels.
    pixels_.shrink_to_fit();
    held_.reset();
    width_ = height_ = 0;
    MarkChanged();
}

}  // namespace engine
