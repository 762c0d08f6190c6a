// Decoded pictures shared by source within a memory budget, and decodes
// done ahead off the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/PixelBuffers.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/gfx/SpriteLoader.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;

namespace {

// A picture of w x h filled with c in the resource folder as "<name>.png".
void WritePicture(const std::string& dir, const std::string& name, int w, int h, Color c) {
    ASSERT_TRUE(ImageCodec::SavePng(Texture(w, h, c), Files::Join(dir, name + ".png")));
}

PictureCache::ReadBytes BytesOf(const Texture& t, int* reads) {
    return [bytes = *ImageCodec::EncodePng(t), reads]() -> std::optional<PictureCache::Bytes> {
        ++*reads;
        return bytes;
    };
}

class PictureCacheTest : public ::testing::Test {
protected:
    std::string dir = Paths::MakeTempFolder("picture_cache");
    void SetUp() override { Paths::SetResourcesPath(dir); }
};

}  // namespace

TEST_F(PictureCacheTest, ThePictureOfOnePathIsDecodedOnceAndShared) {
    WritePicture(dir, "bg", 8, 4, Color(1, 0, 0, 1));
    TexturePtr a = LoadTextureResource("bg");
    TexturePtr b = LoadSpriteResource("bg")->texture;
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name, "bg");
    EXPECT_EQ(PictureCache::Stats().decodedNow, 1);
    EXPECT_EQ(PictureCache::Stats().hits, 1);
}

TEST_F(PictureCacheTest, AFileWrittenAgainIsDecodedAgain) {
    WritePicture(dir, "bg", 8, 4, Color(1, 0, 0, 1));
    TexturePtr first = LoadTextureResource("bg");
    WritePicture(dir, "bg", 6, 6, Color(0, 0, 1, 1));
    TexturePtr second = LoadTextureResource("bg");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->width(), 6);
    EXPECT_TRUE(gfxtest::Near(second->GetPixel(0, 0), Color(0, 0, 1, 1)));
}

TEST_F(PictureCacheTest, PicturesNoLongerShownGoOldestFirstPastTheBudgetThoseShownStay) {
    const Texture picture(16, 16, Color(0, 1, 0, 1));  // 1 KiB of pixels
    PictureCache::SetBudget(2048);
    int reads = 0;
    TexturePtr shown = PictureCache::Get("a", "a", BytesOf(picture, &reads));
    PictureCache::Get("b", "b", BytesOf(picture, &reads));
    PictureCache::Get("c", "c", BytesOf(picture, &reads));  // over budget: "b" goes, "a" is held
    EXPECT_EQ(PictureCache::BytesHeld(), 2048u);
    EXPECT_TRUE(PictureCache::Has("a"));
    EXPECT_FALSE(PictureCache::Has("b"));
    EXPECT_TRUE(PictureCache::Has("c"));
    PictureCache::Get("a", "a", BytesOf(picture, &reads));
    EXPECT_EQ(reads, 3);  // "a" came from the cache
    shown.reset();
    PictureCache::SetBudget(1024);  // "a" was used last: "c" goes
    EXPECT_TRUE(PictureCache::Has("a"));
    EXPECT_FALSE(PictureCache::Has("c"));
}

TEST_F(PictureCacheTest, PicturesDecodedAheadStayPastTheBudgetUntilAskedFor) {
    const Texture picture(16, 16, Color(0, 1, 0, 1));  // 1 KiB of pixels
    PictureCache::SetBudget(3072);
    int reads = 0;
    PictureCache::Get("old", "old", BytesOf(picture, &reads));  // shown once, no longer
    PictureCache::DecodeAhead("next", "next", BytesOf(picture, &reads));
    PictureCache::DecodeAhead("later", "later", BytesOf(picture, &reads));
    EXPECT_EQ(PictureCache::BytesHeld(), 3072u);
    PictureCache::SetBudget(1024);  // "old" goes; both decoded ahead stay
    EXPECT_EQ(PictureCache::BytesHeld(), 2048u);
    EXPECT_FALSE(PictureCache::Has("old"));
    TexturePtr next = PictureCache::Get("next", "next", BytesOf(picture, &reads));
    EXPECT_EQ(PictureCache::Stats().aheadUsed, 1);
    EXPECT_EQ(reads, 3);
    PictureCache::SetBudget(1024);  // "later" is still awaited, "next" is shown
    EXPECT_TRUE(PictureCache::Has("later"));
    next.reset();
    PictureCache::SetBudget(1024);
    EXPECT_FALSE(PictureCache::Has("next"));
    EXPECT_TRUE(PictureCache::Has("later"));
}

