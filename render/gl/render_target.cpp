// Off-screen render targets: a framebuffer with a colour texture and a
// depth-stencil texture, and optionally a multisampled framebuffer drawn
// into instead and resolved into the textures when they are read. The
// window (framebuffer 0) is the target when none is set. Viewports are
// given with y from the top, as the rendering layer counts, and kept in
// OpenGL's terms here.

#include "render/gl/render_target.h"

#include <algorithm>
#include <vector>

#include "render/gl/draw_recorder.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/texture.h"
#include "startup/log.h"

namespace render {

namespace {

// Tracks which framebuffer draws go to (a RenderTarget, a foreign framebuffer set by
// SetFramebufferTarget, or the window) and the height used to flip y. A multisampled target is
// drawn through its multisampled framebuffer; SetRenderTarget, Clear and MarkTargetDrawn flag that
// picture as newer, and ResolveTarget blits it into the textures before they are read, as
// ReadPixels and SetTargetSamples do. Framebuffer bindings go through the cache, and code that
// binds the read and draw points directly restores them afterwards.
RenderTarget* g_current = nullptr;
int g_windowWidth = 0;
int g_windowHeight = 0;
// Kept in OpenGL's terms, y from the bottom, as Clear's scissor needs it.
Viewport g_viewport = {0, 0, 0, 0};
// A framebuffer bound by SetFramebufferTarget; 0 when a RenderTarget or the
// window is current.
GLuint g_foreignFramebuffer = 0;
// Needed to flip y while a foreign framebuffer is current.
int g_foreignHeight = 0;

// With no RenderTarget this is the foreign framebuffer, which is 0 (the window) unless one is set.
GLuint DrawFramebufferOf(const RenderTarget* target) {
    if (!target) return g_foreignFramebuffer;
    return target->msFramebuffer ? target->msFramebuffer : target->framebuffer;
}

int CurrentHeight() { return g_current ? g_current->height : g_foreignFramebuffer ? g_foreignHeight : g_windowHeight; }

// Zeroes every name and the sample count, so a second call, or a call on a target never
// multisampled, does nothing.
void DropMultisampling(RenderTarget* target) {
    if (target->msFramebuffer) {
        ForgetDeletedFramebuffer(target->msFramebuffer);
        gl.DeleteFramebuffers(1, &target->msFramebuffer);
    }
    if (target->msColour) gl.DeleteRenderbuffers(1, &target->msColour);
    if (target->msDepth) gl.DeleteRenderbuffers(1, &target->msDepth);
    target->msFramebuffer = target->msColour = target->msDepth = 0;
    target->samples = 0;
    target->msNewer = false;
}

// Leaves the multisampled framebuffer bound; callers rebind the current one. On an incomplete
// framebuffer everything is dropped and samples stays 0. The clear gives a defined first resolve,
// and depth writes go on because the depth mask applies to glClear.
void MakeMultisampling(RenderTarget* target, int samples) {
    gl.GenFramebuffers(1, &target->msFramebuffer);
    gl.GenRenderbuffers(1, &target->msColour);
    gl.GenRenderbuffers(1, &target->msDepth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, target->msColour);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, target->floatColour ? GL_RGBA16F : GL_RGBA8,
                                      target->width, target->height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, target->msDepth);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, target->width, target->height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    BindFramebufferCached(target->msFramebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->msColour);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->msDepth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        PortLog("render: %dx multisampled target %dx%d is incomplete", samples, target->width, target->height);
        DropMultisampling(target);
        return;
    }
    target->samples = samples;
    gl.ClearColor(0, 0, 0, 1);
    gl.ClearDepth(1);
    SetDepthWriteCached(true);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace

// Binds the new textures and framebuffer along the way, then rebinds the current draw framebuffer.
// An incomplete framebuffer is only logged; the target is still returned.
RenderTarget* MakeRenderTarget(int width, int height, bool floatColour) {
    if (width < 1 || height < 1) return nullptr;
    auto* target = new RenderTarget;
    target->width = width;
    target->height = height;
    target->floatColour = floatColour;

    auto* colour = new Texture;
    colour->width = width;
    colour->height = height;
    colour->isRenderTarget = true;
    colour->owner = target;
    // A single level: mipmapped filters find it complete and nothing is made.
    colour->mipmapsMade = true;
    gl.GenTextures(1, &colour->name);
    BindTextureCached(0, colour->name);
    gl.TexImage2D(GL_TEXTURE_2D, 0, floatColour ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                  floatColour ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Filter 2 and address 3, clamp in the render state's numbering.
    ApplySampler(colour, 2, 3);
    target->colour = colour;

    gl.GenTextures(1, &target->depth);
    BindTextureCached(0, target->depth);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                  nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The depth texture is sampled point for point and clamped at its edges.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    gl.GenFramebuffers(1, &target->framebuffer);
    BindFramebufferCached(target->framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->name, 0);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, target->depth, 0);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        PortLog("render: render target %dx%d is incomplete", width, height);
    BindFramebufferCached(DrawFramebufferOf(g_current));
    return target;
}

void SetRenderTarget(RenderTarget* target) {
    g_current = target;
    g_foreignFramebuffer = 0;
    // Entering a multisampled target counts as drawing it, so the next read resolves.
    if (target && target->msFramebuffer) target->msNewer = true;
    BindFramebufferCached(DrawFramebufferOf(target));
    // The viewport resets to the whole target, or to the window size set by SetWindowSize.
    g_viewport = {0, 0, target ? target->width : g_windowWidth, target ? target->height : g_windowHeight};
    SetViewportCached(g_viewport.x, g_viewport.y, g_viewport.width, g_viewport.height);
}

RenderTarget* CurrentRenderTarget() { return g_current; }

void SetFramebufferTarget(GLuint framebuffer, int width, int height) {
    // g_current goes null so DrawFramebufferOf and CurrentHeight use the foreign framebuffer and
    // its height.
    g_current = nullptr;
    g_foreignFramebuffer = framebuffer;
    g_foreignHeight = height;
    BindFramebufferCached(framebuffer);
    g_viewport = {0, 0, width, height};
    SetViewportCached(0, 0, width, height);
}

int SetTargetSamples(RenderTarget* target, int samples) {
    if (!target) return 0;
    GLint maximum = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &maximum);
    // Asking 8 with a driver maximum of 4 gives 4; asking 1 gives 0, no multisampling. An
    // unchanged count changes nothing.
    int wanted = std::min(samples, int(maximum));
    if (wanted < 2) wanted = 0;
    if (wanted == target->samples) return wanted;
    // Resolve before dropping, so what was drawn into the multisampled picture reaches the
    // textures.
    ResolveTarget(target);
    DropMultisampling(target);
    if (wanted > 0) MakeMultisampling(target, wanted);
    BindFramebufferCached(DrawFramebufferOf(g_current));
    // May be 0 when the multisampled framebuffer was incomplete.
    return target->samples;
}

