// The renderer component (class RwRenderer, "Vesta.RwRenderer.1.0"): how the
// framework's 2D users reach the rendering layer. The menus make their
// screen surface through it, the text renderer its glyph-page textures, and
// both draw immediate 2D triangles through it.
//
//   - RwRenderer (this file): a camera on a frame of its own, drawing into
//     the kept surface's rasters; camera updates, a few render states
//     (texture, depth test and write, texture filter) and 2D drawing of the
//     layer's 32-byte vertices;
//   - RwSurfaceParams (surface_params.cpp): the keys a surface is made from,
//     with validation and defaults;
//   - RwSurface (surface.cpp): a framework image over a raster (and an
//     optional depth raster), with the image interface's nine slots, so the
//     image component copies into it and draws it as a display;
//   - surface_formats.cpp: pixel-format codes and raster formats both ways,
//     the fallback formats, power-of-two texture sizes.
//
// Everything runs on the main thread, like the rendering layer. The
// renderer owns its camera and frame; a surface owns its rasters.

#include <new>
#include <vector>

#include "framework/framework_object.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "startup/log.h"
#include "ui/renderer/classes.h"
#include "ui/renderer/surface.h"

namespace ui {

namespace {

// The component's render states and the layer's they stand for.
struct StateMapping {
    std::uint32_t component;
    int layer;
};
constexpr StateMapping kStates[] = {
    {kRendererZTest, gfx::kStateZTestEnable},
    {kRendererZWrite, gfx::kStateZWriteEnable},
    {kRendererTextureFilter, gfx::kStateTextureFilter},
};
const StateMapping* StateOf(std::uint32_t state) {
    for (const StateMapping& mapping : kStates)
        if (mapping.component == state) return &mapping;
    return nullptr;
}
bool IsFilterMode(std::uintptr_t value) { return value >= gfx::kFilterNearest && value <= gfx::kFilterLinearMipLinear; }

// Triangle list, strip and fan; anything else is the layer's primitive 0.
int LayerPrimitive(std::int32_t primitive) {
    switch (primitive) {
        case kRendererTriangleList: return 3;
        case kRendererTriangleStrip: return 4;
        case kRendererTriangleFan: return 5;
        default: return 0;
    }
}

gfx::Raster* RasterOf(IPortImage* surface, std::uint32_t property) {
    std::intptr_t value = 0;
    if (!surface || surface->GetProperty(property, &value) < 0) return nullptr;
    return reinterpret_cast<gfx::Raster*>(value);
}

class RwRenderer final : public FrameworkObject<IVeRwRenderer, kIidRwRenderer> {
public:
    ~RwRenderer() override {
        DestroyCamera();
        if (surface_) surface_->Release();
    }

    VeResult CreateCamera(IPortImage* surface) override {
        DestroyCamera();
        frame_ = gfx::CreateFrame();
        camera_ = frame_ ? gfx::CreateCamera() : nullptr;
        if (!camera_) {
            DestroyCamera();
            return kVeFail;
        }
        gfx::SetFrame(&camera_->object, frame_);
        return surface ? SetRaster(surface) : kVeOk;
    }

    VeResult Slot5() override { return kVeOk; }

    VeResult CreateRasterParams(IVeRwSurfaceParams** out) override {
        if (!out) return kVeFail;
        return MakeSurfaceParams(out);
    }

    VeResult SetRaster(IPortImage* surface) override {
        if (surface) surface->AddRef();
        if (surface_) surface_->Release();
        surface_ = surface;
        if (camera_) {
            gfx::SetCameraRaster(camera_, RasterOf(surface, kSurfaceRasterProperty));
            gfx::SetCameraZRaster(camera_, RasterOf(surface, kSurfaceDepthRasterProperty));
        }
        return kVeOk;
    }

    VeResult GetRaster(IPortImage** surface) override {
        if (!surface) return kVeFail;
        *surface = surface_;
        return kVeOk;
    }

