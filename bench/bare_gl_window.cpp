// The start-up benchmark's baseline (bench_startup runs it): a bare SDL
// window with an OpenGL 3.3 core context, cleared and presented once, then
// closed. Exit code 0 when the frame was presented.

#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_gl_window: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes must be set before the window and context are created: a 3.3 core profile,
    // double-buffered, with a 24-bit depth buffer.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_OPENGL);
    // Without a window no context is tried; either failure ends in the SDL error below.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // Stays 1 unless a frame was cleared and swapped.
    int status = 1;
    if (context) {
        using ClearColour = void (*)(float, float, float, float);
        using Clear = void (*)(unsigned);
        // glClearColor and glClear are looked up through SDL for the current context rather than
        // called directly.
        const auto clearColour = reinterpret_cast<ClearColour>(SDL_GL_GetProcAddress("glClearColor"));
        const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
        if (clearColour && clear) {
            constexpr unsigned kColourBufferBit = 0x4000;
            clearColour(0, 0, 0, 1);
            clear(kColourBufferBit);
            SDL_GL_SwapWindow(window);
            status = 0;
        }
        // The context is deleted before its window is destroyed.
        SDL_GL_DeleteContext(context);
    } else {
        std::fprintf(stderr, "bare_gl_window: %s\n", SDL_GetError());
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
