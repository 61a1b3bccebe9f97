/*
 * Creates, uploads, configures and deletes 2D textures, binding them through the state cache on
 * unit 0. A texture remembers its last filter and address modes and whether mip levels exist.
 * ApplySampler therefore sends parameters only on a change, and UpdateTexture regenerates mips
 * only where they were made. Deletion may be handed to DeferDeletion before the GL name is
 * released.
 */
#include "render/gl/texture.h"

#include "render/gl/draw_recorder.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"

namespace render {

namespace {

struct FilterMapping {
    GLint minify;
    GLint magnify;
    bool mipmapped;
};
// Indexed by the layer's filter mode; 0 and out-of-range values use [2].
constexpr FilterMapping kFilters[] = {
    {GL_LINEAR, GL_LINEAR, false},
    {GL_NEAREST, GL_NEAREST, false},
    {GL_LINEAR, GL_LINEAR, false},
    {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, true},
    {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, true},
    {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, true},
    {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
};

// Mode 1 and any unlisted value give GL_REPEAT.
GLint AddressMode(int mode) {
    switch (mode) {
    case 2: return GL_MIRRORED_REPEAT;
    case 3: return GL_CLAMP_TO_EDGE;
    case 4: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

struct UploadFormat {
    GLenum format;
    GLenum type;
    int bytesPerPixel;
};

UploadFormat FormatFor(int code) {
    switch (code) {
    case kTextureBGRA: return {GL_BGRA, GL_UNSIGNED_BYTE, 4};
    case kTextureRGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    case kTextureBGRA5551Rev: return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    case kTextureBGRA4444Rev: return {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
    default: return {GL_RGBA, GL_UNSIGNED_BYTE, 4};
    }
}

// Non-positive sizes give null without any GL call. An alignment of 1 reads rows packed with no
// padding, and null pixels leave the contents undefined.
Texture* NewTexture(int width, int height, const void* rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture;
    texture->width = width;
    texture->height = height;
    gl.GenTextures(1, &texture->name);
    BindTextureCached(0, texture->name);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

}  // namespace

Texture* MakeTexture(int width, int height, const uint8_t* rgba) {
    Texture* texture = NewTexture(width, height, rgba);
    if (texture) ApplySampler(texture, 6, 1);
    return texture;
}

Texture* MakeEmptyTexture(int width, int height) { return NewTexture(width, height, nullptr); }

void UpdateTexture(Texture* texture, const void* pixels, int format, int rowLength) {
    if (!texture || !pixels) return;
    UploadFormat upload = FormatFor(format);
    BindTextureCached(0, texture->name);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A rowLength wider than the texture uploads a rectangle out of a larger buffer. The setting
    // is reset to 0 afterwards so later uploads read packed rows.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength > 0 ? rowLength : 0);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, texture->height, upload.format, upload.type, pixels);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Mip levels made from the old picture would show it again at a distance.
    if (texture->mipmapsMade && !texture->isRenderTarget) gl.GenerateMipmap(GL_TEXTURE_2D);
}

void ApplySampler(Texture* texture, int filterMode, int addressMode) {
    if (!texture) return;
    BindTextureCached(0, texture->name);
    // The bind comes before the early return, so the texture ends up on unit 0 either way. A fresh
    // texture holds 0 and 0, so a call with those modes stops here without setting anything.
    if (texture->filter == filterMode && texture->address == addressMode) return;
    const FilterMapping& filter = kFilters[filterMode >= 1 && filterMode <= 6 ? filterMode : 2];
    // Mips are generated once, when a mipmapped filter is first chosen; UpdateTexture regenerates
    // them after that. Example: MakeTexture passes 6 and 1, which gives GL_LINEAR_MIPMAP_LINEAR
    // with generated mips and GL_REPEAT.
    if (filter.mipmapped && !texture->mipmapsMade) {
        gl.GenerateMipmap(GL_TEXTURE_2D);
        texture->mipmapsMade = true;
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter.minify);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter.magnify);
    GLint wrap = AddressMode(addressMode);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    texture->filter = filterMode;
    texture->address = addressMode;
}

void DeleteTexture(Texture* texture) {
    if (!texture) return;
    // When DeferDeletion accepts the lambda, nothing is released now; the lambda makes this same
    // call again. Otherwise the cache forgets the name before it is freed, so a reused name gets
    // bound again.
    if (DeferDeletion([texture] { DeleteTexture(texture); })) return;
    ForgetDeletedTexture(texture->name);
    gl.DeleteTextures(1, &texture->name);
    delete texture;
}

}  // namespace render
