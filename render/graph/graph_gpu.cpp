// The graph's GL objects: target textures (made again only when a size
// changes), pass framebuffers with their attachments, and the fullscreen
// passes' programs. A target whose allocation the driver refuses (or that
// would take more memory than any picture needs) is reported once and its
// writers are skipped.

#include <algorithm>
#include <cmath>

#include "render/gl/functions.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/gl/shaders.h"
#include "render/gl/state.h"
#include "render/graph/graph_reports.h"
#include "render/graph/graph_state.h"
#include "render/graph/render_graph.h"
#include "startup/log.h"

namespace render::graph {

namespace {

// AllocateTarget uses bytes for its memory estimate. Textures are allocated with no pixel data, so
// upload and type only need to form a valid pair with the internal format.
struct FormatRow {
    TargetFormat format;
    GLenum internal, upload, type;
    int bytes;  // per pixel
};

constexpr FormatRow kFormatRows[] = {
    {TargetFormat::Rgba16f, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8},
    {TargetFormat::Rgba8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {TargetFormat::Rgba32f, GL_RGBA32F, GL_RGBA, GL_HALF_FLOAT, 16},
    {TargetFormat::R8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1},
    {TargetFormat::R16f, GL_R16F, GL_RED, GL_FLOAT, 2},
    {TargetFormat::R32f, GL_R32F, GL_RED, GL_FLOAT, 4},
    {TargetFormat::Rg16f, GL_RG16F, GL_RG, GL_FLOAT, 4},
    {TargetFormat::Rg32f, GL_RG32F, GL_RG, GL_FLOAT, 8},
    {TargetFormat::R11g11b10f, GL_R11F_G11F_B10F, GL_RGB, GL_FLOAT, 4},
    {TargetFormat::Depth, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4},
    {TargetFormat::Depth32f, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4},
};

// No target of a sane pack comes near this; 512 layers of 8192 x 8192 would
// ask for 256 GiB.
constexpr double kMaxTargetBytes = 512.0 * 1024 * 1024;

// Each name's index is its slot in pass.standard, filled in this order by BuildFullscreenProgram.
// Reordering the list changes which uniform each slot holds.
constexpr const char* kStandardUniforms[] = {"u_resolution", "u_texel",      "u_time",      "u_frame",
                                             "u_proj",       "u_invProj",    "u_view",      "u_invView",
                                             "u_reproject",  "u_historyValid", "u_layer"};

// A format missing from the table gets the Rgba16f row.
const FormatRow& RowOf(TargetFormat format) {
    for (const FormatRow& row : kFormatRows)
        if (row.format == format) return row;
    return kFormatRows[0];
}

// glGetError returns and clears one recorded error per call. Emptying them first lets
// AllocateTarget blame a GL_OUT_OF_MEMORY on its own allocations. The bound of 16 calls ends the
// loop even if errors keep coming.
void DrainErrors() {
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {
    }
}

void DeleteTargetTextures(Target& target) {
    // Each name leaves the state cache before it is deleted, so a reused name is not taken as
    // already bound. It is then zeroed, so a second call does nothing.
    for (GLuint& texture : target.textures) {
        if (!texture) continue;
        ForgetDeletedTexture(texture);
        gl.DeleteTextures(1, &texture);
        texture = 0;
    }
    if (target.depthTexture) {
        ForgetDeletedTexture(target.depthTexture);
        gl.DeleteTextures(1, &target.depthTexture);
        target.depthTexture = 0;
    }
}

void SetSampling(GLenum kind, const Target& target) {
    const GLenum wrap = target.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLenum filter = target.linear ? GL_LINEAR : GL_NEAREST;
    // With mipmaps the minifying filter is trilinear, whatever target.linear says. Without them,
    // GL_TEXTURE_MAX_LEVEL 0 limits sampling to level 0.
    gl.TexParameteri(kind, GL_TEXTURE_MIN_FILTER, target.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter);
    gl.TexParameteri(kind, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(kind, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(kind, GL_TEXTURE_WRAP_T, wrap);
    if (kind == GL_TEXTURE_3D) gl.TexParameteri(kind, GL_TEXTURE_WRAP_R, wrap);
    if (!target.mipmaps) gl.TexParameteri(kind, GL_TEXTURE_MAX_LEVEL, 0);
    // Compare mode makes a shadow sampler return the LEQUAL test of the reference depth instead of
    // the stored depth.
    if (target.compare) {
        gl.TexParameteri(kind, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.TexParameteri(kind, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
}

GLuint MakeTexture(const Target& target, const FormatRow& row, int layers) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    // A layered target becomes a 3D texture, bound directly on unit 0 and unbound afterwards,
    // because the state cache only tracks 2D bindings. A flat target goes through
    // BindTextureCached, so the cache records it.
    if (layers > 0) {
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_3D, texture);
        gl.TexImage3D(GL_TEXTURE_3D, 0, GLint(row.internal), target.width, target.height, layers, 0, row.upload,
                      row.type, nullptr);
        SetSampling(GL_TEXTURE_3D, target);
        gl.BindTexture(GL_TEXTURE_3D, 0);
    } else {
        BindTextureCached(0, texture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(row.internal), target.width, target.height, 0, row.upload, row.type,
                      nullptr);
        SetSampling(GL_TEXTURE_2D, target);
    }
    return texture;
}

// The depth buffer is always 24-bit depth with 8-bit stencil, nearest-filtered, clamped and
// single-level, whatever the target's own format.
GLuint MakeDepthBuffer(const Target& target) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    BindTextureCached(0, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, target.width, target.height, 0, GL_DEPTH_STENCIL,
                  GL_UNSIGNED_INT_24_8, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return texture;
}

// Resets all write and history tracking, so a resized target never offers its old contents as
// history.
void AllocateTarget(Target& target, int width, int height) {
    DeleteTargetTextures(target);
    target.width = width;
    target.height = height;
    target.allocationFailed = false;
    target.current = 0;
    target.lastWrite = target.writeBefore = -1;
    target.historyValid = target.everWritten = target.writtenThisFrame = false;

    // Layered targets have their sides and layer count clamped to GL_MAX_3D_TEXTURE_SIZE. A flat
    // target skips the query, and min(0, 256) keeps its layers at 0.
    GLint max3D = 256;
    if (target.layers > 0) gl.GetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &max3D);
    const int layers = std::min(target.layers, int(max3D));
    if (layers > 0) {
        target.width = std::min(target.width, int(max3D));
        target.height = std::min(target.height, int(max3D));
    }
    const FormatRow& row = RowOf(target.format);
    // The estimate is computed in double, so large sides cannot overflow. History doubles it, and
    // the depth texture is not counted. Example: 1920x1080 Rgba16f with history is 1920*1080*8*2 =
    // 33,177,600 bytes and is allowed; 8192x8192 Rgba32f is 1 GiB and is refused.
    const double bytes = double(target.width) * target.height * std::max(layers, 1) * row.bytes *
                         (target.history ? 2 : 1);
    if (bytes > kMaxTargetBytes) {
        Report("target " + target.name + " " + std::to_string(target.width) + "x" + std::to_string(target.height) +
               " is too large to allocate; its passes are skipped");
        // A failed target with no textures counts as made in SizeTargets, so it is not retried
        // until its asked size changes. BindOutputs refuses passes that write to it.
        target.allocationFailed = true;
        return;
    }
    DrainErrors();
    const int count = target.history ? 2 : 1;
    for (int i = 0; i < count; ++i) target.textures[i] = MakeTexture(target, row, layers);
    if (target.depthBuffer) target.depthTexture = MakeDepthBuffer(target);
    if (gl.GetError() == GL_OUT_OF_MEMORY) {
        Report("target " + target.name + ": the driver refused its memory; its passes are skipped");
        DeleteTargetTextures(target);
        target.allocationFailed = true;
        return;
    }
    PortLog("pipeline: target %s %dx%d", target.name.c_str(), target.width, target.height);
}

// Slots 0-7 are colour attachments and slot 8 is depth. A call is skipped when the slot already
// holds this texture, at the same point for slot 8. 3D layers are recorded as 0, so they are
// always sent again, and a later non-zero 2D attach is never skipped.
void Attach(Pass& pass, int slot, GLenum point, GLuint texture, bool threeD, int layer) {
    if (pass.attached[slot] == texture && (slot < 8 || pass.attachedDepthPoint == point) && !threeD) return;
    // Moving the depth texture between the depth point and the depth-stencil point clears the old
    // point first, so both are never attached at once.
    if (slot == 8 && pass.attachedDepthPoint && pass.attachedDepthPoint != point)
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, pass.attachedDepthPoint, GL_TEXTURE_2D, 0, 0);
    if (threeD) gl.FramebufferTextureLayer(GL_FRAMEBUFFER, point, texture, 0, layer);
    else gl.FramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, texture, 0);
    pass.attached[slot] = threeD ? 0 : texture;
    if (slot == 8) pass.attachedDepthPoint = texture ? point : 0;
}

}  // namespace

GLenum TextureKind(const Target& target) { return target.layers > 0 ? GL_TEXTURE_3D : GL_TEXTURE_2D; }

// A history target alternates its two textures: current is the one written this frame, and the
// other keeps the previous frame.
GLuint CurrentTexture(const Target& target) { return target.textures[target.history ? target.current : 0]; }

void SizeTargets(GraphState& state) {
    // When the limit is unknown (0 or less), 8192 is assumed; any limit is clamped to 1..8192.
    const int maxSide = std::clamp(MaxTextureSize() > 0 ? MaxTextureSize() : 8192, 1, 8192);
    for (Target& target : state.graph.targets) {
        int width = 0, height = 0;
        TargetSize(target, state, maxSide, &width, &height);
        const bool made = target.textures[0] || target.allocationFailed;
        // This compares with the size last asked for, not target.width. AllocateTarget may have
        // clamped the width, and comparing with it would remake a clamped 3D target every frame.
        if (made && width == target.askedWidth && height == target.askedHeight) continue;
        target.askedWidth = width;
        target.askedHeight = height;
        AllocateTarget(target, width, height);
    }
}

void MarkWritten(GraphState& state, Target& target) {
    // A target written by several passes in one frame is flipped and recorded only on the first
    // write, until writtenThisFrame is cleared.
    if (target.writtenThisFrame) return;
    if (target.history) target.current ^= 1;
    target.writeBefore = target.lastWrite;
    target.lastWrite = state.frame;
    // History is valid only when the previous write was exactly one frame earlier. Writes at
    // frames 10 and 11 give valid history at 11; writes at 10 and 12 do not.
    target.historyValid = target.writeBefore == state.frame - 1;
    target.writtenThisFrame = true;
    target.everWritten = true;
}

bool BindOutputs(GraphState& state, Pass& pass, int* width, int* height) {
    if (pass.outputs.empty()) return false;
    // A lone "destination" output draws to state.destination at its size, or to the window when
    // the destination is 0.
    if (pass.outputs.size() == 1 && pass.outputs[0] == "destination") {
        state.destinationWritten = true;
        *width = state.destination ? state.destinationWidth : state.windowWidth;
        *height = state.destination ? state.destinationHeight : state.windowHeight;
        SetFramebufferTarget(state.destination, *width, *height);
        return true;
    }
    Target* colours[8] = {};
    int colourCount = 0;
    Target* depth = nullptr;
    Target* first = nullptr;
    for (const std::string& name : pass.outputs) {
        Target* target = state.graph.FindTarget(name);
        // Unknown names and layered targets are passed over. An unallocated or failed target makes
        // the whole call return false.
        if (!target || target->layers > 0) continue;
        if (target->allocationFailed || !target->textures[0]) return false;
        if (!first) first = target;
        // The first depth-format target becomes the depth output and later ones are ignored, as
        // are colours after the eighth. The first usable output sets the size.
        if (target->depthFormat) depth = depth ? depth : target;
        else if (colourCount < 8) colours[colourCount++] = target;
    }
    if (!first) return false;
    // Targets are marked before attaching, so a history target's CurrentTexture is already this
    // frame's texture.
    for (int i = 0; i < colourCount; ++i) MarkWritten(state, *colours[i]);
    if (depth) MarkWritten(state, *depth);

    if (!pass.framebuffer) gl.GenFramebuffers(1, &pass.framebuffer);
    BindFramebufferCached(pass.framebuffer);
    for (int i = 0; i < 8; ++i)
        Attach(pass, i, GL_COLOR_ATTACHMENT0 + GLenum(i), i < colourCount ? CurrentTexture(*colours[i]) : 0, false, 0);
    // Without a depth target, the first colour target's own depth texture is attached, or nothing
    // if there is none. Depth32f goes to the depth point; other depth formats go to the
    // depth-stencil point.
    GLuint depthTexture = depth ? depth->textures[0] : colourCount ? colours[0]->depthTexture : 0;
    GLenum point = depth && depth->format == TargetFormat::Depth32f ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
    Attach(pass, 8, point, depthTexture, false, 0);
    // drawBuffers starts at -1, so the first bind always sets it. Zero colours makes a depth-only
    // pass that draws to no colour buffer.
    if (pass.drawBuffers != colourCount) {
        GLenum buffers[8];
        for (int i = 0; i < colourCount; ++i) buffers[i] = GL_COLOR_ATTACHMENT0 + GLenum(i);
        if (colourCount) gl.DrawBuffers(colourCount, buffers);
        else gl.DrawBuffer(GL_NONE);
        pass.drawBuffers = colourCount;
    }
    *width = first->width;
    *height = first->height;
    SetFramebufferTarget(pass.framebuffer, *width, *height);
    return true;
}

// Binds a single colour output: slots 1-7 and depth are cleared, and a 3D target gets the given
// layer of texture 0. The target is not marked written.
bool AttachLayer(Pass& pass, Target& target, int layer) {
    if (!pass.framebuffer) gl.GenFramebuffers(1, &pass.framebuffer);
    BindFramebufferCached(pass.framebuffer);
    for (int i = 1; i < 8; ++i) Attach(pass, i, GL_COLOR_ATTACHMENT0 + GLenum(i), 0, false, 0);
    Attach(pass, 8, GL_DEPTH_STENCIL_ATTACHMENT, 0, false, 0);
    if (target.layers > 0) Attach(pass, 0, GL_COLOR_ATTACHMENT0, target.textures[0], true, layer);
    else Attach(pass, 0, GL_COLOR_ATTACHMENT0, CurrentTexture(target), false, 0);
    if (pass.drawBuffers != 1) {
        const GLenum buffer = GL_COLOR_ATTACHMENT0;
        gl.DrawBuffers(1, &buffer);
        pass.drawBuffers = 1;
    }
    SetFramebufferTarget(pass.framebuffer, target.width, target.height);
    return true;
}

bool BuildFullscreenProgram(Pass& pass) {
    // built is set before anything can fail, so a failing pass is not rebuilt on every call.
    // DropPrograms and ForgetGraphObjects clear it.
    pass.built = true;
    // The text is looked up quietly, so a missing fragment shader is reported through Report under
    // the pass's name, not logged by ShaderText.
    const std::string& fragment = pass.fragment.empty() ? std::string() : ShaderText(pass.fragment.c_str(), true);
    if (fragment.empty()) {
        Report("[pass." + pass.name + "] no shader " + pass.fragment);
        pass.failed = true;
        return false;
    }
    const GLuint program = LinkProgramTexts(ShaderText("fullscreen_vertex", false), fragment, pass.name.c_str());
    if (!program) {
        pass.failed = true;
        return false;
    }
    pass.program = program;
    const GLuint block = gl.GetUniformBlockIndex(program, "Frame");
    if (block != GL_INVALID_INDEX) gl.UniformBlockBinding(program, block, 0);
    // The program must be current for Uniform1i. Sampler units are program state, so they are set
    // once here rather than per draw.
    UseProgramCached(program);
    GLint units = 16;
    gl.GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // The unit count is kept between 16 and 32; 32 is the number of units the state cache tracks.
    units = std::clamp(int(units), 16, 32);
    for (PassInput& input : pass.inputs) {
        if (input.sampler.empty()) continue;
        input.unit = AssignSamplerUnit(input.sampler, units);
        input.location = gl.GetUniformLocation(program, input.sampler.c_str());
        if (input.location >= 0) gl.Uniform1i(input.location, input.unit);
        // This is an optional companion uniform, the sampler's name plus "_on" (u_aoMap gives
        // u_aoMap_on). Its location is -1 when the shader does not declare it.
        input.availableLocation = gl.GetUniformLocation(program, (input.sampler + "_on").c_str());
    }
    for (UniformSetting& uniform : pass.uniforms) uniform.location = gl.GetUniformLocation(program, uniform.name.c_str());
    for (size_t i = 0; i < std::size(kStandardUniforms); ++i)
        pass.standard[i] = gl.GetUniformLocation(program, kStandardUniforms[i]);
    return true;
}

void DeleteGraphObjects(Graph& graph) {
    // Framebuffers first: a texture deleted while still attached keeps the
    // driver's views of it alive.
    for (Pass& pass : graph.passes) {
        if (pass.framebuffer) {
            BindFramebufferCached(pass.framebuffer);
            for (int i = 0; i < 8; ++i)
                gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(i), GL_TEXTURE_2D, 0, 0);
            // Detaching the depth-stencil point also clears the depth point, so a Depth32f
            // attachment is removed too.
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            BindFramebufferCached(0);
            ForgetDeletedFramebuffer(pass.framebuffer);
            gl.DeleteFramebuffers(1, &pass.framebuffer);
        }
        if (pass.program) {
            ForgetDeletedProgram(pass.program);
            gl.DeleteProgram(pass.program);
        }
    }
    for (Target& target : graph.targets) DeleteTargetTextures(target);
    ForgetGraphObjects(graph);
}

// Deletes only the pass programs; targets and framebuffers stay. Clearing built and failed lets
// each pass be built again.
void DropPrograms() {
    for (Pass& pass : State().graph.passes) {
        if (pass.program) {
            ForgetDeletedProgram(pass.program);
            gl.DeleteProgram(pass.program);
        }
        pass.program = 0;
        pass.built = pass.failed = false;
    }
}

// Resets the records without any GL call, deleting nothing. Zeroed names and sizes make
// SizeTargets allocate every target again. Zeroed attachments and drawBuffers -1 make the next
// bind set up the whole framebuffer.
void ForgetGraphObjects(Graph& graph) {
    for (Target& target : graph.targets) {
        target.textures[0] = target.textures[1] = target.depthTexture = 0;
        target.width = target.height = target.askedWidth = target.askedHeight = 0;
        target.allocationFailed = false;
    }
    for (Pass& pass : graph.passes) {
        pass.framebuffer = pass.program = 0;
        pass.built = pass.failed = false;
        std::fill(std::begin(pass.attached), std::end(pass.attached), 0u);
        pass.attachedDepthPoint = 0;
        pass.drawBuffers = -1;
    }
}

}  // namespace render::graph
