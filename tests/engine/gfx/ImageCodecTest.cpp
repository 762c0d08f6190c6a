/*
 * Checks that pictures survive the trip between pixels and PNG or JPEG bytes, and that damaged
 * input is refused with a logged error instead of yielding a picture. Inputs are made in memory:
 * small textures are encoded, then decoded whole, cut short or altered byte by byte, and the
 * result is compared with the source texture or with libpng's own simplified reader. PNG
 * comparisons are mostly exact, while JPEG ones allow for loss. Tests that expect an error quiet
 * the process-wide log first and may then search it for the picture's name, so each failing input
 * needs a name to be found by.
 */
#include "engine/gfx/ImageCodec.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/gfx/Texture.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;

namespace {

// Makes a JPEG of one flat colour. Flat input keeps the loss small, so a decoded pixel can be
// compared with r, g, b within a narrow tolerance.
std::vector<uint8_t> EncodeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no return codes are
    // checked here.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself with malloc and
    // grow it as needed; it then belongs to this function, hence the free at the end.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    // Set before jpeg_set_defaults, which chooses the file's own colour space and component setup
    // from the input colour space.
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row serves for the whole picture, since every scanline is the same.
    std::vector<uint8_t> row(w * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    // `out` and `size` are final only after jpeg_finish_compress has flushed the last bytes, and
    // the copy must be taken before the buffer is freed.
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

}  // namespace

// Pictures without alpha decode to RGB in OpaqueAsRgb, with the colours of
// their RGBA decode; pictures with alpha stay RGBA. The size read ahead
// from the header agrees.
TEST(ImageCodec, PicturesWithoutAlphaDecodeToRgbWithTheSameColours) {
    auto gradient = gfxtest::Gradient(13, 7);
    // The same gradient with one half-transparent pixel, so the third case has alpha that dropping
    // to RGB would lose.
    auto translucent = gfxtest::Gradient(13, 7);
    translucent->SetPixel(3, 2, Color(1, 0, 0, 0.5f));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int channels;
    } cases[] = {
        {"rgb png", gfxtest::EncodeRgbPng(*gradient), 3},
        {"jpeg", EncodeJpeg(9, 5, 10, 200, 30), 3},
        {"rgba png", *ImageCodec::EncodePng(*translucent), 4},
    };
    for (const Case& c : cases) {
        auto full = ImageCodec::Decode(c.bytes, c.what);
        auto compact = ImageCodec::Decode(c.bytes, c.what, ImageCodec::Layout::OpaqueAsRgb);
        ASSERT_TRUE(full && compact) << c.what;
        EXPECT_EQ(full->channels, 4) << c.what;
        EXPECT_EQ(compact->channels, c.channels) << c.what;
        // Rows are packed without padding: the 13x7 RGB PNG gives 273 bytes, the 9x5 JPEG 135 and
        // the 13x7 RGBA PNG 364.
        EXPECT_EQ(compact->rgba.size(), static_cast<size_t>(compact->width) * compact->height * c.channels) << c.what;
        EXPECT_EQ(ImageCodec::DecodedSize(c.bytes, ImageCodec::Layout::OpaqueAsRgb), compact->rgba.size()) << c.what;
        auto a = Texture::FromImage(*full, nullptr), b = Texture::FromImage(*compact, nullptr);
        EXPECT_EQ(b->format(), c.channels == 3 ? PixelFormat::Rgb8 : PixelFormat::Rgba8) << c.what;
        // The two textures may differ in format, so the compact one is widened to RGBA before the
        // bytes are compared; the full one is RGBA already.
        EXPECT_EQ(a->pixels(), b->RgbaPixels()) << c.what;
    }
}