TEST_F(PictureCacheTest, NoDecodeAheadStartsWhileTheHeldPicturesReachTheBudget) {
    const Texture picture(16, 16, Color(0, 1, 0, 1));  // 1 KiB of pixels
    PictureCache::SetBudget(1024);
    int reads = 0;
    TexturePtr shown = PictureCache::Get("shown", "shown", BytesOf(picture, &reads));
    PictureCache::DecodeAhead("next", "next", BytesOf(picture, &reads));
    EXPECT_FALSE(PictureCache::Has("next"));
    EXPECT_EQ(PictureCache::Stats().aheadStarted, 0);
    shown.reset();
    PictureCache::SetBudget(2048);
    PictureCache::DecodeAhead("next", "next", BytesOf(picture, &reads));
    EXPECT_TRUE(PictureCache::Has("next"));
}

TEST_F(PictureCacheTest, ADecodeAheadIsTakenInsteadOfDecodingInTheFrame) {
    const Texture picture = *gfxtest::Gradient(32, 16);
    int reads = 0;
    PictureCache::DecodeAhead("cg", "cg", BytesOf(picture, &reads));
    PictureCache::DecodeAhead("cg", "cg", BytesOf(picture, &reads));  // under way: not again
    EXPECT_TRUE(PictureCache::Has("cg"));
    TexturePtr t = PictureCache::Get("cg", "cg", BytesOf(picture, &reads));
    ASSERT_TRUE(t);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(t->pixels(), picture.pixels());
    EXPECT_EQ(PictureCache::Stats().aheadUsed, 1);
    EXPECT_EQ(PictureCache::Stats().decodedNow, 0);
    // The shared texture can still be rebuilt from its source.
    t->ReleasePixels();
    ASSERT_TRUE(t->Reload());
    EXPECT_EQ(t->pixels(), picture.pixels());
}

// A picture without alpha is held as RGB, decoded ahead or in the frame,
// and counts three bytes a pixel; one with alpha stays RGBA. A rebuild
// gives the same form and colours.
TEST_F(PictureCacheTest, PicturesWithoutAlphaAreHeldAsRgb) {
    const auto opaque = gfxtest::Gradient(32, 16);
    const std::vector<uint8_t> rgbPng = gfxtest::EncodeRgbPng(*opaque);
    auto rgbBytes = [&rgbPng]() -> std::optional<PictureCache::Bytes> { return rgbPng; };
    int reads = 0;
    PictureCache::DecodeAhead("ahead", "ahead", rgbBytes);
    TexturePtr ahead = PictureCache::Get("ahead", "ahead", rgbBytes);
    TexturePtr now = PictureCache::Get("now", "now", rgbBytes);
    TexturePtr translucent = PictureCache::Get("alpha", "alpha", BytesOf(*opaque, &reads));
    ASSERT_TRUE(ahead && now && translucent);
    EXPECT_EQ(PictureCache::Stats().aheadUsed, 1);
    EXPECT_EQ(ahead->format(), PixelFormat::Rgb8);
    EXPECT_EQ(now->format(), PixelFormat::Rgb8);
    EXPECT_EQ(translucent->format(), PixelFormat::Rgba8);
    EXPECT_EQ(PictureCache::BytesHeld(), 32u * 16 * (3 + 3 + 4));
    EXPECT_EQ(now->RgbaPixels(), opaque->pixels());
    now->ReleasePixels();
    ASSERT_TRUE(now->Reload());
    EXPECT_EQ(now->format(), PixelFormat::Rgb8);
    EXPECT_EQ(now->RgbaPixels(), opaque->pixels());
}

