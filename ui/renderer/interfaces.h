#pragma once
// The renderer component's interfaces in their fixed slot order: the
// renderer (class RwRenderer, interface 26), its surface parameter sets
// (RwSurfaceParams, interface 7) and its drawing surfaces (RwSurface,
// interface 24), which have the image interface's nine slots (IPortImage).

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/immediate.h"
#include "platform/images/interfaces.h"

// Keys of a surface parameter set.
enum VeSurfaceKey : std::uint32_t {
    kSurfaceType = 1,         // 1 or 5 camera raster, 2 or 6 plain raster, 3 texture, 4 (never made)
    kSurfaceWidth = 2,
    kSurfaceHeight = 3,
    kSurfaceFormat = 4,       // a pixel-format code, or 16, 24, 32, or a palette code
    kSurfaceKey5 = 5,         // byte, stored and reported
    kSurfaceKey6 = 6,         // integer; anything but 0 fails validation
    kSurfaceKey7 = 7,         // byte, stored and reported
    kSurfaceKey8 = 8,         // flag, stored and reported
    kSurfaceDepthRaster = 11, // flag: a depth raster too
    kSurfaceKey12 = 12,       // byte, stored and reported
    kSurfaceKey13 = 13,       // flag, stored and reported
    kSurfaceFallbackOrder = 16,  // byte: which list of fallback formats (0, 1, other)
    kSurfaceKey17 = 17,       // flag, stored and reported
    kSurfaceKey18 = 18,       // flag, stored and reported
    kSurfaceExactSize = 19,   // flag: a texture keeps its size (no power of two)
    kSurfaceIgnored = 21,     // accepted and ignored
};

// Surface types.
enum VeSurfaceType : std::uint8_t {
    kSurfaceCamera = 1,
    kSurfacePlain = 2,
    kSurfaceTexture = 3,
    kSurfaceNeverMade = 4,
    kSurfaceCamera2 = 5,
    kSurfacePlain2 = 6,
};

// Surface properties beyond the image keys 1 to 4 (type, width, height,
// format code): the rendering rasters.
inline constexpr std::uint32_t kSurfaceRasterProperty = 33;
inline constexpr std::uint32_t kSurfaceDepthRasterProperty = 34;

struct IVeRwSurfaceParams : IVeUnknown {
    virtual VeResult Validate() = 0;
    virtual VeResult CreateSurface(IPortImage** out) = 0;
    virtual VeResult SetValue(std::uint32_t key, std::intptr_t value) = 0;
    // Writes the value only when it is set (see the key table); 0 either way.
    virtual VeResult GetValue(std::uint32_t key, std::intptr_t* value) = 0;
    virtual VeResult Reset() = 0;
    virtual VeResult Slot6() = 0;  // returns 0
};

// Render states of the renderer component, and the layer states they set.
enum VeRendererState : std::uint32_t {
    kRendererTexture = 1,       // a RwSurface, or none
    kRendererZTest = 7,         // the layer's state 4
    kRendererZWrite = 14,       // the layer's state 6
    kRendererTextureFilter = 17,  // the layer's state 7, values 1 to 6
};

// Primitive types of Draw and DrawIndexed.
enum VeRendererPrimitive : std::int32_t {
    kRendererTriangleList = 4,
    kRendererTriangleStrip = 5,
    kRendererTriangleFan = 6,
};

struct IVeRwRenderer : IVeUnknown {
    // A frame and a camera on it; with a surface, SetRaster follows.
    virtual VeResult CreateCamera(IPortImage* surface) = 0;
    virtual VeResult Slot5() = 0;  // returns 0
    virtual VeResult CreateRasterParams(IVeRwSurfaceParams** out) = 0;
    // Keeps the surface (with a reference) and makes its rasters the camera's.
    virtual VeResult SetRaster(IPortImage* surface) = 0;
    // The kept surface, no reference added.
    virtual VeResult GetRaster(IPortImage** surface) = 0;
    virtual VeResult BeginUpdate() = 0;
    virtual VeResult EndUpdate() = 0;
    virtual VeResult SetRenderState(std::uint32_t state, std::intptr_t value) = 0;
    virtual VeResult GetRenderState(std::uint32_t state, std::intptr_t* value) = 0;
    virtual VeResult DrawIndexed(std::int32_t primitive, const gfx::Im2DVertex* vertices, std::int32_t vertexCount,
                                 const std::uint16_t* indices, std::int32_t indexCount) = 0;
    virtual VeResult Draw(std::int32_t primitive, const gfx::Im2DVertex* vertices, std::int32_t vertexCount) = 0;
};
