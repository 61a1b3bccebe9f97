// Textures: a raster with a name, its sampling modes and a reference count.
// Textures are read by name through a hook; the built-in hook turns the
// image reader's RGBA picture into a texture raster, with the alpha
// analysis of the raster upload.

#include "gfx/core/texture.h"

#include <cstring>
#include <string>

#include "gfx/core/extension.h"
#include "gfx/core/raster.h"
#include "gfx/core/texture_scaling.h"
#include "render/gl/texture.h"
#include "startup/log.h"

namespace gfx {

namespace {

// The built-in reader is the default hook, but it returns null until an image reader is set, so
// every ReadTexture fails and logs until then.
TextureReader g_reader = &ReadTextureFromImage;
TextureImageReader g_imageReader = nullptr;
std::string g_imagePath;

// Keeps at most 31 characters and always ends the field; a null name gives an empty one.
void CopyName(char (&field)[32], const char* name) {
    std::strncpy(field, name ? name : "", sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

}  // namespace

// The default 0x1101 reads as filter 1, address u 1 and address v 1; a null texture gives 0 for
// all three.
int TextureFilterMode(const Texture* texture) { return texture ? int(texture->filterAddressing & 0xFF) : 0; }
int TextureAddressU(const Texture* texture) { return texture ? int((texture->filterAddressing >> 8) & 0xF) : 0; }
int TextureAddressV(const Texture* texture) { return texture ? int((texture->filterAddressing >> 12) & 0xF) : 0; }

Texture* CreateTexture(Raster* raster) {
    Texture* texture = NewObject<Texture>(ObjectKind::Texture);
    if (texture) texture->raster = raster;
    return texture;
}

Raster* GetTextureRaster(const Texture* texture) { return texture ? texture->raster : nullptr; }

bool DestroyTexture(Texture* texture) {
    if (!texture) return false;
    // Only the last reference frees anything: the texture owns its raster, which is destroyed with
    // it.
    if (--texture->refCount > 0) return true;
    RemoveTextureFromDictionary(texture);
    DestroyRaster(texture->raster);
    DeleteObject(ObjectKind::Texture, texture);
    return true;
}

Texture* AddTextureRef(Texture* texture) {
    if (texture) ++texture->refCount;
    return texture;
}

Texture* SetTextureName(Texture* texture, const char* name) {
    if (texture) CopyName(texture->name, name);
    return texture;
}

Texture* SetTextureMaskName(Texture* texture, const char* name) {
    if (texture) CopyName(texture->mask, name);
    return texture;
}

Texture* ReadTexture(const char* name, const char* maskName) {
    Texture* texture = g_reader ? g_reader(name, maskName) : nullptr;
    if (!texture) PortLog("RW: texture %s not read", name ? name : "");
    return texture;
}

void SetTextureReader(TextureReader reader) { g_reader = reader; }
TextureReader GetTextureReader() { return g_reader; }
void SetImagePath(const char* path) { g_imagePath = path ? path : ""; }
// The pointer stays valid until the next SetImagePath.
const char* GetImagePath() { return g_imagePath.c_str(); }
void SetTextureImageReader(TextureImageReader reader) { g_imageReader = reader; }

std::string WithoutExtension(const char* name) {
    std::string text = name ? name : "";
    size_t dot = text.rfind('.');
    // A dot followed by a slash belongs to a folder name: "maps.v1/rock" is kept whole, "rock.png"
    // becomes "rock", and ".png" becomes empty.
    if (dot == std::string::npos || text.find_first_of("\\/", dot) != std::string::npos) return text;
    return text.substr(0, dot);
}

Texture* MakeTextureFromImage(const char* name, const char* maskName, const TextureImage& image) {
    size_t bytes = size_t(image.width) * size_t(image.height) * 4;
    // Fewer than width * height * 4 bytes of pixels, or an empty size, gives null before any
    // raster is made.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < bytes) return nullptr;
    Raster* raster = CreateRaster(image.width, image.height, 32, int(kRasterTexture) | int(kFormat8888));
    if (!raster) return nullptr;
    uint8_t* pixels = LockRaster(raster, 0);
    if (!pixels) {
        DestroyRaster(raster);
        return nullptr;
    }
    // The lock copy is a r g b words; the upload analyses the alpha.
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i) {
        const uint8_t* in = &image.rgba[i * 4];
        // Without alpha in the image every pixel is made opaque.
        uint32_t pixel = PackColour({in[0], in[1], in[2], image.hasAlpha ? in[3] : uint8_t(255)}, kFormat8888);
        std::memcpy(pixels + i * 4, &pixel, 4);
    }
    RasterData* data = GetRasterData(raster);
    // hasAlpha is set before the unlock and the format only after it, so the unlock sees an 8888
    // raster either way and an alpha-less picture is marked 888 afterwards.
    data->hasAlpha = image.hasAlpha;
    UnlockRaster(raster);
    data->format = image.hasAlpha ? kFormat8888 : kFormat888;
    Texture* texture = CreateTexture(raster);
    SetTextureName(texture, name);
    SetTextureMaskName(texture, maskName);
    return texture;
}

Texture* ReadTextureFromImage(const char* name, const char* maskName) {
    if (!g_imageReader || !name) return nullptr;
    // Extensions are stripped for the lookup only; the texture keeps the names as given, and a
    // null mask name looks up as empty.
    std::string base = WithoutExtension(name);
    std::string mask = WithoutExtension(maskName);
    TextureImage image;
    if (!g_imageReader(base.c_str(), mask.c_str(), g_imagePath.c_str(), image)) return nullptr;
    // The picture is halved as many times as TextureHalvingsFor gives for its size before it
    // becomes a raster.
    HalveTextureImage(image, TextureHalvingsFor(image.width, image.height));
    return MakeTextureFromImage(name, maskName, image);
}

}  // namespace gfx
