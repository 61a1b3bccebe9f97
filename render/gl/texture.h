#pragma once
// Textures and off-screen render targets. See gl_texture.cpp and
// render_target.cpp.

#include <cstdint>

#include "render/gl/api.h"

namespace render {

struct RenderTarget;

struct Texture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
    bool mipmapsMade = false;
    // The colour texture of a render target: drawn flipped in v, and its
    // target is resolved before it is sampled.
    bool isRenderTarget = false;
    RenderTarget* owner = nullptr;
    // The sampler state last applied; 0 = unknown.
    int filter = 0;
    int address = 0;
};

// Mipmapped, trilinear, repeating: from RGBA bytes, rows top first.
Texture* MakeTexture(int width, int height, const uint8_t* rgba);
// RGBA, contents undefined until updated.
Texture* MakeEmptyTexture(int width, int height);

// Pixel format codes of UpdateTexture.
enum TextureFormat {
    kTextureRGBA = 0,
    kTextureBGRA = 1,
    kTextureRGB565 = 2,
    kTextureBGRA5551Rev = 3,
    kTextureBGRA4444Rev = 4,
};
// Replaces the whole picture; rowLength is in pixels (0: the width).
void UpdateTexture(Texture* texture, const void* pixels, int format, int rowLength);

// Applies the rendering layer's filter mode (1-6) and address mode (1-4)
// when they differ from the ones last applied. Binds the texture to unit 0.
void ApplySampler(Texture* texture, int filterMode, int addressMode);

void DeleteTexture(Texture* texture);

}  // namespace render
