#pragma once
// Off-screen render targets. See render_target.cpp.

#include <cstdint>

#include "render/gl/api.h"

namespace render {

struct Texture;

struct RenderTarget {
    GLuint framebuffer = 0;
    Texture* colour = nullptr;
    GLuint depth = 0;  // depth-stencil texture
    int width = 0;
    int height = 0;
    bool floatColour = false;
    int samples = 0;  // 0: no multisampling
    GLuint msFramebuffer = 0;
    GLuint msColour = 0;
    GLuint msDepth = 0;
    bool msNewer = false;  // the multisampled picture is newer than the texture
};

// Colour 8-bit RGBA (16-bit float when asked) and 24/8 depth-stencil.
// Null for a size below 1.
RenderTarget* MakeRenderTarget(int width, int height, bool floatColour);
// Null: the window. Also sets the viewport to the whole target.
void SetRenderTarget(RenderTarget* target);
RenderTarget* CurrentRenderTarget();
// A framebuffer that is no RenderTarget (the render graph's) becomes the
// current target with its size; SetRenderTarget ends it.
void SetFramebufferTarget(GLuint framebuffer, int width, int height);
// Returns the sample count in use (below 2: none; at most the driver's).
int SetTargetSamples(RenderTarget* target, int samples);
// Copies a newer multisampled picture into the target's textures.
void ResolveTarget(RenderTarget* target);
void DeleteRenderTarget(RenderTarget* target);

void SetWindowSize(int width, int height);
// y counts from the top of the current target.
void SetViewport(int x, int y, int width, int height);
struct Viewport {
    int x, y, width, height;  // OpenGL's: y from the bottom
};
Viewport CurrentViewport();
// Clears colour (when given, r g b a in 0..1) and depth (to 1) inside the
// viewport.
void Clear(const float* colour, bool depth);
// RGBA rows, top first, from the current target; y counts from the top.
void ReadPixels(int x, int y, int width, int height, uint8_t* out);

// A draw or clear into the current target: its multisampled picture, if
// any, is now newer than its texture.
void MarkTargetDrawn();

}  // namespace render