    VeResult BeginUpdate() override {
        if (gfx::GetCurrentCamera()) return kVeOk;  // draws go into the update in progress
        if (!camera_ || !gfx::BeginCameraUpdate(camera_)) return kVeFail;
        beganUpdate_ = true;
        return kVeOk;
    }

    VeResult EndUpdate() override {
        if (beganUpdate_) gfx::EndCameraUpdate(camera_);
        beganUpdate_ = false;
        return kVeOk;
    }

    VeResult SetRenderState(std::uint32_t state, std::intptr_t value) override {
        if (state == kRendererTexture) {
            if (!value) return gfx::SetRenderState(gfx::kStateTextureRaster, nullptr) ? kVeOk : kVeFail;
            gfx::Raster* raster = RasterOf(reinterpret_cast<IPortImage*>(value), kSurfaceRasterProperty);
            if (!raster || !gfx::SetRenderState(gfx::kStateTextureRaster, static_cast<const void*>(raster))) return kVeFail;
            return kVeOk;
        }
        const StateMapping* mapping = StateOf(state);
        if (!mapping) return kVeFail;
        if (state == kRendererTextureFilter && !IsFilterMode(std::uintptr_t(value))) return kVeOk;
        return gfx::SetRenderState(mapping->layer, std::uint32_t(value)) ? kVeOk : kVeFail;
    }

    VeResult GetRenderState(std::uint32_t state, std::intptr_t* value) override {
        const StateMapping* mapping = StateOf(state);
        if (!mapping || !value) return kVeFail;
        std::uintptr_t current = 0;
        if (!gfx::GetRenderState(mapping->layer, &current)) return kVeFail;
        if (state != kRendererTextureFilter || IsFilterMode(current)) *value = std::intptr_t(current);
        return kVeOk;
    }

    VeResult DrawIndexed(std::int32_t primitive, const gfx::Im2DVertex* vertices, std::int32_t vertexCount,
                         const std::uint16_t* indices, std::int32_t indexCount) override {
        if (VeResult copied = Copy(vertices, vertexCount); copied < 0) return copied;
        return gfx::Im2DRenderIndexedPrimitive(LayerPrimitive(primitive), scratch_.data(), vertexCount, indices,
                                               indexCount)
                   ? kVeOk
                   : kVeFail;
    }

    VeResult Draw(std::int32_t primitive, const gfx::Im2DVertex* vertices, std::int32_t vertexCount) override {
        if (VeResult copied = Copy(vertices, vertexCount); copied < 0) return copied;
        return gfx::Im2DRenderPrimitive(LayerPrimitive(primitive), scratch_.data(), vertexCount) ? kVeOk : kVeFail;
    }

private:
    void DestroyCamera() {
        if (camera_) gfx::DestroyCamera(camera_);
        if (frame_) gfx::DestroyFrame(frame_);
        camera_ = nullptr;
        frame_ = nullptr;
        beganUpdate_ = false;
    }

    // The layer reads the pad word; callers leave it as it happens to be.
    VeResult Copy(const gfx::Im2DVertex* vertices, std::int32_t count) {
        if (!vertices || count < 1) return kVeFail;
        if (scratch_.size() < std::size_t(count)) {
            try {
                scratch_.resize(std::size_t(count));
            } catch (const std::bad_alloc&) {
                return kVeOutOfMemory;
            }
        }
        for (std::int32_t i = 0; i < count; ++i) {
            scratch_[std::size_t(i)] = vertices[i];
            scratch_[std::size_t(i)].pad = 0;
        }
        return kVeOk;
    }

    gfx::Frame* frame_ = nullptr;
    gfx::Camera* camera_ = nullptr;
    IPortImage* surface_ = nullptr;
    bool beganUpdate_ = false;
    std::vector<gfx::Im2DVertex> scratch_;
};

}  // namespace

}  // namespace ui

VeResult CreateRwRenderer(IVeUnknown* outer, IVeUnknown** out) {
    const VeResult result = CreateFrameworkObject<ui::RwRenderer>(outer, out);
    if (result >= 0) PortLog("VeRwRenderer_Create: %p", static_cast<void*>(*out));
    return result;
}