TEST_F(PictureCacheTest, DamagedOrMissingBytesGiveNullAheadAndInTheFrame) {
    Log::SetQuiet(true);
    auto damaged = []() -> std::optional<PictureCache::Bytes> { return PictureCache::Bytes{0x89, 'P', 'N', 'G', 1}; };
    auto missing = []() -> std::optional<PictureCache::Bytes> { return std::nullopt; };
    PictureCache::DecodeAhead("bad", "bad", damaged);
    EXPECT_EQ(PictureCache::Get("bad", "bad", damaged), nullptr);
    PictureCache::DecodeAhead("gone", "gone", missing);
    EXPECT_FALSE(PictureCache::Has("gone"));
    EXPECT_EQ(PictureCache::Get("gone", "gone", missing), nullptr);
    EXPECT_EQ(PictureCache::BytesHeld(), 0u);
}

TEST_F(PictureCacheTest, ResourceFilesDecodeAheadByThePathsTheirLoadsUse) {
    WritePicture(dir, "room", 4, 4, Color(1, 1, 0, 1));
    EXPECT_TRUE(DecodeResourceAhead("room"));
    EXPECT_FALSE(DecodeResourceAhead("nothing"));
    ASSERT_TRUE(LoadTextureResource("room"));
    EXPECT_EQ(PictureCache::Stats().aheadUsed, 1);
    EXPECT_EQ(PictureCache::Stats().decodedNow, 0);
}

TEST_F(PictureCacheTest, ACachedPictureALookAheadAsksForAgainStaysWhileOthersGo) {
    const Texture picture(16, 16, Color(0, 1, 0, 1));  // 1 KiB of pixels
    PictureCache::SetBudget(2048);
    int reads = 0;
    PictureCache::Get("again", "again", BytesOf(picture, &reads));
    PictureCache::Get("other", "other", BytesOf(picture, &reads));  // used after "again"
    PictureCache::DecodeAhead("again", "again", BytesOf(picture, &reads));
    EXPECT_EQ(reads, 2);  // cached: nothing read or decoded
    PictureCache::SetBudget(1024);
    EXPECT_TRUE(PictureCache::Has("again"));
    EXPECT_FALSE(PictureCache::Has("other"));
    PictureCache::Get("again", "again", BytesOf(picture, &reads));
    EXPECT_EQ(PictureCache::Stats().decodedNow, 2);
}

TEST_F(PictureCacheTest, BigPicturesNoLongerShownGoBeforeSmallOnesAndADecodeAheadMakesRoom) {
    int reads = 0;
    const Color veil(0, 0, 1, 0.5f);  // held as RGBA, nothing trimmed
    PictureCache::SetBudget(1u << 20);
    PictureCache::Get("small", "small", BytesOf(Texture(16, 16, veil), &reads));  // 1 KiB
    PictureCache::Get("big", "big", BytesOf(Texture(512, 256, veil), &reads));  // 512 KiB, used later
    PictureCache::DecodeAhead("next", "next", BytesOf(Texture(512, 256, veil), &reads));
    PictureCache::SetBudget(1u << 19);  // room for one big one: "big" goes, not "small"
    EXPECT_TRUE(PictureCache::Has("small"));
    EXPECT_FALSE(PictureCache::Has("big"));
    EXPECT_TRUE(PictureCache::Has("next"));
    TexturePtr next = PictureCache::Get("next", "next", BytesOf(Texture(512, 256, veil), &reads));
    next.reset();
    // Held at the budget: the next decode ahead lets go of "next", no longer shown, to start.
    PictureCache::DecodeAhead("after", "after", BytesOf(Texture(8, 8), &reads));
    EXPECT_TRUE(PictureCache::Has("after"));
    EXPECT_FALSE(PictureCache::Has("next"));
    EXPECT_EQ(PictureCache::Stats().aheadStarted, 2);
}

TEST_F(PictureCacheTest, ADecodeAheadStartsOnlyWhenItsPictureFitsTheBudgetByItsHeader) {
    int reads = 0;
    PictureCache::SetBudget(3 * 1024);  // three 16 x 16 pictures
    const Texture picture(16, 16, Color(0, 1, 0, 1));
    PictureCache::DecodeAhead("a", "a", BytesOf(picture, &reads));
    PictureCache::DecodeAhead("b", "b", BytesOf(picture, &reads));
    PictureCache::DecodeAhead("c", "c", BytesOf(picture, &reads));
    PictureCache::DecodeAhead("d", "d", BytesOf(picture, &reads));  // a fourth would pass the budget
    PictureCache::DecodeAhead("big", "big", BytesOf(Texture(64, 64), &reads));  // more than the budget
    EXPECT_EQ(PictureCache::Stats().aheadStarted, 3);
    EXPECT_FALSE(PictureCache::Has("d"));
    EXPECT_FALSE(PictureCache::Has("big"));
    EXPECT_EQ(PictureCache::BytesHeld(), 3u * 1024);
}

