#include "engine/gfx/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;

// The window shows the frame after each frame, though only the rows a frame
// changed go up.
TEST(SdlRenderer, TheWindowShowsEachFrameWithOnlyItsChangedRowsUploaded) {
    SdlRenderer r;
    if (!r.Open("frames", 32, 16, false)) GTEST_SKIP() << "no display here";
    SDL_Renderer* sdl = SDL_GetRenderer(r.window());
    ASSERT_NE(sdl, nullptr);
    const Color steps[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    for (size_t k = 0; k < std::size(steps); ++k) {
        r.BeginFrame(32, 16, Color(0.2f, 0.2f, 0.2f, 1));
        r.FillRect({0, 0, 32, 16}, Color(0.5f, 0.5f, 0.5f, 1));
        r.FillRect({4, 3, 10, 4}, steps[k]);  // a few rows near the bottom change
        r.FillRect({0, 12, 32, 2}, Color(1, 1, 1, 1));
        r.EndFrame();
        if (k > 0) {
            EXPECT_LE(r.changedRows().to - r.changedRows().from, k == 2 ? 0 : 4);
        }
        std::vector<uint8_t> shown(32 * 16 * 4);
        ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 32 * 4), 0)
            << SDL_GetError();
        ASSERT_EQ(shown, r.frame().pixels()) << "frame " << k;
    }
}