// The smaller forms read, write, fill and encode as the colours they hold.
TEST(Texture, RgbAndAlphaFormsHoldTheirColours) {
    Texture rgb(3, 2, PixelFormat::Rgb8), alpha(3, 2, PixelFormat::Alpha8);
    // Six pixels at three bytes each make 18; the alpha form needs one byte each.
    EXPECT_EQ(rgb.pixels().size(), 18u);
    EXPECT_EQ(alpha.pixels().size(), 6u);
    // Fresh textures read differently by form: RGB has no alpha to store and reads as opaque
    // black, while Alpha8 has no colour to store and reads as clear white.
    EXPECT_TRUE(gfxtest::Near(rgb.GetPixel(0, 0), Color(0, 0, 0, 1)));
    EXPECT_TRUE(gfxtest::Near(alpha.GetPixel(0, 0), Color(1, 1, 1, 0)));
    // Each form drops what it can't hold. The 0.5 alpha given to the RGB texture reads back as 1,
    // and the black given to the alpha texture reads back as white with alpha 0.25.
    rgb.Fill(Color(0.2f, 0.4f, 0.6f, 0.5f));
    alpha.Fill(Color(0, 0, 0, 0.25f));
    rgb.SetPixel(2, 1, Color(1, 0, 0, 0));
    alpha.SetPixel(2, 1, Color(0, 0, 0, 1));
    EXPECT_TRUE(gfxtest::Near(rgb.GetPixel(0, 0), Color(0.2f, 0.4f, 0.6f, 1)));
    EXPECT_TRUE(gfxtest::Near(rgb.GetPixel(2, 1), Color(1, 0, 0, 1)));
    EXPECT_TRUE(gfxtest::Near(alpha.GetPixel(0, 0), Color(1, 1, 1, 0.25f)));
    EXPECT_TRUE(gfxtest::Near(alpha.GetPixel(2, 1), Color(1, 1, 1, 1)));
    for (const Texture* t : {&rgb, &alpha}) {
        // Encoding goes through the form's own pixels, so the decoded picture must show the
        // filled-in parts too: opaque for RGB, white for Alpha8.
        auto back = Texture::FromBytes(*ImageCodec::EncodePng(*t));
        ASSERT_TRUE(back);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_TRUE(gfxtest::Near(back->GetPixel(x, y), t->GetPixel(x, y)));
    }
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    auto t = gfxtest::Gradient(13, 7);
    // A half-transparent pure red shows up any scaling of colour by alpha on the way, because the
    // final comparison is byte for byte.
    t->SetPixel(3, 2, Color(1, 0, 0, 0.5f));
    auto bytes = ImageCodec::EncodePng(*t);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ImageCodec::Sniff(*bytes), ImageCodec::Format::Png);
    auto back = Texture::FromBytes(*bytes, "round");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 13);
    ASSERT_EQ(back->height(), 7);
    EXPECT_EQ(back->pixels(), t->pixels());
}

// Unfiltered rows inflate several times faster than adaptively filtered ones.
TEST(ImageCodec, PngRowsAreWrittenUnfiltered) {
    const std::vector<int> filters = gfxtest::PngRowFilters(*ImageCodec::EncodePng(*gfxtest::Gradient(64, 48)));
    // PngRowFilters returns an empty list for a PNG it can't read, so the row count is asserted
    // before the zeros are counted. Zero is PNG's filter type None.
    ASSERT_EQ(filters.size(), 48u);
    EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), 48);
}

TEST(ImageCodec, JpegDecodesToOpaqueRgba) {
    auto tex = Texture::FromBytes(EncodeJpeg(16, 8, 200, 40, 90), "photo");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 16);
    EXPECT_EQ(tex->height(), 8);
    // JPEG is lossy even at quality 95, so each channel may be off by up to 6 of 255; alpha has to
    // come out as 1.
    EXPECT_TRUE(gfxtest::Near(tex->GetPixel(5, 5), Color(200 / 255.f, 40 / 255.f, 90 / 255.f, 1), 6 / 255.f));
}

// `make` is a plain function pointer, so the lambdas given for it can't capture, and the bytes are
// built only when the test runs. `name` becomes the test's suffix and must be unique and made of
// letters, digits or underscores.
struct DamagedCase {
    const char* name;
    std::vector<uint8_t> (*make)();
};