// A picture with a clear border is held without it, and so counts fewer bytes against the budget.
TEST_F(PictureCacheTest, APictureWithAClearBorderIsHeldAndCountedWithoutIt) {
    int reads = 0;
    Texture body(64, 128);
    for (int y = 40; y < 104; ++y)
        for (int x = 16; x < 48; ++x) body.SetPixel(x, y, Color(1, 0.5f, 0, 1));
    TexturePtr held = PictureCache::Get("body", "body", BytesOf(body, &reads));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->trimmed());
    EXPECT_EQ(PictureCache::BytesHeld(), 32u * 64 * 4);
    EXPECT_EQ(held->RgbaPixels(), body.pixels());
}

namespace {

// A 16 x 16 picture, clear but for a red and blue box: held trimmed.
Texture BoxPicture() {
    Texture t(16, 16, Color::clear());
    for (int y = 5; y < 11; ++y)
        for (int x = 3; x < 9; ++x) t.SetPixel(x, y, x < 6 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 0.5f));
    return t;
}

std::vector<uint8_t> DrawnAlone(const Texture& t) {
    SoftwareRenderer r;
    r.BeginFrame(t.width(), t.height(), Color::black());
    r.DrawTexture(t, CornersOf({0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())}));
    r.EndFrame();
    return r.frame().pixels();
}

}  // namespace

TEST_F(PictureCacheTest, APictureAskedForWhenDrawnIsDecodedByItsFirstDrawAsAnEagerOneWouldBe) {
    const Texture box = BoxPicture();
    int reads = 0;
    TexturePtr later;
    {
        PictureCache::DecodeWhenDrawn scope;
        later = PictureCache::Get("box", "box", BytesOf(box, &reads));
    }
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->decoded());
    EXPECT_EQ(later->width(), 16);
    EXPECT_EQ(later->height(), 16);
    EXPECT_EQ(PictureCache::Stats().decodedNow, 0);
    EXPECT_EQ(PictureCache::Stats().left, 1);
    // Until drawn it counts the bytes it keeps to decode from.
    const size_t encoded = ImageCodec::EncodePng(box)->size();
    EXPECT_EQ(PictureCache::BytesHeld(), encoded);
    TexturePtr eager = PictureCache::Get("eager", "eager", BytesOf(box, &reads));
    ASSERT_TRUE(eager);
    EXPECT_EQ(DrawnAlone(*later), DrawnAlone(*eager));
    EXPECT_TRUE(later->decoded());
    EXPECT_TRUE(later->trimmed());
    EXPECT_EQ(later->heldBox(), eager->heldBox());
    // Counted once drawn, as the eager one is.
    const Texture& held = *eager;  // the const view: no untrimming
    EXPECT_EQ(PictureCache::BytesHeld(), 2 * held.pixels().size());
    // Asked for again, it is the same picture.
    EXPECT_EQ(PictureCache::Get("box", "box", BytesOf(box, &reads)), later);
}

TEST_F(PictureCacheTest, APictureReplacedBeforeItIsDrawnIsNeverDecoded) {
    const Texture first(8, 8, Color(1, 0, 0, 1)), second(8, 8, Color(0, 1, 0, 1));
    int reads = 0;
    PictureCache::DecodeWhenDrawn scope;
    TexturePtr a = PictureCache::Get("a", "a", BytesOf(first, &reads));
    TexturePtr b = PictureCache::Get("b", "b", BytesOf(second, &reads));
    ASSERT_TRUE(a && b);
    DrawnAlone(*b);
    EXPECT_FALSE(a->decoded());
    EXPECT_TRUE(b->decoded());
    EXPECT_TRUE(gfxtest::Near(b->GetPixel(2, 2), Color(0, 1, 0, 1)));
    // Its pixels asked for outside a draw decode it too.
    EXPECT_TRUE(gfxtest::Near(a->GetPixel(2, 2), Color(1, 0, 0, 1)));
    EXPECT_EQ(PictureCache::Stats().decodedNow, 0);
}

