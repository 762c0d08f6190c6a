// The bytes held at once while pictures decode ahead, counted at every
// allocation: replacing operator new is why this is a program of its own.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/PictureCache.h"

namespace {

std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};

void* Take(size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    const size_t now = live += malloc_usable_size(p);
    size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return p;
}

void Give(void* p) noexcept {
    if (!p) return;
    live -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Take(n); }
void* operator new[](size_t n) { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }

using namespace engine;

TEST(PictureMemoryTest, APictureLetGoForADecodeAheadIsGivenBackBeforeItsPixelsAreTaken) {
    // Half-clear red without a clear border: its 2 MiB are held as they are.
    constexpr int kWidth = 1024, kHeight = 512;
    constexpr size_t kPixels = size_t{kWidth} * kHeight * 4;
    const auto bytes = ImageCodec::EncodePng(Texture(kWidth, kHeight, Color(1, 0, 0, 0.5f)));
    ASSERT_TRUE(bytes);
    auto read = [&bytes]() -> std::optional<PictureCache::Bytes> { return *bytes; };
    PictureCache::SetBudget(kPixels * 3 / 2);
    ASSERT_TRUE(PictureCache::Get("shown before", "shown before", read));
    ASSERT_EQ(PictureCache::BytesHeld(), kPixels);

    const size_t before = live;
    peak = before;
    PictureCache::DecodeAhead("next", "next", read);
    while (PictureCache::UnderWay() > 0) std::this_thread::yield();

    EXPECT_TRUE(PictureCache::Has("next"));
    EXPECT_FALSE(PictureCache::Has("shown before"));
    EXPECT_EQ(PictureCache::BytesHeld(), kPixels);
    // Both pictures held at once would be kPixels more.
    EXPECT_LT(peak - before, kPixels / 4);
    PictureCache::Clear();
}
