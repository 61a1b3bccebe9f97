// DrawToDisplay: the menus draw their screen-sized image onto the display
// every frame. One texture serves every such draw and is remade only when
// the image's size changes; the pixels go up in their own format where
// OpenGL takes it (565, 1555, 4444, 8888) and as RGBA otherwise. The quad is
// drawn with the renderer's immediate 2D drawing into the display's raster,
// which becomes the render target for the draw unless a camera is already
// drawing into it.

#include "platform/images/display.h"

#include <algorithm>
#include <vector>

#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "platform/images/formats.h"
#include "platform/images/object.h"
#include "platform/images/side_tables.h"
#include "render/gl/texture.h"
#include "render/gl/immediate.h"
#include "render/gl/render_state.h"

namespace port::images {

namespace {

// Draws a rectangle of an image onto the display's raster. DrawImageToDisplay reads the image's
// size, maps both rectangles through the image's display transform if it has one, clips them,
// finds the target raster in the display's property 33, locks the image and uploads its pixels
// into one shared texture raster. TextureOfSize remakes that raster only when the size changes, so
// it must run before Upload, which writes into its texture. DrawQuad then draws a triangle-strip
// quad with the render state saved and restored around it. The raster and the conversion buffer in
// g_texture persist between calls.
struct DisplayTexture {
    gfx::Raster* raster = nullptr;
    int width = 0, height = 0;
    std::vector<std::uint8_t> scratch;
};
DisplayTexture g_texture;

struct UploadFormat {
    std::uint32_t code;
    int textureFormat;
};
// Formats listed here are uploaded in their own packing; any other format is converted pixel by
// pixel to RGBA.
constexpr UploadFormat kDirectUploads[] = {
    {kImageFormat565, render::kTextureRGB565},
    {kImageFormat1555, render::kTextureBGRA5551Rev},
    {kImageFormat4444, render::kTextureBGRA4444Rev},
    {kImageFormat8888, render::kTextureBGRA},
};

render::Texture* TextureOfSize(int width, int height) {
    if (!g_texture.raster || g_texture.width != width || g_texture.height != height) {
        gfx::DestroyRaster(g_texture.raster);
        // The size is zeroed before the new raster is made, so a failed creation leaves the cache
        // empty and the next call tries again.
        g_texture.width = g_texture.height = 0;
        // The raster is always 32-bit 8888, whatever the source format.
        g_texture.raster = gfx::CreateRaster(width, height, 32, int(gfx::kRasterTexture) | int(gfx::kFormat8888));
        if (!g_texture.raster) return nullptr;
        g_texture.width = width;
        g_texture.height = height;
    }
    return gfx::GetRasterData(g_texture.raster)->texture;
}

bool Upload(const ImageView& view, render::Texture* texture) {
    for (const UploadFormat& direct : kDirectUploads) {
        if (direct.code != view.format) continue;
        // When the pitch is a whole number of pixels, the row length in pixels lets the texture
        // skip row padding; for example, 565 pixels with width 100 and pitch 256 give 128.
        // Otherwise the rows are packed tightly into the scratch buffer and uploaded with row
        // length 0.
        if (view.pitch % view.bytesPerPixel == 0) {
            render::UpdateTexture(texture, view.pixels, direct.textureFormat, view.pitch / view.bytesPerPixel);
            return true;
        }
        const std::size_t rowBytes = std::size_t(view.width) * std::size_t(view.bytesPerPixel);
        g_texture.scratch.resize(rowBytes * std::size_t(view.height));
        for (int y = 0; y < view.height; ++y)
            std::copy_n(view.At(0, y), rowBytes, &g_texture.scratch[std::size_t(y) * rowBytes]);
        render::UpdateTexture(texture, g_texture.scratch.data(), direct.textureFormat, 0);
        return true;
    }
    // Each pixel is loaded by its byte size and unpacked to RGBA; formats without alpha come out
    // with alpha 255.
    g_texture.scratch.resize(std::size_t(view.width) * std::size_t(view.height) * 4);
    std::uint8_t* out = g_texture.scratch.data();
    for (int y = 0; y < view.height; ++y) {
        const std::uint8_t* in = view.At(0, y);
        for (int x = 0; x < view.width; ++x, in += view.bytesPerPixel, out += 4) {
            const gfx::RGBA c = UnpackPixel(LoadPixel(in, view.bytesPerPixel), view.format);
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        }
    }
    render::UpdateTexture(texture, g_texture.scratch.data(), render::kTextureRGBA, 0);
    return true;
}

// Negative origins of the source move the destination and shrink both; the
// source is clipped to the image and the destination shrinks with it.
bool ClipRectangles(VeRect& from, VeRect& to, int width, int height) {
    // Example: from.x -10, width 50, to.x 0 becomes to.x 10, both widths 40 and from.x 0. The
    // destination shrinks by the same number of pixels as the source, not scaled.
    if (from.x < 0) to.x -= from.x, to.width += from.x, from.width += from.x, from.x = 0;
    if (from.y < 0) to.y -= from.y, to.height += from.y, from.height += from.y, from.y = 0;
    // The 64-bit sum keeps x plus width from overflowing. Example: image width 640, from.x 600,
    // width 100 gives 60 over, so both widths become 40.
    if (const std::int64_t over = std::int64_t(from.x) + from.width - width; over > 0)
        from.width -= int(over), to.width -= int(over);
    if (const std::int64_t over = std::int64_t(from.y) + from.height - height; over > 0)
        from.height -= int(over), to.height -= int(over);
    // An empty rectangle after clipping means nothing is drawn; the caller treats that as success.
    return from.width > 0 && from.height > 0 && to.width > 0 && to.height > 0;
}

void DrawQuad(const VeRect& to, const VeRect& from, int width, int height, render::Texture* texture, bool alpha) {
    render::RenderState& state = render::CurrentRenderState();
    // The whole state is copied and written back at the end, so the settings below do not leak
    // into later draws.
    const render::RenderState saved = state;
    state.raster = g_texture.raster;
    state.texture = texture;
    state.rasterHasAlpha = alpha;
    state.rasterCutout = false;
    state.address = 3;  // clamp: no wrapped texels at the edges
    // A one-to-one draw and a scaled draw get different filter values.
    state.filter = to.width == from.width && to.height == from.height ? 1 : 2;
    state.zTest = false;
    state.zWrite = false;
    state.vertexAlpha = alpha;
    state.fog = false;
    // Texture coordinates are fractions of the image's size, taken from the clipped source
    // rectangle.
    const float u0 = float(from.x) / float(width), u1 = float(from.x + from.width) / float(width);
    const float v0 = float(from.y) / float(height), v1 = float(from.y + from.height) / float(height);
    const float left = float(to.x), right = float(to.x + to.width), top = float(to.y), bottom = float(to.y + to.height);
    auto vertex = [](float x, float y, float u, float v) {
        return render::Im2DVertex{x, y, 0, 1, 255, 255, 255, 255, u, v};
    };
    // Top-left, top-right, bottom-left, bottom-right: the strip makes two triangles covering the
    // quad. Every vertex colour component is 255.
    const render::Im2DVertex strip[4] = {vertex(left, top, u0, v0), vertex(right, top, u1, v0),
                                         vertex(left, bottom, u0, v1), vertex(right, bottom, u1, v1)};
    render::DrawIm2D(render::kPrimitiveTriangleStrip, strip, 4, nullptr, 0);
    state = saved;
}

}  // namespace

VeResult DrawImageToDisplay(IPortImage* display, const VeRect* destination, IPortImage* image, const VeRect* source) {
    if (!display || !image) return kVeFail;
    std::int32_t width = 0, height = 0;
    if (image->GetWidth(&width) < 0 || image->GetHeight(&height) < 0) return kVeFail;
    // A null source means the whole image; a null destination means the source rectangle, taken
    // before any transform or clipping.
    VeRect from = source ? *source : VeRect{0, 0, width, height};
    VeRect to = destination ? *destination : from;
    if (const std::optional<DisplayTransform> transform = DisplayTransformOf(image)) {
        from = MapRect(*transform, from);
        to = MapRect(*transform, to);
    }
    if (!ClipRectangles(from, to, width, height)) return kVeOk;

    std::intptr_t rasterValue = 0;
    // Property 33 holds the display raster's pointer as an integer; zero fails.
    if (display->GetProperty(kImageKeyRaster, &rasterValue) < 0 || !rasterValue) return kVeFail;
    auto* target = reinterpret_cast<gfx::Raster*>(rasterValue);

    ImageView view;
    if (!LockView(image, view)) return kVeFail;
    render::Texture* texture = TextureOfSize(view.width, view.height);
    // The alpha flag is read while the view is locked, and the view is unlocked before drawing,
    // since the pixels are already in the texture.
    if (texture) Upload(view, texture);
    const bool alpha = FormatHasAlpha(view.format);
    UnlockView(view);
    if (!texture) return kVeFail;

    const gfx::Camera* camera = gfx::GetCurrentCamera();
    // When the current camera already draws into the target, its context is used as it is;
    // otherwise the target is pushed for this one draw and popped afterwards.
    const bool ownTarget = !camera || camera->raster != target;
    if (ownTarget && !gfx::PushRasterContext(target)) return kVeFail;
    DrawQuad(to, from, width, height, texture, alpha);
    if (ownTarget) gfx::PopRasterContext();
    return kVeOk;
}

}  // namespace port::images
