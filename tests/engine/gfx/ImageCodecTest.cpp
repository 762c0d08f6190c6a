#include "engine/gfx/ImageCodec.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/gfx/Texture.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;

namespace {

std::vector<uint8_t> EncodeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(w * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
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
        EXPECT_EQ(compact->rgba.size(), static_cast<size_t>(compact->width) * compact->height * c.channels) << c.what;
        EXPECT_EQ(ImageCodec::DecodedSize(c.bytes, ImageCodec::Layout::OpaqueAsRgb), compact->rgba.size()) << c.what;
        auto a = Texture::FromImage(*full, nullptr), b = Texture::FromImage(*compact, nullptr);
        EXPECT_EQ(b->format(), c.channels == 3 ? PixelFormat::Rgb8 : PixelFormat::Rgba8) << c.what;
        EXPECT_EQ(a->pixels(), b->RgbaPixels()) << c.what;
    }
}

// The smaller forms read, write, fill and encode as the colours they hold.
TEST(Texture, RgbAndAlphaFormsHoldTheirColours) {
    Texture rgb(3, 2, PixelFormat::Rgb8), alpha(3, 2, PixelFormat::Alpha8);
    EXPECT_EQ(rgb.pixels().size(), 18u);
    EXPECT_EQ(alpha.pixels().size(), 6u);
    EXPECT_TRUE(gfxtest::Near(rgb.GetPixel(0, 0), Color(0, 0, 0, 1)));
    EXPECT_TRUE(gfxtest::Near(alpha.GetPixel(0, 0), Color(1, 1, 1, 0)));
    rgb.Fill(Color(0.2f, 0.4f, 0.6f, 0.5f));
    alpha.Fill(Color(0, 0, 0, 0.25f));
    rgb.SetPixel(2, 1, Color(1, 0, 0, 0));
    alpha.SetPixel(2, 1, Color(0, 0, 0, 1));
    EXPECT_TRUE(gfxtest::Near(rgb.GetPixel(0, 0), Color(0.2f, 0.4f, 0.6f, 1)));
    EXPECT_TRUE(gfxtest::Near(rgb.GetPixel(2, 1), Color(1, 0, 0, 1)));
    EXPECT_TRUE(gfxtest::Near(alpha.GetPixel(0, 0), Color(1, 1, 1, 0.25f)));
    EXPECT_TRUE(gfxtest::Near(alpha.GetPixel(2, 1), Color(1, 1, 1, 1)));
    for (const Texture* t : {&rgb, &alpha}) {
        auto back = Texture::FromBytes(*ImageCodec::EncodePng(*t));
        ASSERT_TRUE(back);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_TRUE(gfxtest::Near(back->GetPixel(x, y), t->GetPixel(x, y)));
    }
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    auto t = gfxtest::Gradient(13, 7);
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

TEST(ImageCodec, JpegDecodesToOpaqueRgba) {
    auto tex = Texture::FromBytes(EncodeJpeg(16, 8, 200, 40, 90), "photo");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 16);
    EXPECT_EQ(tex->height(), 8);
    EXPECT_TRUE(gfxtest::Near(tex->GetPixel(5, 5), Color(200 / 255.f, 40 / 255.f, 90 / 255.f, 1), 6 / 255.f));
}

struct DamagedCase {
    const char* name;
    std::vector<uint8_t> (*make)();
};

class DamagedImage : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedImage, IsRefusedWithAnError) {
    Log::SetQuiet(true);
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
    for (size_t i = 60; i < b.size() - 20; i += 7) b[i] ^= 0x5A;
    return b;
                                     }},
                         DamagedCase{"TruncatedJpeg",
                                     [] {
    auto b = EncodeJpeg(32, 32, 1, 2, 3);
    b.resize(40);
    return b;
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCodec, SavePngWritesADecodableFileAtomically) {
    auto dir = Paths::MakeTempFolder("gfx_png");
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
    Texture empty;
    EXPECT_FALSE(ImageCodec::EncodePng(empty));
}

TEST(Texture, ReloadRebuildsPixelsFromSourceBytes) {
    auto t = gfxtest::Gradient(6, 6);
    auto tex = Texture::FromBytes(*ImageCodec::EncodePng(*t));
    ASSERT_TRUE(tex);
    auto before = tex->pixels();
    tex->ReleasePixels();
    EXPECT_TRUE(tex->empty());
    ASSERT_TRUE(tex->Reload());
    EXPECT_EQ(tex->pixels(), before);
    Texture plain(2, 2);
    EXPECT_FALSE(plain.Reload());
}

TEST(Texture, MissingFileIsNull) {
    Log::SetQuiet(true);
    EXPECT_EQ(Texture::FromFile("/nonexistent/x.png"), nullptr);
}

TEST(ImageCodec, TheDecodedSizeIsReadFromTheHeaderAlone) {
    const std::vector<uint8_t> png = *ImageCodec::EncodePng(Texture(24, 10, Color(1, 0, 0, 1)));
    std::vector<uint8_t> pngHeaderOnly(png.begin(), png.begin() + 33);
    std::vector<uint8_t> notIhdr = png;
    notIhdr[12] = 'X';
    const std::vector<uint8_t> jpeg = EncodeJpeg(40, 12, 1, 2, 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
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
        std::optional<PixelBox> held;
    } cases[] = {
        {"small body", {6, 2, 4, 9}, Color(1, 0, 0, 1), PixelBox{6, 2, 4, 9}},
        {"clear but coloured", {0, 0, 16, 12}, Color(1, 1, 1, 0), std::nullopt},  // alpha 0 is not enough
        {"most of it", {1, 1, 14, 11}, Color(0, 1, 0, 0.5f), std::nullopt},  // less than a quarter left out
        {"nothing drawn", {0, 0, 0, 0}, Color(0, 0, 1, 1), PixelBox{0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Texture picture(16, 12);
        for (int y = c.mark.y; y < c.mark.y + c.mark.height; ++y)
            for (int x = c.mark.x; x < c.mark.x + c.mark.width; ++x) picture.SetPixel(x, y, c.colour);
        const auto bytes = *ImageCodec::EncodePng(picture);
        auto image = ImageCodec::Decode(bytes, c.what, ImageCodec::Layout::Compact);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->held, c.held) << c.what;
        const PixelBox box = image->held.value_or(PixelBox{0, 0, 16, 12});
        EXPECT_EQ(image->rgba.size(), static_cast<size_t>(box.width) * box.height * 4) << c.what;
        auto texture = Texture::FromImage(*image, std::make_shared<const std::vector<uint8_t>>(bytes), c.what);
        EXPECT_EQ(texture->width(), 16) << c.what;
        EXPECT_EQ(texture->RgbaPixels(), picture.pixels()) << c.what;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_TRUE(gfxtest::Near(texture->GetPixel(x, y), picture.GetPixel(x, y))) << c.what << x << y;
        // A reload trims again; a write gets the whole picture back first.
        ASSERT_TRUE(texture->Reload());
        EXPECT_EQ(texture->trimmed(), c.held.has_value()) << c.what;
        texture->SetPixel(0, 0, Color(0, 0, 0, 1));
        picture.SetPixel(0, 0, Color(0, 0, 0, 1));
        EXPECT_FALSE(texture->trimmed()) << c.what;
        EXPECT_EQ(texture->pixels(), picture.pixels()) << c.what;
    }
}
