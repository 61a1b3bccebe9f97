// Rasters. A raster is the layer's picture: a texture to draw with, a
// camera picture to draw into (a render target), or a z-buffer (nothing of
// its own; the camera's target has the depth). Every raster carries the
// layer's extension (RasterData) with the lockable copy of its pixels in
// the raster's own format, and the renderer's texture or render target.
// The game writes pixels into the copy between lock and unlock; the unlock
// converts them to RGBA, analyses the alpha and uploads.
//
// A sub-raster draws into a rectangle of its parent (the split screen);
// its pixels and GPU objects are the parent's.

#include "gfx/core/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/core/camera.h"
#include "gfx/core/extension.h"
#include "render/gl/texture.h"
#include "render/gl/immediate.h"
#include "render/gl/render_state.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "startup/log.h"

namespace gfx {

namespace {

// Only reported by MaxRasterSize; CreateRaster does not compare sizes against it.
constexpr int kMaxRasterSize = 2048;

// Stays -1 until the first CreateRaster registers the extension, and GetRasterData returns null
// while it is negative.
int g_rasterDataOffset = -1;
// Hooks are swapped as a pair by SetRasterHooks; a raster is destroyed with whichever destroy hook
// is installed at that time, not the one it was created under.
RasterHooks g_hooks = DefaultRasterHooks();
// Stack of pushed rasters, with the current one at the back; DestroyRaster removes every entry of
// a raster it frees.
std::vector<Raster*> g_contexts;

// Registers the raster extension on the first call and caches its offset; CreateRaster calls it
// before making any raster object.
int RasterDataOffset() {
    if (g_rasterDataOffset < 0)
        g_rasterDataOffset =
            RegisterExtension(ObjectKind::Raster, kRasterExtensionSize, kRasterExtensionId, nullptr, nullptr, nullptr);
    return g_rasterDataOffset;
}

// Rows are tightly packed with no padding: a 565 copy 100 wide gets 2 bytes per pixel and a stride
// of 200.
void SetLockFormat(RasterData* data, int format, int width) {
    data->format = format;
    data->bytesPerPixel = BytesPerPixel(format);
    data->stride = width * data->bytesPerPixel;
    data->hasAlpha = FormatHasAlpha(format);
}

// Judged by the root, so a sub-raster of a camera raster counts as a camera raster and is filled
// by drawing rather than through the lockable copy.
bool IsCameraRaster(const Raster* raster) {
    return raster->parent->type == kRasterCamera || raster->parent->type == kRasterCameraTexture;
}

// A flat quad of that colour over a rectangle of a camera raster.
void DrawFill(Raster* raster, const Rect& r, RGBA colour) {
    // Pushing also targets the raster, with the viewport of a sub-raster; without a render target
    // nothing is drawn.
    if (!PushRasterContext(raster)) return;
    render::RenderState& state = render::CurrentRenderState();
    // The whole render state is saved and restored below, so the caller's texture, z-test, vertex
    // alpha and fog settings survive the fill.
    render::RenderState saved = state;
    state.raster = nullptr;
    state.texture = nullptr;
    state.zTest = false;
    state.vertexAlpha = false;
    state.fog = false;
    auto vertex = [&](float x, float y) {
        return render::Im2DVertex{x, y, 0, 1, colour.r, colour.g, colour.b, colour.a, 0, 0};
    };
    float left = float(r.x), top = float(r.y), right = float(r.x + r.w), bottom = float(r.y + r.h);
    const render::Im2DVertex quad[4] = {vertex(left, top), vertex(right, top), vertex(right, bottom),
                                        vertex(left, bottom)};
    // Four corners as a fan make the two triangles of the rectangle.
    render::DrawIm2D(render::kPrimitiveTriangleFan, quad, 4, nullptr, 0);
    state = saved;
    // Popping retargets the raster below on the stack, or the camera's.
    PopRasterContext();
}

}  // namespace

// Null for a null raster, or before any raster has been created.
RasterData* GetRasterData(Raster* raster) {
    if (!raster || g_rasterDataOffset < 0) return nullptr;
    return static_cast<RasterData*>(ExtensionData(raster, g_rasterDataOffset));
}

// CreateSubRaster always points parent at the root, so one step reaches the data; a root raster is
// its own parent.
RasterData* GetParentRasterData(Raster* raster) { return raster ? GetRasterData(raster->parent) : nullptr; }

Raster* CreateRaster(int width, int height, int depth, int flags) {
    RasterDataOffset();
    // A negative width or height gives no raster, only the log line below.
    Raster* raster = width >= 0 && height >= 0 ? NewObject<Raster>(ObjectKind::Raster) : nullptr;
    if (raster) {
        raster->parent = raster;
        raster->width = width;
        raster->height = height;
        int type = flags & 7;
        RasterData* data = GetRasterData(raster);
        // Z-buffer and camera rasters keep the depth they were given; a camera gets a 565 lockable
        // copy, and a z-buffer gets an 8888 copy with format 0.
        if (type == kRasterZBuffer || type == kRasterCamera) {
            raster->depth = depth;
            raster->type = type;
            raster->dontAllocate = flags & kRasterDontAllocate;
            raster->format = type == kRasterCamera ? kFormat565 : 0;
            SetLockFormat(data, type == kRasterCamera ? kFormat565 : kFormat8888, width);
        } else {
            raster->depth = 32;
            // Type 0 becomes a texture, and any texture-like raster reports depth 32 and format
            // 8888 whatever its lockable copy holds.
            raster->type = type ? type : kRasterTexture;
            raster->dontAllocate = flags & kRasterDontAllocate;
            raster->format = kFormat8888;
            int lockFormat = flags & 0xFF00;
            // Flags 0x604 give type 4 with an 888 copy (4 bytes per pixel); flags 0x4 with depth
            // 16 give a 565 copy.
            if (!lockFormat) lockFormat = depth == 32 ? kFormat8888 : kFormat565;
            SetLockFormat(data, lockFormat, width);
        }
        // A create hook may be absent; when it fails, the half-made raster is deleted and null is
        // returned.
        if (g_hooks.create && !g_hooks.create(raster)) {
            DeleteObject(ObjectKind::Raster, raster);
            raster = nullptr;
        }
    }
    if (!raster) PortLog("RW: gfx::CreateRaster(%d, %d, %d, 0x%X) failed", width, height, depth, unsigned(flags));
    return raster;
}

void DestroyRaster(Raster* raster) {
    if (!raster) return;
    std::erase(g_contexts, raster);
    // Only a root owns pixels and GPU objects; a sub-raster's object is deleted with its parent's
    // data untouched.
    if (raster->parent == raster) {
        if (g_hooks.destroy) g_hooks.destroy(raster);
        std::free(GetRasterData(raster)->pixels);
    }
    DeleteObject(ObjectKind::Raster, raster);
}

Raster* CreateSubRaster(Raster* raster, Raster* parent, const Rect* r) {
    if (!raster || !parent || !r) return nullptr;
    // A sub-raster of a sub-raster hangs off the root, with offsets summed: a parent at x 320 and
    // a rectangle at x 10 give offsetX 330.
    Raster* root = parent->parent;
    // The rectangle must lie inside the picture it draws into.
    if (r->x < 0 || r->y < 0 || r->w < 0 || r->h < 0 || r->x + r->w > root->width || r->y + r->h > root->height)
        return nullptr;
    // A raster that was its own root gives up its pixels and GPU objects, since from now on it
    // uses the root's.
    if (raster->parent == raster && raster != root) {
        if (g_hooks.destroy) g_hooks.destroy(raster);
        RasterData* own = GetRasterData(raster);
        std::free(own->pixels);
        own->pixels = nullptr;
    }
    raster->parent = root;
    raster->offsetX = r->x + (parent != root ? parent->offsetX : 0);
    raster->offsetY = r->y + (parent != root ? parent->offsetY : 0);
    raster->width = r->w;
    raster->height = r->h;
    // Type and format follow the root; depth and dontAllocate keep their old values.
    raster->type = root->type;
    raster->format = root->format;
    return raster;
}

// The copy covers the whole root, zero-filled at the first lock; the pointer is at the
// sub-raster's corner, so rows must be stepped by the root's stride: stride 1280, 2 bytes per
// pixel and offset (10,5) give byte 6420.
uint8_t* LockRaster(Raster* raster, int level) {
    if (!raster || level != 0) return nullptr;
    Raster* root = raster->parent;
    RasterData* data = GetRasterData(root);
    if (!data->pixels) {
        // At least one row, so that even an empty raster locks.
        size_t bytes = size_t(std::max(data->stride, 1)) * size_t(std::max(root->height, 1));
        data->pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
        if (!data->pixels) return nullptr;
    }
    // Every lock marks the copy dirty, whether or not anything is written.
    data->dirty = true;
    return data->pixels + size_t(raster->offsetY) * size_t(data->stride) +
           size_t(raster->offsetX) * size_t(data->bytesPerPixel);
}

// Converts and uploads the whole root picture, not only a sub-raster's rectangle; without a
// texture the dirty mark is still cleared.
Raster* UnlockRaster(Raster* raster) {
    if (!raster) return nullptr;
    Raster* root = raster->parent;
    RasterData* data = GetRasterData(root);
    if (!data->dirty || !data->pixels) return raster;
    std::vector<uint8_t> rgba;
    RasterToRGBA(*data, root->width, root->height, rgba);
    // Formats without alpha leave cutout and nearBinaryPercent as they were; the analysis may
    // recolour transparent texels in the uploaded RGBA but not in the lockable copy.
    if (data->hasAlpha) {
        AlphaAnalysis analysis = AnalyseAlpha(rgba.data(), root->width, root->height);
        data->cutout = analysis.cutout;
        data->nearBinaryPercent = analysis.nearBinaryPercent;
    }
    if (data->texture) render::UpdateTexture(data->texture, rgba.data(), render::kTextureRGBA, 0);
    data->dirty = false;
    return raster;
}

int GetRasterWidth(const Raster* raster) { return raster ? raster->width : 0; }
int GetRasterHeight(const Raster* raster) { return raster ? raster->height : 0; }
int GetRasterStride(Raster* raster) { return raster ? GetParentRasterData(raster)->stride : 0; }
int GetRasterFormat(Raster* raster) { return raster ? GetParentRasterData(raster)->format : 0; }
// Reports raster->format, not the lock format: a texture created with flags 0x604 reports 0x504.
int GetRasterFlags(const Raster* raster) {
    return raster ? raster->type | raster->dontAllocate | raster->format : 0;
}
int MaxRasterSize() { return kMaxRasterSize; }

bool FillRaster(Raster* raster, const Rect* rectangle, uint32_t pixel) {
    if (!raster) return false;
    // A null rectangle fills the whole raster; a rectangle fully outside it fills nothing and
    // still returns true.
    Rect r = rectangle ? *rectangle : Rect{0, 0, raster->width, raster->height};
    // Clipped to the raster.
    int left = std::max(r.x, 0), top = std::max(r.y, 0);
    int right = std::min(r.x + r.w, raster->width), bottom = std::min(r.y + r.h, raster->height);
    if (right <= left || bottom <= top) return true;
    RasterData* data = GetParentRasterData(raster);
    if (IsCameraRaster(raster)) {
        // The packed pixel is decoded in the lock format into the quad's colour.
        DrawFill(raster, {left, top, right - left, bottom - top}, UnpackColour(pixel, data->format));
        return true;
    }
    uint8_t* pixels = LockRaster(raster, 0);
    if (!pixels) return false;
    // Writes the first bytesPerPixel bytes of pixel into each texel; x and y are relative to the
    // sub-raster, matching the pointer LockRaster returns.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            std::memcpy(pixels + size_t(y) * size_t(data->stride) + size_t(x) * size_t(data->bytesPerPixel), &pixel,
                        size_t(data->bytesPerPixel));
    UnlockRaster(raster);
    return true;
}

