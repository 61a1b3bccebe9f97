#pragma once
// Rasters: pictures the layer draws from (textures) or into (cameras). See
// raster.cpp.

#include <cstdint>
#include <vector>

#include "gfx/core/types.h"

namespace render {
struct Texture;
struct RenderTarget;
}  // namespace render

namespace gfx {

// Raster types (flags & 7) and formats (flags & 0xFF00).
enum RasterType { kRasterZBuffer = 1, kRasterCamera = 2, kRasterTexture = 4, kRasterCameraTexture = 5 };
constexpr int kRasterDontAllocate = 0x80;
enum RasterFormat {
    kFormat1555 = 0x100,
    kFormat565 = 0x200,
    kFormat4444 = 0x300,
    kFormatLum8 = 0x400,
    kFormat8888 = 0x500,
    kFormat888 = 0x600,
    kFormat16 = 0x700,
    kFormat555 = 0xA00,
};

struct Raster {
    Raster* parent = this;  // itself, or the raster this is a sub-raster of
    int width = 0;
    int height = 0;
    int depth = 0;  // bits per pixel
    int type = 0;
    int dontAllocate = 0;  // kRasterDontAllocate or 0
    int format = 0;
    int offsetX = 0;  // within the parent
    int offsetY = 0;
};

// The layer's own extension of every raster (identifier 0x7F0001).
struct RasterData {
    int format;  // of the lockable copy
    int bytesPerPixel;
    int stride;
    bool dirty;
    bool hasAlpha;
    bool cutout;
    int nearBinaryPercent;
    uint8_t* pixels;  // the lockable copy, made at the first lock
    render::Texture* texture;
    render::RenderTarget* renderTarget;
};
constexpr uint32_t kRasterExtensionId = 0x7F0001;
constexpr int kRasterExtensionSize = 56;
static_assert(sizeof(RasterData) <= kRasterExtensionSize);

// The extension of the raster itself, or of its parent (where the pixels
// and GPU objects of a sub-raster live).
RasterData* GetRasterData(Raster* raster);
RasterData* GetParentRasterData(Raster* raster);

Raster* CreateRaster(int width, int height, int depth, int flags);
void DestroyRaster(Raster* raster);
// A raster drawing into a rectangle of its parent (camera rasters: split
// screens).
Raster* CreateSubRaster(Raster* raster, Raster* parent, const Rect* rectangle);
// Level 0 only; the pixels stay valid until the raster is destroyed.
uint8_t* LockRaster(Raster* raster, int level);
// Uploads a changed picture: converted to RGBA, its alpha analysed.
Raster* UnlockRaster(Raster* raster);
int GetRasterWidth(const Raster* raster);
int GetRasterHeight(const Raster* raster);
int GetRasterStride(Raster* raster);
// The format of the lockable copy.
int GetRasterFormat(Raster* raster);
int GetRasterFlags(const Raster* raster);
// A rectangle (null: all) set to a packed pixel value.
bool FillRaster(Raster* raster, const Rect* rectangle, uint32_t pixel);
int MaxRasterSize();

// Draws into a raster other than the current camera's until popped.
bool PushRasterContext(Raster* raster);
bool PopRasterContext();
// The raster drawn into when it is not the camera's (null: the camera's).
Raster* CurrentRasterContext();
// Makes the pushed raster, or else the current camera's, the render target.
void TargetCurrentRaster();
// Makes a raster the render target, with the viewport of a sub-raster;
// false when it has no render target.
bool TargetRaster(Raster* raster);

// The renderer's objects behind a raster, made when it is created. The
// default makes a render target for camera rasters and an empty texture for
// the others; mesh drawing installs its own.
struct RasterHooks {
    bool (*create)(Raster* raster);
    void (*destroy)(Raster* raster);
};
void SetRasterHooks(RasterHooks hooks);
RasterHooks DefaultRasterHooks();

// Pixel conversion (raster_pixels.cpp).
uint32_t PackColour(RGBA colour, int format);
RGBA UnpackColour(uint32_t pixel, int format);
int BytesPerPixel(int format);
bool FormatHasAlpha(int format);

// The result of the alpha analysis of an RGBA picture.
struct AlphaAnalysis {
    bool cutout = false;
    int nearBinaryPercent = 0;
};
// Counts the picture's alpha and, when some but not all texels are fully
// transparent, gives those the colour of their nearest visible texel (so
// that filtering does not pull dark fringes in).
AlphaAnalysis AnalyseAlpha(uint8_t* rgba, int width, int height);

// The lockable copy of a raster as RGBA rows.
void RasterToRGBA(const RasterData& data, int width, int height, std::vector<uint8_t>& rgba);

}  // namespace gfx
