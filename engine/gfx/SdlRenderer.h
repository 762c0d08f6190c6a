#pragma once
// Renderer that shows frames in an SDL2 window; draws on the CPU and
// uploads the rows each finished frame changed to one streaming texture.
#include <memory>
#include <string>

#include "engine/gfx/SoftwareRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public SoftwareRenderer {
public:
    SdlRenderer() = default;
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Opens the window (accelerated when available, software otherwise).
    // False with a logged error when no display can be opened.
    bool Open(const std::string& title, int width, int height, bool vsync = true);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void EndFrame() override;

    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    int texWidth_ = 0, texHeight_ = 0;
    bool uploadAll_ = true;  // the screen texture's contents are not the frame's
    bool watching_ = false;
};

}  // namespace engine
