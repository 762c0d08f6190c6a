/*
 * Opens a window with an SDL renderer and copies the finished CPU frame into a streaming texture
 * that fills the window. Open begins with Close, so it can be called again on an open window.
 * EndFrame asks frame() first, which draws the quads still kept, and then creates or refreshes the
 * texture and presents it. The flag uploadAll_ is shared with an SDL event watch, which sets it
 * when the texture's contents are lost.
 */
#include "engine/gfx/SdlRenderer.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A lost or reset device leaves the screen texture's contents undefined.
int WatchResets(void* userdata, SDL_Event* e) {
    if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET) *static_cast<bool*>(userdata) = true;
    return 0;
}
}  // namespace

SdlRenderer::~SdlRenderer() { Close(); }

bool SdlRenderer::Open(const std::string& title, int width, int height, bool vsync) {
    Close();
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("SdlRenderer: no video: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("SdlRenderer: cannot open a window: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
    // The software fallback is created without the vsync flag, so the vsync argument has no effect
    // there.
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        Log::Error(std::string("SdlRenderer: no renderer: ") + SDL_GetError());
        // Closing drops the window too, so isOpen() is false after a failed Open.
        Close();
        return false;
    }
    return true;
}

void SdlRenderer::Close() {
    // The watch holds a pointer to uploadAll_, so it must be gone before this object is; SDL finds
    // it by the same function and pointer pair.
    if (watching_) SDL_DelEventWatch(WatchResets, &uploadAll_);
    watching_ = false;
    if (screen_) SDL_DestroyTexture(screen_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    screen_ = nullptr;
    sdl_ = nullptr;
    window_ = nullptr;
    texWidth_ = texHeight_ = 0;
}

void SdlRenderer::EndFrame() {
    const Texture& f = frame();
    if (!sdl_ || f.empty()) return;
    if (!watching_) {
        SDL_AddEventWatch(WatchResets, &uploadAll_);
        watching_ = true;
    }
    if (!screen_ || texWidth_ != f.width() || texHeight_ != f.height()) {
        if (screen_) SDL_DestroyTexture(screen_);
        screen_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, f.width(), f.height());
        if (!screen_) {
            Log::Error(std::string("SdlRenderer: cannot create the screen texture: ") + SDL_GetError());
            return;
        }
        texWidth_ = f.width();
        texHeight_ = f.height();
        // A new texture holds nothing of the frame yet, so the changed rows alone would leave the
        // rest undefined.
        uploadAll_ = true;
    }
    // Only the rows the frame changed go up; all of them after a reset.
    Rasterizer::Rows rows = uploadAll_ ? Rasterizer::Rows{0, f.height()} : changedRows();
    uploadAll_ = false;
    if (!rows.empty()) {
        // Rows count up from the bottom while the pixels are stored top row first, hence the flip:
        // with height 100, rows 10 to 30 become y 70, height 20.
        const SDL_Rect band{0, f.height() - rows.to, f.width(), rows.to - rows.from};
        SDL_UpdateTexture(screen_, &band, f.pixels().data() + static_cast<size_t>(band.y) * f.width() * 4,
                          f.width() * 4);
    }
    SDL_RenderClear(sdl_);
    SDL_RenderCopy(sdl_, screen_, nullptr, nullptr);
    SDL_RenderPresent(sdl_);
}

}  // namespace engine
