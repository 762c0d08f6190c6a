/*
 * Decodes PNG and JPEG bytes into tightly packed pixel rows, and encodes RGBA pixels as PNG.
 * Decode() chooses a decoder by the leading bytes, and for Compact passes the result to
 * DropClearBorder(). PNGs take one of two routes: a direct libpng row reader for plain files, and
 * libpng's simplified API for the rest. DecodedSize() and Dimensions() walk the headers alone, so
 * a caller can learn the cost before decoding. Both C libraries report fatal errors by longjmp,
 * which the inner functions turn into a false return and a message.
 */
#include "engine/gfx/ImageCodec.h"

#include <png.h>
#include <setjmp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
// jpeglib needs size_t and FILE declared first.
#include <jpeglib.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/PixelBuffers.h"
#include "engine/gfx/Texture.h"

namespace engine::ImageCodec {

namespace {

// Limit for each side, shared by the decoders and the header checks. At the limit an RGBA picture
// takes 16384 x 16384 x 4 = 2^30 bytes.
constexpr int kMaxSide = 16384;

// Reads `count` bytes, at most 4, with the highest first: 00 00 01 02 gives 258. The caller must
// have checked that they lie within the data.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int count) {
    uint32_t v = 0;
    for (int k = 0; k < count; ++k) v = (v << 8) | b[at + static_cast<size_t>(k)];
    return v;
}

// Whether the plain reader makes the very bytes the simplified one does: 8-bit
// RGB or RGBA, not interlaced, and before the pixels no chunk that changes
// colours or adds transparency (sRGB is what 8-bit output is anyway).
bool PlainPng(const std::vector<uint8_t>& b) {
    // 33 bytes are the 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), so the fixed offsets read next exist: 24 is the bit depth, 25 the colour type, 28
    // the interlace method.
    if (b.size() < 33 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
    if (b[24] != 8 || (b[25] != 2 && b[25] != 6) || b[28] != 0) return false;
    static const char* const kHarmless[] = {"IHDR", "sRGB", "bKGD", "pHYs", "tEXt", "zTXt", "iTXt", "tIME"};
    for (size_t at = 8; at + 8 <= b.size();) {
        const char* type = reinterpret_cast<const char*>(b.data() + at + 4);
        // Getting here means that only harmless chunks came before the pixels. Any other chunk,
        // such as tRNS or gAMA, sends the file to the simplified reader.
        if (std::memcmp(type, "IDAT", 4) == 0) return true;
        if (std::none_of(std::begin(kHarmless), std::end(kHarmless),
                         [type](const char* h) { return std::memcmp(type, h, 4) == 0; }))
            return false;
        const uint32_t length = BigEndian(b, at, 4);
        // The loop condition keeps at + 8 within the data, so this subtraction cannot wrap.
        if (length > b.size() - at - 8) return false;
        // The 12 covers length, type and checksum: IHDR at 8 with 13 data bytes leads to the next
        // chunk at 33.
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

constexpr size_t kMessageSize = 200;

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

// Feeds libpng from memory. `at` never passes `size`, so comparing with the remainder cannot wrap,
// and a short file ends in png_error, which does not return.
void ReadPngBytes(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "unexpected end of data");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// libpng requires its error handler not to return. The copy stops one byte short of the buffer,
// which DecodePng() zeroed, so the message stays terminated.
[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
    std::strncpy(static_cast<char*>(png_get_error_ptr(png)), message, kMessageSize - 1);
    png_longjmp(png, 1);
}

// Kept free of C++ objects with destructors between setjmp and longjmp. The
// zlib checksum is not verified (the chunks' own checksums still are): a
// damaged stream still fails to inflate or comes out short.
bool DecodePlainPngInto(const std::vector<uint8_t>& bytes, DecodedImage& out, bool rgbAllowed, char* message) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, message, PngFail, [](png_structp, png_const_charp) {});
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes.data(), bytes.size(), 0};
    // Every later libpng error lands here. `out` may be partly filled by then, and the caller
    // discards it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    // Checked only after setjmp, because png_error needs a place to jump to.
    if (!info) png_error(png, "out of memory");
    png_set_read_fn(png, &source, ReadPngBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) png_error(png, "unusable size");
    const bool alpha = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA;
    out.channels = alpha || !rgbAllowed ? 4 : 3;
    // Adds an opaque alpha byte after each RGB triple when the caller wants four channels.
    if (!alpha && out.channels == 4) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the filler request: it makes the row size checked below count the added byte, so
    // 100 RGB pixels give 400 bytes instead of 300.
    png_read_update_info(png, info);
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(out.channels);
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row size");
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = PixelBuffers::Take(stride * height);  // every row is written
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out.rgba.data() + stride * y, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::optional<DecodedImage> DecodePng(const std::vector<uint8_t>& bytes, const std::string& what, Layout layout) {
    if (PlainPng(bytes)) {
        DecodedImage out;
        char message[kMessageSize] = {0};
        if (!DecodePlainPngInto(bytes, out, layout != Layout::Rgba, message)) {
            Log::Error("ImageCodec: damaged PNG " + what + ": " + message);
            return std::nullopt;
        }
        return out;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Log::Error("ImageCodec: damaged PNG " + what + ": " + image.message);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        Log::Error("ImageCodec: PNG " + what + " has an unusable size");
        return std::nullopt;
    }
    // After the header is read, `format` describes the file itself, and its alpha flag also covers
    // a tRNS chunk. Overwriting it next tells libpng which layout to produce.
    const bool rgb = layout != Layout::Rgba && (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    DecodedImage out;
    out.channels = rgb ? 3 : 4;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size macro depends on the format, so the format has to be set first. The row stride of 0
    // passed below means rows without padding.
    out.rgba = PixelBuffers::Take(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        Log::Error("ImageCodec: damaged PNG " + what + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

// `base` must stay the first member: libjpeg only knows a pointer to it, and JpegFail() casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would exit the process. The text is formatted before
// the jump, while `info` is still usable.
void JpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    longjmp(err->jump, 1);
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool DecodeJpegInto(const std::vector<uint8_t>& bytes, DecodedImage& out, char* message) {
    const int channels = out.channels;
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = JpegFail;
    // Keeps libjpeg's warnings off stderr. They do not stop the decode; only fatal errors reach
    // JpegFail().
    err.base.output_message = [](j_common_ptr) {};
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        std::strncpy(message, err.message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default output colour space, so this has to come after it and
    // before decompression starts. The RGBA variant fills alpha with 255.
    info.out_color_space = channels == 3 ? JCS_EXT_RGB : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxSide ||
        info.output_height > kMaxSide) {
        std::strncpy(message, "unusable size", JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba = PixelBuffers::Take(static_cast<size_t>(out.width) * out.height * channels);
    // libjpeg advances output_scanline itself, and it also gives the row to write.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.rgba[static_cast<size_t>(info.output_scanline) * out.width * channels];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<DecodedImage> DecodeJpeg(const std::vector<uint8_t>& bytes, const std::string& what, Layout layout) {
    DecodedImage out;
    out.channels = layout != Layout::Rgba ? 3 : 4;
    char message[JMSG_LENGTH_MAX] = {0};
    if (!DecodeJpegInto(bytes, out, message)) {
        Log::Error("ImageCodec: damaged JPEG " + what + ": " + message);
        return std::nullopt;
    }
    return out;
}

}  // namespace

Format Sniff(const std::vector<uint8_t>& bytes) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0) return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

namespace {

// Returns 0 for an unusable size, which both header queries pass on as "unknown".
size_t PixelBytes(uint32_t width, uint32_t height, size_t channels = 4) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return 0;
    return static_cast<size_t>(width) * height * channels;
}

// Whether a PNG decodes with alpha: by its colour type, or a transparency
// chunk before the pixel data.
bool PngHasAlpha(const std::vector<uint8_t>& b) {
    // Bit 4 of the colour type means an alpha channel. Data too short to tell counts as having
    // alpha, which gives the larger estimate.
    if (b.size() < 26 || (b[25] & 4) != 0) return true;
    for (size_t at = 8; at + 8 <= b.size();) {
        const uint32_t length = BigEndian(b, at, 4);
        if (std::memcmp(b.data() + at + 4, "tRNS", 4) == 0) return true;
        if (std::memcmp(b.data() + at + 4, "IDAT", 4) == 0) return false;
        if (length > b.size() - at - 8) return false;
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

// The frame header's width and height among the markers before the scan.
std::optional<PixelBox> JpegDimensions(const std::vector<uint8_t>& b) {
    // Starts past the two-byte start-of-image marker, which has no length field.
    size_t at = 2;
    while (at + 9 < b.size() && b[at] == 0xFF) {
        const uint8_t marker = b[at + 1];
        // C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
            return PixelBox{0, 0, static_cast<int>(BigEndian(b, at + 7, 2)), static_cast<int>(BigEndian(b, at + 5, 2))};
        if (marker == 0xDA) return std::nullopt;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + BigEndian(b, at + 2, 2);
    }
    return std::nullopt;
}

std::optional<PixelBox> HeaderDimensions(const std::vector<uint8_t>& bytes) {
    switch (Sniff(bytes)) {
        case Format::Png:
            // The IHDR chunk comes first: its width and height follow the type.
            if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
            return PixelBox{0, 0, static_cast<int>(BigEndian(bytes, 16, 4)), static_cast<int>(BigEndian(bytes, 20, 4))};
        case Format::Jpeg: return JpegDimensions(bytes);
        case Format::Unknown: break;
    }
    return std::nullopt;
}

}  // namespace

size_t DecodedSize(const std::vector<uint8_t>& bytes, Layout layout) {
    const std::optional<PixelBox> box = HeaderDimensions(bytes);
    if (!box) return 0;
    const bool rgb = layout != Layout::Rgba && (Sniff(bytes) == Format::Jpeg || !PngHasAlpha(bytes));
    // A 100 x 50 JPEG gives 15000 bytes as RGB and 20000 as RGBA. A PNG side of 2^31 or more turns
    // negative in the box, but the cast back restores it and the side limit rejects it.
    return PixelBytes(static_cast<uint32_t>(box->width), static_cast<uint32_t>(box->height), rgb ? 3 : 4);
}

std::optional<PixelBox> Dimensions(const std::vector<uint8_t>& bytes) {
    std::optional<PixelBox> box = HeaderDimensions(bytes);
    if (!box || PixelBytes(static_cast<uint32_t>(box->width), static_cast<uint32_t>(box->height)) == 0)
        return std::nullopt;
    return box;
}

void DropClearBorder(DecodedImage& image) {
    const int w = image.width, h = image.height;
    // Leaves images alone that have no alpha, are already cut down, or whose buffer does not match
    // their size.
    if (image.channels != 4 || image.held || w <= 0 || h <= 0 || image.rgba.size() != static_cast<size_t>(w) * h * 4)
        return;
    const uint8_t* px = image.rgba.data();
    auto clear = [](const uint8_t* p) { return (p[0] | p[1] | p[2] | p[3]) == 0; };
    // A whole clear row is found with one comparison; in the others only the
    // columns outside the box so far are looked at.
    const std::vector<uint8_t> clearRow(static_cast<size_t>(w) * 4, 0);
    // The box starts inside out, so the first row with content sets every edge, and `bottom` stays
    // -1 if there is none.
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + static_cast<size_t>(y) * w * 4;
        if (std::memcmp(row, clearRow.data(), clearRow.size()) == 0) continue;
        int x = 0;
        while (x < left && clear(row + x * 4)) ++x;
        left = std::min(left, x);
        int r = w - 1;
        while (r > right && clear(row + r * 4)) --r;
        right = std::max(right, r);
        top = std::min(top, y);
        bottom = y;
    }
    // A fully clear picture keeps one pixel, so that it still holds some.
    const PixelBox box = bottom < 0 ? PixelBox{0, 0, 1, 1} : PixelBox{left, top, right - left + 1, bottom - top + 1};
    // Of 100 x 100 pixels, a box of 80 x 90 is cut out (28800 bytes against a limit of 30000),
    // while 90 x 90 (32400) leaves the image whole.
    if (static_cast<size_t>(box.width) * box.height * 4 > static_cast<size_t>(w) * h * 3) return;
    std::vector<uint8_t> kept = PixelBuffers::Take(static_cast<size_t>(box.width) * box.height * 4);
    for (int y = 0; y < box.height; ++y)
        std::memcpy(kept.data() + static_cast<size_t>(y) * box.width * 4,
                    px + (static_cast<size_t>(box.y + y) * w + box.x) * 4, static_cast<size_t>(box.width) * 4);
    // `px` points into the old buffer, so it is handed back only after the rows are copied. Width
    // and height keep describing the full image; `held` says where the kept pixels belong.
    PixelBuffers::Give(std::exchange(image.rgba, std::move(kept)));
    image.held = box;
}

std::optional<DecodedImage> Decode(const std::vector<uint8_t>& bytes, const std::string& what, Layout layout) {
    std::optional<DecodedImage> image;
    switch (Sniff(bytes)) {
        case Format::Png: image = DecodePng(bytes, what, layout); break;
        case Format::Jpeg: image = DecodeJpeg(bytes, what, layout); break;
        case Format::Unknown: Log::Error("ImageCodec: " + what + " is neither PNG nor JPEG"); return std::nullopt;
    }
    if (image && layout == Layout::Compact) DropClearBorder(*image);
    return image;
}

std::optional<std::vector<uint8_t>> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    // Extra bytes after the last row are accepted and ignored; too few are refused, since libpng
    // would read past the end.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("ImageCodec: nothing to encode");
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // No row filters and a light deflate level: larger files, but they
    // inflate several times faster, and our pictures are read far more
    // often than written.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Encoding runs twice: the first call only measures, the second writes into a buffer of that
    // size and reports the bytes used.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) {
        Log::Error(std::string("ImageCodec: PNG encoding failed: ") + image.message);
        return std::nullopt;
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        Log::Error(std::string("ImageCodec: PNG encoding failed: ") + image.message);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

std::optional<std::vector<uint8_t>> EncodePng(const Texture& texture) {
    // Only a full RGBA8 texture can hand over its stored pixels directly; other formats and
    // trimmed textures go through RgbaPixels().
    if (texture.format() == PixelFormat::Rgba8 && !texture.trimmed())
        return EncodePng(texture.width(), texture.height(), texture.pixels());
    return EncodePng(texture.width(), texture.height(), texture.RgbaPixels());
}

bool SavePng(const Texture& texture, const std::string& path) {
    auto bytes = EncodePng(texture);
    if (!bytes) return false;
    return Files::WriteBytes(path, *bytes);
}

}  // namespace engine::ImageCodec
