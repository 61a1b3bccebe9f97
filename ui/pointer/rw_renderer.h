#pragma once
// The renderer component's interface (class RwRenderer, interface 26) in
// its fixed slot order, as its 2D users call it. Drawing surfaces are
// image-shaped objects (the image slots of IPortImage); vertices are the
// rendering layer's 2D vertices.

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/immediate.h"
#include "platform/images/interfaces.h"

// SetRenderState / GetRenderState states.
enum VeRwRenderState : std::uint32_t {
    kRwStateTexture = 1,        // the value is a drawing surface, or null
    kRwStateVertexAlpha = 7,    // the layer's state 4
    kRwStateZWrite = 14,        // the layer's state 6
    kRwStateAddressing = 17,    // the layer's state 7
};

// Draw and DrawIndexed primitive types.
enum VeRwPrimitive : std::uint32_t { kRwTriangleList = 4, kRwTriangleStrip = 5, kRwTriangleFan = 6 };

struct IVeRwRenderer : IVeUnknown {
    virtual VeResult CreateCamera(IPortImage* surface) = 0;
    virtual VeResult Unused10() = 0;
    virtual VeResult CreateRasterParams(IVeUnknown** out) = 0;
    virtual VeResult SetRaster(IPortImage* surface) = 0;
    virtual IPortImage* GetRaster() = 0;
    virtual VeResult BeginUpdate() = 0;
    virtual VeResult EndUpdate() = 0;
    virtual VeResult SetRenderState(std::uint32_t state, std::intptr_t value) = 0;
    virtual VeResult GetRenderState(std::uint32_t state, std::intptr_t* value) = 0;
    virtual VeResult DrawIndexed(std::uint32_t primitive, const gfx::Im2DVertex* vertices, std::int32_t count,
                                 const std::uint16_t* indices, std::int32_t indexCount) = 0;
    virtual VeResult Draw(std::uint32_t primitive, const gfx::Im2DVertex* vertices, std::int32_t count) = 0;
};