bool PushRasterContext(Raster* raster) {
    // TargetRaster is called here, so a successful push already switches the render target; a
    // failed push leaves the stack as it was.
    if (!raster || !TargetRaster(raster)) {
        PortLog("RW: raster %p cannot be drawn into", static_cast<void*>(raster));
        return false;
    }
    g_contexts.push_back(raster);
    return true;
}

bool PopRasterContext() {
    // Popping an empty stack returns false and leaves the target alone.
    if (g_contexts.empty()) return false;
    g_contexts.pop_back();
    TargetCurrentRaster();
    return true;
}

Raster* CurrentRasterContext() { return g_contexts.empty() ? nullptr : g_contexts.back(); }

// With nothing pushed and no camera raster, the render target is left as it is.
void TargetCurrentRaster() {
    if (!g_contexts.empty()) {
        TargetRaster(g_contexts.back());
    } else if (Camera* camera = GetCurrentCamera()) {
        if (camera->raster) TargetRaster(camera->raster);
    }
}

bool TargetRaster(Raster* raster) {
    RasterData* data = GetParentRasterData(raster);
    if (!data || !data->renderTarget) return false;
    render::SetRenderTarget(data->renderTarget);
    // Only a sub-raster sets a viewport here.
    if (raster->parent != raster) render::SetViewport(raster->offsetX, raster->offsetY, raster->width, raster->height);
    return true;
}

void SetRasterHooks(RasterHooks hooks) { g_hooks = hooks; }

}  // namespace gfx