TEST_F(PictureCacheTest, APictureWhoseDataIsDamagedPastItsHeaderDrawsClearWhenDrawn) {
    Log::SetQuiet(true);
    Log::ClearRecent();
    std::vector<uint8_t> png = *ImageCodec::EncodePng(BoxPicture());
    png.resize(png.size() - 40);  // the pixel data cut short, the header whole
    auto cut = [&png]() -> std::optional<PictureCache::Bytes> { return png; };
    PictureCache::DecodeWhenDrawn scope;
    TexturePtr t = PictureCache::Get("cut", "cut", cut);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 16);
    const std::vector<uint8_t> frame = DrawnAlone(*t);
    EXPECT_TRUE(t->decoded());
    for (size_t i = 0; i < frame.size(); i += 4) ASSERT_EQ(frame[i + 3], 255) << i;  // black, nothing over it
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), static_cast<long>(frame.size() * 3 / 4));
    EXPECT_TRUE(gfxtest::Near(t->GetPixel(4, 6), Color::clear()));
    EXPECT_TRUE(Log::Contains("damaged PNG cut"));
    // No size in the header: refused at once, as without the scope.
    auto headless = []() -> std::optional<PictureCache::Bytes> { return PictureCache::Bytes{0x89, 'P', 'N', 'G', 1}; };
    EXPECT_EQ(PictureCache::Get("bad", "bad", headless), nullptr);
}

TEST_F(PictureCacheTest, APictureLeftForItsDrawThatNoOneShowsIsDecodedAheadWhenALookAheadAsks) {
    const Texture picture(8, 8, Color(0, 0, 1, 1));
    int reads = 0;
    {
        PictureCache::DecodeWhenDrawn scope;
        ASSERT_TRUE(PictureCache::Get("pic", "pic", BytesOf(picture, &reads)));
        TexturePtr shown = PictureCache::Get("shown", "shown", BytesOf(picture, &reads));
        PictureCache::DecodeAhead("shown", "shown", BytesOf(picture, &reads));
        EXPECT_FALSE(shown->decoded());  // still on someone's screen: its draw decodes it
    }
    EXPECT_EQ(PictureCache::Stats().aheadStarted, 0);
    PictureCache::DecodeAhead("pic", "pic", BytesOf(picture, &reads));
    EXPECT_EQ(PictureCache::Stats().aheadStarted, 1);
    TexturePtr pic = PictureCache::Get("pic", "pic", BytesOf(picture, &reads));
    ASSERT_TRUE(pic);
    EXPECT_TRUE(pic->decoded());
    EXPECT_EQ(PictureCache::Stats().aheadUsed, 1);
    EXPECT_EQ(PictureCache::BytesHeld(), 8u * 8 * 4 + ImageCodec::EncodePng(picture)->size());  // "shown" undrawn
}

TEST_F(PictureCacheTest, PicturesLeftForTheirDrawStayWithinTheBudgetByTheBytesTheyKeep) {
    const Texture picture(16, 16, Color(1, 0, 1, 1));
    int reads = 0;
    const size_t encoded = ImageCodec::EncodePng(picture)->size();
    PictureCache::SetBudget(encoded * 3);
    PictureCache::DecodeWhenDrawn scope;
    for (int n = 0; n < 10; ++n) ASSERT_TRUE(PictureCache::Get("p" + std::to_string(n), "p", BytesOf(picture, &reads)));
    EXPECT_LE(PictureCache::BytesHeld(), encoded * 3);
    EXPECT_FALSE(PictureCache::Has("p0"));
    EXPECT_TRUE(PictureCache::Has("p9"));
}

