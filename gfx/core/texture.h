#pragma once
// Textures and texture dictionaries. See texture.cpp and tex_dictionary.cpp.

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

struct Raster;
struct TexDictionary;

struct Texture {
    Raster* raster = nullptr;
    TexDictionary* dictionary = nullptr;
    char name[32] = "";
    char mask[32] = "";
    // Filter mode in bits 0-7, address modes u and v in bits 8-11 and 12-15.
    uint32_t filterAddressing = 0x1101;
    int refCount = 1;
};

int TextureFilterMode(const Texture* texture);
int TextureAddressU(const Texture* texture);
int TextureAddressV(const Texture* texture);

Texture* CreateTexture(Raster* raster);
Raster* GetTextureRaster(const Texture* texture);
// Lowers the count; at zero the texture leaves its dictionary and is freed
// with its raster.
bool DestroyTexture(Texture* texture);
Texture* AddTextureRef(Texture* texture);
// At most 31 characters are kept.
Texture* SetTextureName(Texture* texture, const char* name);
Texture* SetTextureMaskName(Texture* texture, const char* name);

// Reads a texture through the reading hook; logs the name when it fails.
Texture* ReadTexture(const char* name, const char* maskName);
using TextureReader = Texture* (*)(const char* name, const char* maskName);
void SetTextureReader(TextureReader reader);
TextureReader GetTextureReader();
// The image search path: folders separated by ";".
void SetImagePath(const char* path);
const char* GetImagePath();

// What the built-in reader asks of the image reader: an RGBA picture for a
// name (its extension removed) and mask name, looked up along the path.
struct TextureImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;  // rows top first
};
using TextureImageReader = bool (*)(const char* name, const char* maskName, const char* searchPath,
                                    TextureImage& image);
void SetTextureImageReader(TextureImageReader reader);
// The built-in reading hook: the image reader's picture as a texture raster.
Texture* ReadTextureFromImage(const char* name, const char* maskName);
// A name without its extension (from the last dot, unless a slash or a
// backslash follows that dot).
std::string WithoutExtension(const char* name);
// A texture raster (flags 0x504) holding an RGBA picture, named after the
// arguments; null when the raster cannot be made.
Texture* MakeTextureFromImage(const char* name, const char* maskName, const TextureImage& image);

// Dictionaries: an ordered list of textures; one is current.
struct TexDictionary {
    std::vector<Texture*> textures;
};
TexDictionary* CreateTexDictionary();
// Destroys the textures it holds.
void DestroyTexDictionary(TexDictionary* dictionary);
// Moves the texture from any other dictionary to the end of this one.
Texture* AddTexture(TexDictionary* dictionary, Texture* texture);
// The first texture of that name, compared without regard to case.
Texture* FindNamedTexture(TexDictionary* dictionary, const char* name);
// Calls back for each texture until the callback returns null.
TexDictionary* ForAllTextures(TexDictionary* dictionary, Texture* (*callback)(Texture* texture, void* data),
                              void* data);
TexDictionary* SetCurrentTexDictionary(TexDictionary* dictionary);
TexDictionary* GetCurrentTexDictionary();
// A texture leaving its dictionary (texture.cpp calls it when freeing).
void RemoveTextureFromDictionary(Texture* texture);

}  // namespace gfx
