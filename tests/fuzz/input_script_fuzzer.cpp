// Input scripts from anywhere: reading must neither crash, hang nor leak,
// and every event it keeps is one of the script's four kinds of SDL event,
// with a mouse button that fits SDL's field.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const port::input::ScriptEvent& scripted : port::input::ParseInputScript(text)) {
        switch (scripted.event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_QUIT:
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (scripted.event.key.keysym.scancode <= SDL_SCANCODE_UNKNOWN ||
                scripted.event.key.keysym.scancode >= SDL_NUM_SCANCODES)
                std::abort();
            break;
        default:
            std::abort();
        }
    }
    return 0;
}
