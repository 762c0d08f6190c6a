// Pixel buffers of pictures let go are handed to the next decode without
// being cleared, and what it decodes is still the picture to the last byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/PixelBuffers.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;

namespace {

class PixelBuffersTest : public ::testing::Test {
protected:
    void SetUp() override { PixelBuffers::Clear(); }
    void TearDown() override { PixelBuffers::Clear(); }
};

constexpr size_t kBig = PixelBuffers::kSmallest * 2;

std::vector<uint8_t> Filled(size_t size, uint8_t value) { return std::vector<uint8_t>(size, value); }

}  // namespace

TEST_F(PixelBuffersTest, ABigBufferGivenBackIsTakenAgainAsItWas) {
    std::vector<uint8_t> given = Filled(kBig, 0xAB);
    const uint8_t* where = given.data();
    PixelBuffers::Give(std::move(given));
    EXPECT_EQ(PixelBuffers::KeptBytes(), kBig);
    std::vector<uint8_t> taken = PixelBuffers::Take(kBig - 100);
    EXPECT_EQ(taken.data(), where);
    EXPECT_EQ(taken.size(), kBig - 100);
    EXPECT_EQ(taken[0], 0xAB);  // not cleared: the decoder writes every byte
    EXPECT_EQ(PixelBuffers::KeptBytes(), 0u);
}

TEST_F(PixelBuffersTest, SmallBuffersMuchBiggerOnesAndThoseOverTheLimitAreNotKeptOrNotTaken) {
    PixelBuffers::Give(Filled(PixelBuffers::kSmallest - 1, 1));
    EXPECT_EQ(PixelBuffers::KeptBytes(), 0u);
    PixelBuffers::Give(Filled(kBig * 2, 2));
    // Half of it would stay unused in the picture that took it.
    std::vector<uint8_t> fresh = PixelBuffers::Take(kBig);
    EXPECT_EQ(fresh[0], 0);
    EXPECT_EQ(PixelBuffers::KeptBytes(), kBig * 2);
    for (size_t n = 0; n < PixelBuffers::kMaxKept + 2; ++n) PixelBuffers::Give(Filled(kBig, 3));
    EXPECT_LE(PixelBuffers::KeptBytes(), PixelBuffers::kMaxKeptBytes);
    EXPECT_LE(PixelBuffers::KeptBytes(), PixelBuffers::kMaxKept * kBig * 2);
}

TEST_F(PixelBuffersTest, DecodesIntoAKeptBufferGiveThePictureAFreshOneGives) {
    // Big enough to take a kept buffer: RGBA with alpha, and opaque RGB.
    const auto picture = gfxtest::Gradient(1024, 512);
    const std::vector<uint8_t> rgba = *ImageCodec::EncodePng(*picture);
    const std::vector<uint8_t> rgb = gfxtest::EncodeRgbPng(*picture);
    for (const auto* bytes : {&rgba, &rgb}) {
        PixelBuffers::Clear();
        const auto fresh = ImageCodec::Decode(*bytes, "fresh", ImageCodec::Layout::Compact);
        ASSERT_TRUE(fresh);
        PixelBuffers::Give(Filled(fresh->rgba.size(), 0x5A));
        const auto reused = ImageCodec::Decode(*bytes, "reused", ImageCodec::Layout::Compact);
        ASSERT_TRUE(reused);
        EXPECT_EQ(PixelBuffers::KeptBytes(), 0u);  // it took the kept one
        EXPECT_TRUE(reused->rgba == fresh->rgba);
    }
}

TEST_F(PixelBuffersTest, ABufferIsKeptOnlyInTheRoomItsOwnerLeavesAndGoesWhenTheRoomShrinks) {
    EXPECT_TRUE(PixelBuffers::SetRoom(kBig - 1).empty());
    PixelBuffers::Give(Filled(kBig, 1));
    EXPECT_EQ(PixelBuffers::KeptBytes(), 0u);
    EXPECT_TRUE(PixelBuffers::SetRoom(kBig * 4).empty());
    EXPECT_EQ(PixelBuffers::Room(), std::min(kBig * 4, PixelBuffers::kMaxKeptBytes));
    PixelBuffers::Give(Filled(kBig, 2));
    EXPECT_EQ(PixelBuffers::Fits(kBig), kBig);
    EXPECT_EQ(PixelBuffers::Fits(kBig / 2), 0u);  // would waste half of it
    const auto freed = PixelBuffers::SetRoom(kBig / 2);
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0][0], 2);
    EXPECT_EQ(PixelBuffers::KeptBytes(), 0u);
    PixelBuffers::Clear();
    EXPECT_EQ(PixelBuffers::Room(), PixelBuffers::kMaxKeptBytes);
}