// A pixel buffer kept for the next decode is memory no picture shows: it
// waits only in the room the held pictures leave in the budget.
TEST_F(PictureCacheTest, AKeptPixelBufferWaitsOnlyInTheRoomTheHeldPicturesLeave) {
    PictureCache::Clear();
    PixelBuffers::Clear();
    int reads = 0;
    const Texture picture(1024, 512, Color(1, 0, 0, 0.5f));  // 2 MiB as RGBA, nothing trimmed
    constexpr size_t kPixels = size_t{1024} * 512 * 4;
    PictureCache::SetBudget(kPixels * 3);
    // Too big for the pictures' decodes to take.
    PixelBuffers::Give(std::vector<uint8_t>(kPixels * 3 / 2, 1));
    ASSERT_EQ(PixelBuffers::KeptBytes(), kPixels * 3 / 2);
    TexturePtr a = PictureCache::Get("a", "a", BytesOf(picture, &reads));
    EXPECT_EQ(PixelBuffers::KeptBytes(), kPixels * 3 / 2);  // two pictures' room left
    TexturePtr b = PictureCache::Get("b", "b", BytesOf(picture, &reads));
    EXPECT_EQ(PixelBuffers::KeptBytes(), 0u);  // one picture's room left: it went
    EXPECT_EQ(PixelBuffers::Room(), kPixels);
    a.reset();
    b.reset();
    // Past the budget "a" is let go: its buffer may wait only in what is left.
    TexturePtr c = PictureCache::Get("c", "c", BytesOf(picture, &reads));
    TexturePtr d = PictureCache::Get("d", "d", BytesOf(picture, &reads));
    EXPECT_FALSE(PictureCache::Has("a"));
    EXPECT_EQ(PixelBuffers::Room(), 0u);
    PictureCache::Clear();
    EXPECT_EQ(PixelBuffers::Room(), PixelBuffers::kMaxKeptBytes);
    PixelBuffers::Clear();
}

TEST_F(PictureCacheTest, ADecodeAheadKeepsRoomForTheBufferItIsToTake) {
    PictureCache::Clear();
    PixelBuffers::Clear();
    int reads = 0;
    const Texture picture(1024, 512, Color(1, 0, 0, 0.5f));
    constexpr size_t kPixels = size_t{1024} * 512 * 4;
    PictureCache::SetBudget(kPixels * 2);
    TexturePtr shown = PictureCache::Get("shown", "shown", BytesOf(picture, &reads));
    // A kept buffer the next decode fits, and another held for it.
    PixelBuffers::Give(std::vector<uint8_t>(kPixels, 1));
    ASSERT_EQ(PixelBuffers::KeptBytes(), kPixels);
    PictureCache::DecodeAhead("next", "next", BytesOf(picture, &reads));
    EXPECT_GE(PixelBuffers::Room(), kPixels);  // counted once, as the decode's pixels
    // Let go for a decode ahead, a picture's buffer is kept for it too.
    PictureCache::Get("next", "next", BytesOf(picture, &reads)).reset();
    PictureCache::SetBudget(kPixels * 2);
    EXPECT_EQ(PictureCache::BytesHeld(), kPixels * 2);
    PictureCache::DecodeAhead("after", "after", BytesOf(picture, &reads));
    EXPECT_FALSE(PictureCache::Has("next"));
    EXPECT_GE(PixelBuffers::Room(), kPixels);
    while (PictureCache::UnderWay() > 0) std::this_thread::yield();
    EXPECT_EQ(PictureCache::BytesHeld(), kPixels * 2);
    PictureCache::Clear();
    PixelBuffers::Clear();
}

TEST_F(PictureCacheTest, LettingGoOfUnshownScreenPicturesKeepsThoseShownDecodedAheadOrSmall) {
    PictureCache::Clear();
    int reads = 0;
    const Texture screen(1280, 720, Color(0, 1, 0, 1));
    TexturePtr shown = PictureCache::Get("shown", "shown", BytesOf(screen, &reads));
    PictureCache::Get("left", "left", BytesOf(screen, &reads)).reset();
    PictureCache::Get("button", "button", BytesOf(Texture(64, 64, Color(0, 0, 1, 1)), &reads)).reset();
    PictureCache::DecodeAhead("next", "next", BytesOf(screen, &reads));
    PictureCache::LetGoUnshown();
    EXPECT_TRUE(PictureCache::Has("shown"));
    EXPECT_TRUE(PictureCache::Has("next"));
    EXPECT_TRUE(PictureCache::Has("button"));
    EXPECT_FALSE(PictureCache::Has("left"));
    PictureCache::Clear();
}