void ResolveTarget(RenderTarget* target) {
    if (!target || !target->msFramebuffer || !target->msNewer) return;
    // Binds the read and draw points directly, past the cache, hence the restore; depth blits
    // require GL_NEAREST.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, target->msFramebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
    gl.BlitFramebuffer(0, 0, target->width, target->height, 0, 0, target->width, target->height,
                       GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    target->msNewer = false;
    RestoreFramebufferBinding();
}

void DeleteRenderTarget(RenderTarget* target) {
    if (!target) return;
    // A deferred call repeats this later. A current target is left for the window first.
    if (DeferDeletion([target] { DeleteRenderTarget(target); })) return;
    if (g_current == target) SetRenderTarget(nullptr);
    DropMultisampling(target);
    ForgetDeletedFramebuffer(target->framebuffer);
    gl.DeleteFramebuffers(1, &target->framebuffer);
    ForgetDeletedTexture(target->depth);
    gl.DeleteTextures(1, &target->depth);
    DeleteTexture(target->colour);
    delete target;
}

void SetWindowSize(int width, int height) {
    g_windowWidth = width;
    g_windowHeight = height;
}

void SetViewport(int x, int y, int width, int height) {
    // Flips y: in a 480-high target, y 0 with height 100 becomes OpenGL y 380.
    g_viewport = {x, CurrentHeight() - y - height, width, height};
    SetViewportCached(g_viewport.x, g_viewport.y, g_viewport.width, g_viewport.height);
}

Viewport CurrentViewport() { return g_viewport; }

void Clear(const float* colour, bool depth) {
    // While a recorder is active the clear is recorded and nothing reaches the driver.
    if (DrawRecorder* recorder = CurrentDrawRecorder()) {
        recorder->RecordClear(colour, depth);
        return;
    }
    GLbitfield bits = 0;
    if (colour) {
        gl.ClearColor(colour[0], colour[1], colour[2], colour[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        gl.ClearDepth(1);
        // glClear honours the depth write mask, so writes must be on.
        SetDepthWriteCached(true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (!bits) return;
    // glClear ignores the viewport; the scissor confines it to the viewport's rectangle.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(g_viewport.x, g_viewport.y, g_viewport.width, g_viewport.height);
    gl.Clear(bits);
    gl.Disable(GL_SCISSOR_TEST);
    MarkTargetDrawn();
}

void ReadPixels(int x, int y, int width, int height, uint8_t* out) {
    if (!out || width < 1 || height < 1) return;
    ResolveTarget(g_current);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, g_current ? g_current->framebuffer : 0);
    // Rows are packed with no padding, width times 4 bytes each.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    gl.ReadPixels(x, CurrentHeight() - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    size_t row = size_t(width) * 4;
    // OpenGL returns the bottom row first; with height 2, read row 1 becomes output row 0.
    for (int line = 0; line < height; ++line)
        std::copy_n(bottomUp.data() + size_t(height - 1 - line) * row, row, out + size_t(line) * row);
    RestoreFramebufferBinding();
}

void MarkTargetDrawn() {
    if (g_current && g_current->msFramebuffer) g_current->msNewer = true;
}

}  // namespace render
