// RwSurface: a framework image over a rendering-layer raster, so the image
// component's copies and display drawing (and the font reader's glyphs) work
// on rasters: the menus' screen, the text renderer's glyph pages. Copies go
// through a temporary image of the image component wrapping the locked
// raster's pixels; unlocking uploads them.

#include <new>

#include "framework/framework_object.h"
#include "gfx/core/raster.h"
#include "platform/images/classes.h"
#include "startup/log.h"
#include "ui/renderer/surface.h"
#include "ui/renderer/surface_formats.h"

namespace ui {

namespace {

// Pairs a surface type with the layer's raster type. Both camera types share one raster type, and
// both plain types use 0. Type 4 has no entry, so MakeSurface refuses it.
struct RasterKind {
    std::uint8_t surfaceType;
    int rasterType;
};
constexpr RasterKind kRasterKinds[] = {
    {kSurfaceCamera, gfx::kRasterCamera}, {kSurfaceCamera2, gfx::kRasterCamera}, {kSurfacePlain, 0},
    {kSurfacePlain2, 0},                  {kSurfaceTexture, gfx::kRasterTexture},
};

// Owns its raster, its optional depth raster and one factory reference, all released in the
// destructor. type_ and format_ are fixed at construction, and SetProperty refuses every key.
class Surface final : public FrameworkObject<IPortImage, kIidRwSurface> {
public:
    Surface(std::uint8_t type, std::uint32_t format, gfx::Raster* raster, gfx::Raster* depth, IPortImageFactory* factory)
        : type_(type), format_(format), raster_(raster), depth_(depth), factory_(factory) {}
    ~Surface() override {
        gfx::DestroyRaster(depth_);
        gfx::DestroyRaster(raster_);
        if (factory_) factory_->Release();
    }

    VeResult GetWidth(std::int32_t* width) override {
        if (!width) return kVeFail;
        *width = gfx::GetRasterWidth(raster_);
        return kVeOk;
    }
    VeResult GetHeight(std::int32_t* height) override {
        if (!height) return kVeFail;
        *height = gfx::GetRasterHeight(raster_);
        return kVeOk;
    }
    VeResult GetFormat(std::uint32_t* format) override {
        if (!format) return kVeFail;
        *format = format_;
        return kVeOk;
    }

    // A mode outside 1 to 3 fails before anything is locked. The mode itself is not passed to the
    // layer. On failure, pixels comes back null. Pitch is -1 when the raster gave no pixels.
    VeResult Lock(std::uint32_t mode, void** pixels, std::int32_t* pitch) override {
        if (mode < 1 || mode > 3) return kVeOutOfRange;
        std::uint8_t* locked = raster_ ? gfx::LockRaster(raster_, 0) : nullptr;
        const int stride = raster_ ? gfx::GetRasterStride(raster_) : 0;
        if (pixels) *pixels = locked;
        if (pitch) *pitch = locked ? stride : -1;
        if (!locked || !pixels || !pitch) {
            if (pixels) *pixels = nullptr;
            return kVeFail;
        }
        return kVeOk;
    }

    // Without a raster, Unlock fails.
    VeResult Unlock() override { return raster_ && gfx::UnlockRaster(raster_) ? kVeOk : kVeFail; }

    // Camera rasters are filled by drawing, so they must become the drawing
    // context; the others are filled through their pixels.
    VeResult Fill(const VeRect* rectangle, std::uint32_t colour) override {
        if (!rectangle || !raster_) return kVeFail;
        // The colour is read as 0xAARRGGBB. For example, 0x80FF0000 gives red 255, green 0, blue
        // 0, alpha 128, which is then packed into the raster's own format.
        const gfx::RGBA rgba = {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour),
                                std::uint8_t(colour >> 24)};
        const std::uint32_t pixel = gfx::PackColour(rgba, gfx::GetRasterFormat(raster_));
        const gfx::Rect area = {rectangle->x, rectangle->y, rectangle->width, rectangle->height};
        // The low three flag bits hold the raster's type.
        const bool drawn = (gfx::GetRasterFlags(raster_) & 7) == gfx::kRasterCamera;
        if (drawn && !gfx::PushRasterContext(raster_)) return kVeFail;
        const bool filled = gfx::FillRaster(raster_, &area, pixel);
        // The context is popped whether or not the fill worked. The fill's result is reported
        // afterwards.
        if (drawn) gfx::PopRasterContext();
        return filled ? kVeOk : kVeFail;
    }