class DamagedImage : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedImage, IsRefusedWithAnError) {
    Log::SetQuiet(true);
    // The name given here is what the test then looks for in the log, so an error that leaves out
    // the picture's name fails too.
    auto tex = Texture::FromBytes(GetParam().make(), "broken");
    EXPECT_EQ(tex, nullptr);
    EXPECT_TRUE(Log::Contains("broken"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedImage,
                         ::testing::Values(DamagedCase{"Empty", [] { return std::vector<uint8_t>{}; }},
                                           DamagedCase{"NotAnImage",
                                                       [] {
    return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
                                                       }},
                                           DamagedCase{"TruncatedPng",
                                                       [] {
    auto b = *ImageCodec::EncodePng(*gfxtest::Gradient(64, 64));
    b.resize(b.size() / 2);
    return b;
                                                       }},
                         DamagedCase{"CorruptPngData",
                                     [] {
    auto b = *ImageCodec::EncodePng(*gfxtest::Gradient(64, 64));
    // Starts beyond the 33 bytes of signature and IHDR, so the size still reads properly, and
    // stops 20 bytes short of the end to leave the 12-byte IEND chunk whole. XOR with a nonzero
    // value changes every byte it touches.
    for (size_t i = 60; i < b.size() - 20; i += 7) b[i] ^= 0x5A;
    return b;
                                     }},
                         DamagedCase{"TruncatedJpeg",
                                     [] {
    auto b = EncodeJpeg(32, 32, 1, 2, 3);
    // Forty bytes keep the JPEG signature but end before any frame header or pixel data.
    b.resize(40);
    return b;
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCodec, SavePngWritesADecodableFileAtomically) {
    auto dir = Paths::MakeTempFolder("gfx_png");
    // Nothing here creates `sub`, so SavePng has to make the missing folder itself.
    auto path = Files::Join(dir, "sub/shot.png");
    auto t = gfxtest::Gradient(5, 4);
    ASSERT_TRUE(ImageCodec::SavePng(*t, path));
    auto back = Texture::FromFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), t->pixels());
    // No temporary left beside it.
    EXPECT_EQ(Files::List(Files::Join(dir, "sub")), std::vector<std::string>{"shot.png"});
}

TEST(ImageCodec, EncodingNothingFails) {
    Log::SetQuiet(true);
    // A default texture has no pixels; encoding it must give an empty result, not a PNG of zero
    // size.
    Texture empty;
    EXPECT_FALSE(ImageCodec::EncodePng(empty));
}

TEST(Texture, ReloadRebuildsPixelsFromSourceBytes) {
    auto t = gfxtest::Gradient(6, 6);
    auto tex = Texture::FromBytes(*ImageCodec::EncodePng(*t));
    ASSERT_TRUE(tex);
    // `auto` takes a copy, which is needed because ReleasePixels empties the texture's own buffer.
    auto before = tex->pixels();
    tex->ReleasePixels();
    EXPECT_TRUE(tex->empty());
    ASSERT_TRUE(tex->Reload());
    EXPECT_EQ(tex->pixels(), before);
    // Built from a size and not from bytes, this texture has no source to decode again, so Reload
    // reports false.
    Texture plain(2, 2);
    EXPECT_FALSE(plain.Reload());
}

TEST(Texture, MissingFileIsNull) {
    Log::SetQuiet(true);
    EXPECT_EQ(Texture::FromFile("/nonexistent/x.png"), nullptr);
}

TEST(ImageCodec, TheDecodedSizeIsReadFromTheHeaderAlone) {
    const std::vector<uint8_t> png = *ImageCodec::EncodePng(Texture(24, 10, Color(1, 0, 0, 1)));
    // 33 bytes are the 8-byte signature plus the IHDR chunk: 4 of length, 4 of type, 13 of data
    // and 4 of checksum.
    std::vector<uint8_t> pngHeaderOnly(png.begin(), png.begin() + 33);
    std::vector<uint8_t> notIhdr = png;
    // Offset 12 is the first letter of the first chunk's type, after the 8-byte signature and
    // 4-byte length.
    notIhdr[12] = 'X';
    const std::vector<uint8_t> jpeg = EncodeJpeg(40, 12, 1, 2, 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Bytes of the decoded picture in the default RGBA layout, so the JPEG counts four
        // channels as well: 40 * 12 * 4 = 1920. Zero means the size can't be told.
        size_t size;
    } cases[] = {
        {"png", png, 24 * 10 * 4},
        {"png header alone", pngHeaderOnly, 24 * 10 * 4},
        {"png without IHDR first", notIhdr, 0},
        {"jpeg", jpeg, 40 * 12 * 4},
        {"jpeg cut before its frame header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4), 0},
        {"neither", {1, 2, 3, 4}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageCodec::DecodedSize(c.bytes), c.size) << c.what;
}

// Compact keeps an RGBA picture's box within its fully clear border when that
// leaves out at least a quarter of its bytes; the picture reads the same.
TEST(ImageCodec, CompactLeavesOutAFullyClearBorder) {
    struct Case {
        const char* what;
        PixelBox mark;  // the pixels that are not (0, 0, 0, 0)
        Color colour;
        // The box the decoder should keep, or nullopt when it keeps the whole picture. Of 192
        // pixels, a 4x9 body leaves out 156 and is trimmed; a 14x11 one leaves out 38, short of
        // the 48 that make a quarter. An entirely clear picture still keeps one pixel.
        std::optional<PixelBox> held;
    } cases[] = {
        {"small body", {6, 2, 4, 9}, Color(1, 0, 0, 1), PixelBox{6, 2, 4, 9}},
        {"clear but coloured", {0, 0, 16, 12}, Color(1, 1, 1, 0), std::nullopt},  // alpha 0 is not enough
        {"most of it", {1, 1, 14, 11}, Color(0, 1, 0, 0.5f), std::nullopt},  // less than a quarter left out
        {"nothing drawn", {0, 0, 0, 0}, Color(0, 0, 1, 1), PixelBox{0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // Relies on a new RGBA texture starting at (0, 0, 0, 0), so whatever lies outside the mark
        // is clear border.
        Texture picture(16, 12);
        for (int y = c.mark.y; y < c.mark.y + c.mark.height; ++y)
            for (int x = c.mark.x; x < c.mark.x + c.mark.width; ++x) picture.SetPixel(x, y, c.colour);
        const auto bytes = *ImageCodec::EncodePng(picture);
        auto image = ImageCodec::Decode(bytes, c.what, ImageCodec::Layout::Compact);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->held, c.held) << c.what;
        const PixelBox box = image->held.value_or(PixelBox{0, 0, 16, 12});
        EXPECT_EQ(image->rgba.size(), static_cast<size_t>(box.width) * box.height * 4) << c.what;
        // The encoded bytes go along as the source, without which the Reload below would have
        // nothing to decode.
        auto texture = Texture::FromImage(*image, std::make_shared<const std::vector<uint8_t>>(bytes), c.what);
        EXPECT_EQ(texture->width(), 16) << c.what;
        EXPECT_EQ(texture->RgbaPixels(), picture.pixels()) << c.what;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_TRUE(gfxtest::Near(texture->GetPixel(x, y), picture.GetPixel(x, y))) << c.what << x << y;
        // A reload trims again; a write gets the whole picture back first.
        ASSERT_TRUE(texture->Reload());
        EXPECT_EQ(texture->trimmed(), c.held.has_value()) << c.what;
        // For the small body this pixel lies outside the held box, so the write can land only once
        // the full 16x12 buffer is back.
        texture->SetPixel(0, 0, Color(0, 0, 0, 1));
        picture.SetPixel(0, 0, Color(0, 0, 0, 1));
        EXPECT_FALSE(texture->trimmed()) << c.what;
        EXPECT_EQ(texture->pixels(), picture.pixels()) << c.what;
    }
}

namespace {

// What libpng's simplified reader makes of a PNG, in the format asked for.
std::vector<uint8_t> SimplifiedRead(const std::vector<uint8_t>& bytes, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which works out the buffer from it. A failed read returns empty, so callers
    // must check for that before comparing.
    image.format = format;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    return out;
}

// A picture whose rows differ in every way, so that the writer filters them in turn.
std::shared_ptr<Texture> Noisy(int w, int h, bool translucent) {
    auto t = std::make_shared<Texture>(w, h);
    // A fixed seed gives the same picture on every run.
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition. The top 8 bits are then taken,
            // giving `n` one of 256 levels from 0 to 1.
            seed = seed * 1664525u + 1013904223u;
            const float n = static_cast<float>(seed >> 24) / 255.0f;
            // Alpha also lands on whole 8-bit levels and wraps: x = 20, y = 0 gives 260 % 256 = 4,
            // so 4/255.
            const float a = translucent ? static_cast<float>((x * 13 + y * 7) % 256) / 255.0f : 1.0f;
            t->SetPixel(x, y, y % 3 == 0 ? Color(x / float(w), n, 0.25f, a) : Color(n, y / float(h), n, a));
        }
    return t;
}

// The PNG with its first pixel data chunk changed by `change`, the chunk's own checksum made right again.
std::vector<uint8_t> WithPixelData(std::vector<uint8_t> png, const std::function<void(std::vector<uint8_t>&)>& change) {
    // Reads a big-endian 32-bit number from `png` by reference, so it must be used before the
    // chunk is cut out below.
    auto be = [&png](size_t at) {
        return (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) | png[at + 3];
    };
    // Chunks follow the 8-byte signature, each taking 12 bytes besides its data. The walk has no
    // other end than IDAT, so the PNG passed in must contain one.
    size_t at = 8;
    while (std::memcmp(png.data() + at + 4, "IDAT", 4) != 0) at += 12 + be(at);
    const size_t length = be(at);
    std::vector<uint8_t> data(png.begin() + at + 8, png.begin() + at + 8 + length);
    change(data);
    std::vector<uint8_t> chunk;
    // The length is written anew from the changed data, high byte first: 300 bytes become 0, 0, 1,
    // 44.
    for (int k = 3; k >= 0; --k) chunk.push_back(static_cast<uint8_t>(data.size() >> (8 * k)));
    chunk.insert(chunk.end(), {'I', 'D', 'A', 'T'});
    chunk.insert(chunk.end(), data.begin(), data.end());
    // A PNG chunk's checksum covers its type and data but not its length, hence the skip of 4
    // bytes.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int k = 3; k >= 0; --k) chunk.push_back(static_cast<uint8_t>(crc >> (8 * k)));
    // Uses the old length, as the chunk being removed is still the original; the new one may be
    // shorter or longer.
    png.erase(png.begin() + at, png.begin() + at + 12 + length);
    png.insert(png.begin() + at, chunk.begin(), chunk.end());
    return png;
}

}  // namespace

// Every PNG kind, those read the plain way and those left to the simplified
// reader, decodes to the very bytes the simplified reader makes.
TEST(ImageCodec, PngsDecodeToTheBytesOfTheSimplifiedReader) {
    auto gray = [] {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 9;
        image.height = 4;
        image.format = PNG_FORMAT_GRAY;
        std::vector<uint8_t> pixels(36);
        // The largest value is 35 * 7 = 245, so the 36 pixels differ without wrapping.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
        png_alloc_size_t size = 0;
        // This call writes no picture and only puts the needed size in `size`; the next one fills
        // the buffer.
        png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr);
        std::vector<uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
        out.resize(size);
        return out;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool alpha;
    } cases[] = {
        {"rgb", gfxtest::EncodeRgbPng(*Noisy(67, 41, false)), false},
        {"rgba", *ImageCodec::EncodePng(*Noisy(67, 41, true)), true},
        {"gray", gray(), false},
    };
    for (const Case& c : cases) {
        for (ImageCodec::Layout layout : {ImageCodec::Layout::Rgba, ImageCodec::Layout::OpaqueAsRgb}) {
            // Three channels are expected only when the layout allows them and the file has no
            // alpha; gray is widened to RGB then, not kept as one channel.
            const bool rgb = layout != ImageCodec::Layout::Rgba && !c.alpha;
            auto image = ImageCodec::Decode(c.bytes, c.what, layout);
            ASSERT_TRUE(image) << c.what;
            EXPECT_EQ(image->channels, rgb ? 3 : 4) << c.what;
            const std::vector<uint8_t> expected = SimplifiedRead(c.bytes, rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA);
            // SimplifiedRead returns empty on failure, which would otherwise look like a mismatch
            // in the decoder.
            ASSERT_FALSE(expected.empty()) << c.what;
            EXPECT_EQ(image->rgba, expected) << c.what << " rgb " << rgb;
        }
    }
}

// The zlib checksum is not looked at, but pixel data that is cut short or
// does not inflate is still refused with an error naming the picture.
TEST(ImageCodec, DamagedPixelDataIsRefusedEvenWithRightChunkChecksums) {
    Log::SetQuiet(true);
    const auto picture = Noisy(40, 30, true);
    const std::vector<uint8_t> png = *ImageCodec::EncodePng(*picture);
    // The zlib stream ends with its checksum, so flipping its last byte leaves the compressed
    // pixels intact and the decode must still match.
    const auto wrongSum = WithPixelData(png, [](std::vector<uint8_t>& d) { d.back() ^= 0xFF; });
    auto image = ImageCodec::Decode(wrongSum, "wrong sum");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, picture->pixels());
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
    } cases[] = {
        {"cut short", [](std::vector<uint8_t>& d) { d.resize(d.size() / 2); }},
        {"not deflate", [](std::vector<uint8_t>& d) { std::fill(d.begin() + 2, d.end(), uint8_t{0xFF}); }},
        {"no data", [](std::vector<uint8_t>& d) { d.clear(); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that only a message from this decode can satisfy the search
        // below.
        Log::ClearRecent();
        EXPECT_FALSE(ImageCodec::Decode(WithPixelData(png, c.change), c.what)) << c.what;
        EXPECT_TRUE(Log::Contains(c.what)) << c.what;
    }
}
