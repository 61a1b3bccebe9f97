// The icon is drawn by gfx/display/assets/make_window_icon.sh and turned into a
// byte array at build time (cmake/embed_file.cmake), so the program needs
// no file beside it to show its icon.

#include "gfx/display/window_icon.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/images/decode.h"
#include "startup/log.h"

extern const unsigned char corvus_window_icon_png[];
extern const std::size_t corvus_window_icon_png_size;

namespace gfx {

std::span<const uint8_t> WindowIconPng() { return {corvus_window_icon_png, corvus_window_icon_png_size}; }

bool SetWindowIcon(SDL_Window* window) {
    if (!window) return false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string reason;
    if (!port::images::DecodeWithStb(WindowIconPng(), 4, width, height, pixels, reason)) {
        PortLog("RW: the window icon cannot be decoded: %s", reason.c_str());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        PortLog("RW: the window icon cannot be set: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace gfx