    // Without a raster, the copy does nothing and succeeds. Otherwise the locked pixels are
    // wrapped in a temporary image described by tag, format, size, address and pitch. That image
    // does the copy, so clipping and conversion follow the image component's rules.
    VeResult CopyFrom(const VeRect* destination, IPortImage* source, const VeRect* sourceRectangle) override {
        if (!raster_) return kVeOk;
        void* pixels = nullptr;
        std::int32_t pitch = 0;
        if (VeResult locked = Lock(1, &pixels, &pitch); locked < 0) return locked;
        VeResult result = kVeFail;
        IPortImageParams* params = nullptr;
        if (factory_ && factory_->CreateParams(&params) >= 0) {
            params->SetValue(kImageKeyTag, type_);
            params->SetValue(kImageKeyFormat, std::intptr_t(format_));
            params->SetValue(kImageKeyWidth, gfx::GetRasterWidth(raster_));
            params->SetValue(kImageKeyHeight, gfx::GetRasterHeight(raster_));
            params->SetValue(kImageKeyPixels, reinterpret_cast<std::intptr_t>(pixels));
            params->SetValue(kImageKeyPitch, pitch);
            IPortImage* wrapper = nullptr;
            result = params->CreateImage(&wrapper);
            if (result >= 0) {
                result = wrapper->CopyFrom(destination, source, sourceRectangle);
                wrapper->Release();
            }
            params->Release();
        }
        // Reached on every path after a successful lock, including a missing factory, where the
        // result stays kVeFail.
        Unlock();
        return result;
    }

    VeResult SetProperty(std::uint32_t, std::intptr_t) override { return kVeFail; }

    // Keys 33 and 34 hand out the raw raster pointers that the renderer's camera and texture state
    // read. Key 34 is null for a surface made without a depth raster.
    VeResult GetProperty(std::uint32_t key, std::intptr_t* value) override {
        if (!value) return kVeFail;
        switch (key) {
            case kImageKeyTag: *value = type_; break;
            case kImageKeyWidth: *value = gfx::GetRasterWidth(raster_); break;
            case kImageKeyHeight: *value = gfx::GetRasterHeight(raster_); break;
            case kImageKeyFormat: *value = std::intptr_t(format_); break;
            case kSurfaceRasterProperty: *value = reinterpret_cast<std::intptr_t>(raster_); break;
            case kSurfaceDepthRasterProperty: *value = reinterpret_cast<std::intptr_t>(depth_); break;
            default: return kVeFail;
        }
        return kVeOk;
    }

private:
    std::uint8_t type_;
    std::uint32_t format_;
    gfx::Raster* raster_;
    gfx::Raster* depth_;
    IPortImageFactory* factory_;
};

// The requested format is tried first, with its low byte as the layer's third argument. With
// exactSize, a failure is final. Otherwise each fallback format is tried in list order, with 0 as
// that argument, and the first raster made wins.
gfx::Raster* MakeRaster(const SurfaceRequest& request, int rasterType, int width, int height) {
    gfx::Raster* raster =
        gfx::CreateRaster(width, height, int(request.format & 0xFF), rasterType | RasterFormatOfCode(request.format));
    if (raster || request.exactSize) return raster;
    for (int fallback : FallbackRasterFormats(request.format, request.fallbackOrder)) {
        if ((raster = gfx::CreateRaster(width, height, 0, rasterType | fallback))) return raster;
    }
    return nullptr;
}

}  // namespace

// *out is cleared first, so the caller sees null on every failure.
VeResult MakeSurface(const SurfaceRequest& request, IPortImage** out) {
    *out = nullptr;
    const RasterKind* kind = nullptr;
    for (const RasterKind& candidate : kRasterKinds)
        if (candidate.surfaceType == request.type) kind = &candidate;
    if (!kind) return kVeFail;
    int width = request.width, height = request.height;
    if (request.type == kSurfaceTexture && !request.exactSize)
        width = NearestPowerOfTwo(width), height = NearestPowerOfTwo(height);
    // Sizes the layer cannot hold are refused here rather than asked of the GPU.
    if (width < 0 || height < 0 || width > gfx::MaxRasterSize() || height > gfx::MaxRasterSize()) {
        PortLog("RW: surface of %d x %d refused (sizes 0 to %d)", width, height, gfx::MaxRasterSize());
        return kVeFail;
    }
    gfx::Raster* raster = MakeRaster(request, kind->rasterType, width, height);
    if (!raster) return kVeFail;
    gfx::Raster* depth = nullptr;
    // The depth raster takes the size the layer gave the colour raster. If it cannot be made,
    // depth stays null and the surface is made without one.
    if (request.depthRaster) depth = gfx::CreateRaster(raster->width, raster->height, 0, gfx::kRasterZBuffer);

    IVeUnknown* factory = nullptr;
    // If the factory or the object cannot be made, both rasters are destroyed here, because no
    // surface owns them yet.
    if (VeResult made = CreateImageFactory(nullptr, &factory); made < 0) {
        gfx::DestroyRaster(depth);
        gfx::DestroyRaster(raster);
        return made;
    }
    IVeUnknown* surface = nullptr;
    // The format code is derived from the raster actually made, so a fallback format is reported
    // rather than the one requested.
    const VeResult result = CreateFrameworkObject<Surface>(nullptr, &surface, request.type,
                                                           CodeOfRasterFormat(gfx::GetRasterFormat(raster)), raster,
                                                           depth, static_cast<IPortImageFactory*>(factory));
    if (result < 0) {
        gfx::DestroyRaster(depth);
        gfx::DestroyRaster(raster);
        factory->Release();
        return result;
    }
    *out = static_cast<IPortImage*>(static_cast<Surface*>(surface));
    return kVeOk;
}

}  // namespace ui
