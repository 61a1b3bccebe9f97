// One frame of the graph: BeginFrame sizes it and redirects the game's
// camera into the main scene pass; RunPasses walks the passes in file order
// once the game has recorded its draw lists.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/gl/frame_block.h"
#include "render/gl/functions.h"
#include "render/gl/immediate.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/gl/state.h"
#include "render/graph/graph_profile.h"
#include "render/graph/graph_reports.h"
#include "render/graph/graph_state.h"
#include "render/graph/render_graph.h"
#include "render/settings/graphics_settings.h"
#include "startup/log.h"

namespace render::graph {

namespace {

// Indices into pass.standard, which holds one uniform location per standard uniform;
// SetStandardUniforms and RunFullscreenPass skip any entry whose location is negative.
enum StandardUniform { kResolution, kTexel, kTime, kFrame, kProj, kInvProj, kView, kInvView, kReproject,
                       kHistoryValid, kLayer };

// Radical inverse: the digits of index in the given base, mirrored after the point. Halton(3, 2):
// 3 is 11 in binary, giving 0.5 + 0.25 = 0.75; Halton(1, 3) is 1/3; index 0 gives 0.
float Halton(unsigned index, unsigned base) {
    float result = 0, fraction = 1;
    while (index > 0) {
        fraction /= float(base);
        result += fraction * float(index % base);
        index /= base;
    }
    return result;
}

// Parses only after SetPipelineText marked the text dirty. The old graph's GL objects are deleted
// before it is replaced, and history is dropped because the new targets have no previous frame.
void ParseWhenNeeded(GraphState& state) {
    if (!state.dirty) return;
    DeleteGraphObjects(state.graph);
    state.graph = ParseGraph(state.text);
    state.dirty = false;
    state.parsed = true;
    state.hasPrevious = false;
}

// A sampler the pass does not declare counts as unavailable, so the effect that needs it is
// switched off.
bool InputAvailable(const Pass& pass, const char* sampler) {
    for (const PassInput& input : pass.inputs)
        if (input.sampler == sampler) return input.firstAvailable;
    return false;
}

// Builds the per-frame uniform block from the camera saved in state. With no previous frame,
// prevViewProj is the current matrix, so reprojection gives zero motion. The camera position is
// the translation column of the inverse view (elements 12 to 14) and forward is its negated third
// column (elements 8 to 10). A null scenePass describes a draw outside any graph scene pass.
void FillFrameBlock(GraphState& state, const Pass* scenePass, bool depthOnly) {
    FrameBlock block{};
    const GraphicsSettings& settings = CurrentGraphicsSettings();
    float viewProjection[16], inverse[16], inverseView[16];
    MultiplyMatrices(state.projection, state.view, viewProjection);
    InvertMatrix(viewProjection, inverse);
    InvertMatrix(state.view, inverseView);
    std::memcpy(block.viewProj, viewProjection, sizeof block.viewProj);
    std::memcpy(block.invViewProj, inverse, sizeof block.invViewProj);
    if (state.hasPrevious) MultiplyMatrices(state.previousProjection, state.previousView, block.prevViewProj);
    else std::memcpy(block.prevViewProj, viewProjection, sizeof block.prevViewProj);
    for (int i = 0; i < 3; ++i) {
        block.cameraPos[i] = inverseView[12 + i];
        block.cameraForward[i] = -inverseView[8 + i];
    }
    block.cameraPos[3] = 1;
    // Clamping to 1 keeps 1/width finite when the render size is zero.
    const float width = float(std::max(state.renderWidth, 1)), height = float(std::max(state.renderHeight, 1));
    const float viewport[4] = {width, height, 1 / width, 1 / height};
    std::memcpy(block.viewport, viewport, sizeof viewport);
    block.clip[0] = state.nearDistance;
    block.jitter[0] = state.jitter[0];
    block.jitter[1] = state.jitter[1];
    block.jitter[2] = state.previousJitter[0];
    block.jitter[3] = state.previousJitter[1];
    // A fixed unit sun direction (each component ±1/√3) and white light and ambient colours; the
    // completeFrameBlock hook may overwrite any of them before upload.
    const float sun[4] = {-0.57735f, 0.57735f, -0.57735f, 0};
    std::memcpy(block.lightDir, sun, sizeof sun);
    std::memcpy(block.sunDir, sun, sizeof sun);
    for (float* colour : {block.lightColor, block.sunColor, block.skyAmbient, block.groundAmbient}) {
        colour[0] = colour[1] = colour[2] = 1;
    }
    // f_skyAmbient.w: the mesh texts do their modern work only in a graph's
    // scene pass.
    block.skyAmbient[3] = scenePass ? 1.0f : 0.0f;
    if (scenePass) {
        // misc[0] carries SSAO strength only when the pass really samples an AO map; misc[1]
        // enables water only when the setting is on and the pass samples last frame's colour.
        block.misc[0] = InputAvailable(*scenePass, "u_aoMap") ? float(settings.Value(GraphicsKey::SsaoStrength)) : 0;
        block.misc[1] = settings.On(GraphicsKey::Water) && InputAvailable(*scenePass, "u_prevColor") ? 1.0f : 0.0f;
    }
    block.misc[2] = 0;  // no shadow maps unless the modern look drew them
    block.misc[3] = depthOnly ? 1.0f : 0.0f;
    // The hook runs after every default is set, so it sees and may override all of them.
    if (state.modern.completeFrameBlock) state.modern.completeFrameBlock(block, scenePass != nullptr);
    UpdateFrameBlock(block);
}


// Game mode clears the gamma-decoded game colour and depth, or depth alone when the skyDrawn hook
// reports true. The colour mask and scissor are reset first because gl.Clear honours both, and
// depth writes must be on for a depth clear to take effect.
void ClearPassOutputs(const GraphState& state, ClearMode mode) {
    GLbitfield bits = 0;
    if (mode == ClearMode::Game && state.modern.skyDrawn && state.modern.skyDrawn()) mode = ClearMode::Depth;
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_SCISSOR_TEST);
    if (mode == ClearMode::All || mode == ClearMode::Color) {
        gl.ClearColor(0, 0, 0, 0);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (mode == ClearMode::Game) {
        gl.ClearColor(state.clearLinear[0], state.clearLinear[1], state.clearLinear[2], 1);
        bits |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    }
    if (mode == ClearMode::All || mode == ClearMode::Depth) bits |= GL_DEPTH_BUFFER_BIT;
    if (bits & GL_DEPTH_BUFFER_BIT) {
        gl.ClearDepth(1);
        SetDepthWriteCached(true);
    }
    if (bits) gl.Clear(bits);
}

// Context passed through ReplayDrawList to CopyDepthIn: the prepass depth target, and the scene
// pass framebuffer and size to blit into.
struct DepthCopy {
    GraphState* state;
    Target* source;
    GLuint framebuffer;
    int width, height;
};

// Runs just before the first replayed draw, so the prepass depth is in the scene framebuffer
// before any draw tests against it. The read framebuffer's colour attachment is emptied so only
// depth is read, and the attachment point follows the source format. After the blit the source is
// detached, the framebuffer binding restored, and depthFromPrepass marks that depth is already
// present.
void CopyDepthIn(void* context) {
    const DepthCopy& copy = *static_cast<DepthCopy*>(context);
    GraphState& state = *copy.state;
    if (!state.readFramebuffer) gl.GenFramebuffers(1, &state.readFramebuffer);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, state.readFramebuffer);
    const GLenum point = copy.source->format == TargetFormat::Depth32f ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, point, GL_TEXTURE_2D, copy.source->textures[0], 0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
    gl.BlitFramebuffer(0, 0, copy.width, copy.height, 0, 0, copy.width, copy.height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, point, GL_TEXTURE_2D, 0, 0);
    RestoreFramebufferBinding();
    CurrentPass().depthFromPrepass = true;
}

// Sampler units are assigned once, on the pass's first run. Only a pass drawing the main list
// refreshes the frame block with itself as scene pass. A view other than Camera is drawn wholly by
// the drawShadowView hook, with no clear and no replay; without that hook nothing is drawn.
void RunScenePass(GraphState& state, Pass& pass) {
    if (!pass.built) {
        for (PassInput& input : pass.inputs)
            if (!input.sampler.empty()) input.unit = AssignSamplerUnit(input.sampler, 16);
        pass.built = true;
    }
    BindInputs(state, pass);
    if (pass.draws == DrawList::Main) FillFrameBlock(state, &pass, false);
    int width = 0, height = 0;
    if (!BindOutputs(state, pass, &width, &height)) return;
    if (pass.view != PassView::Camera) {
        if (state.modern.drawShadowView)
            state.modern.drawShadowView(pass.view == PassView::Far, width, height, state.view, state.projection,
                                        state.nearDistance);
        return;
    }
    ClearPassOutputs(state, pass.clear);
    PassState& current = CurrentPass();
    // The pass flags hold only for this replay and are restored afterwards, so later draws are not
    // taken for scene-pass draws.
    const PassState saved = current;
    current.scenePass = true;
    current.depthFromPrepass = false;
    if (pass.draws == DrawList::Main) {
        Target* source = pass.depthFrom.empty() ? nullptr : state.graph.FindTarget(pass.depthFrom);
        // The depth is copied only from a depth target written this frame whose size matches the
        // output exactly, since the blit copies pixel for pixel with GL_NEAREST.
        const bool copyDepth = source && source->depthFormat && source->writtenThisFrame && source->width == width &&
                               source->height == height && DepthPrepassAllowed();
        DepthCopy copy{&state, source, pass.framebuffer, width, height};
        ReplayDrawList(DrawList::Main, copyDepth ? &CopyDepthIn : nullptr, &copy);
    } else {
        // Other lists draw with depth test and writes on and no blending; colour writes stay on
        // only for DrawList::Depth, so the shadow list writes depth alone. The mask is fully
        // reopened afterwards.
        SetDepthCached(true, GL_LEQUAL, true);
        SetBlendCached(false, GL_ONE, GL_ZERO);
        const GLboolean colour = pass.draws == DrawList::Depth ? GL_TRUE : GL_FALSE;
        gl.ColorMask(colour, colour, colour, colour);
        ReplayDrawList(pass.draws, nullptr, nullptr);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    current = saved;
}

// Sets each standard uniform the program declares from the current frame; inverses are computed
// only when a program asks for them.
void SetStandardUniforms(const GraphState& state, const Pass& pass, int width, int height) {
    const GLint* at = pass.standard;
    if (at[kResolution] >= 0) gl.Uniform2f(at[kResolution], float(width), float(height));
    if (at[kTexel] >= 0) gl.Uniform2f(at[kTexel], 1.0f / float(width), 1.0f / float(height));
    if (at[kTime] >= 0) gl.Uniform1f(at[kTime], CurrentTime());
    if (at[kFrame] >= 0) gl.Uniform1f(at[kFrame], float(state.frame));
    float inverse[16];
    if (at[kProj] >= 0) gl.UniformMatrix4fv(at[kProj], 1, GL_FALSE, state.projection);
    if (at[kInvProj] >= 0) {
        InvertMatrix(state.projection, inverse);
        gl.UniformMatrix4fv(at[kInvProj], 1, GL_FALSE, inverse);
    }
    if (at[kView] >= 0) gl.UniformMatrix4fv(at[kView], 1, GL_FALSE, state.view);
    if (at[kInvView] >= 0) {
        InvertMatrix(state.view, inverse);
        gl.UniformMatrix4fv(at[kInvView], 1, GL_FALSE, inverse);
    }
    // Maps current clip space to the previous frame's: previous viewProj times the inverse of the
    // current one. With no previous frame it stays all zero.
    if (at[kReproject] >= 0) {
        float reproject[16] = {};
        if (state.hasPrevious) {
            float current[16], previous[16];
            MultiplyMatrices(state.projection, state.view, current);
            MultiplyMatrices(state.previousProjection, state.previousView, previous);
            InvertMatrix(current, inverse);
            MultiplyMatrices(previous, inverse, reproject);
        }
        gl.UniformMatrix4fv(at[kReproject], 1, GL_FALSE, reproject);
    }
    // Valid only when a previous frame exists and the target behind every ".prev" source was
    // written on frame - 1. If the target was already written this frame, writeBefore is checked
    // instead of lastWrite: at frame 10, a target with writeBefore 9 passes.
    if (at[kHistoryValid] >= 0) {
        bool valid = state.hasPrevious;
        for (const PassInput& input : pass.inputs)
            for (const std::string& source : input.sources)
                if (source.size() > 5 && source.compare(source.size() - 5, 5, ".prev") == 0) {
                    // The target name is the source up to its first dot: "colour.prev" gives
                    // "colour".
                    const Target* target = const_cast<GraphState&>(state).graph.FindTarget(source.substr(0, source.find('.')));
                    const long long previous = state.frame - 1;
                    const bool history = target && (target->writtenThisFrame ? target->writeBefore == previous
                                                                               : target->lastWrite == previous);
                    valid = valid && history;
                }
        gl.Uniform1f(at[kHistoryValid], valid ? 1.0f : 0.0f);
    }
    for (const UniformSetting& uniform : pass.uniforms) {
        if (uniform.location < 0) continue;
        float values[4];
        // The number of values picks the uniform width: one sets a float, three a vec3, four or
        // more a vec4 from the first four; none leaves the uniform unchanged.
        const int count = EvaluateNumberList(uniform.value, TheVariables(), values);
        switch (count) {
        case 0: break;
        case 1: gl.Uniform1f(uniform.location, values[0]); break;
        case 2: gl.Uniform2f(uniform.location, values[0], values[1]); break;
        case 3: gl.Uniform3f(uniform.location, values[0], values[1], values[2]); break;
        default: gl.Uniform4f(uniform.location, values[0], values[1], values[2], values[3]); break;
        }
    }
}

// Three vertices with an empty vertex array, so the program's vertex shader must place them from
// the vertex index alone.
void DrawTriangle() {
    BindVertexArrayCached(EmptyVertexArray());
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw();
}

// A once pass is skipped after each of its outputs has been written at some time; one with no
// outputs runs every frame.
void RunFullscreenPass(GraphState& state, Pass& pass) {
    if (pass.once) {
        bool allWritten = !pass.outputs.empty();
        for (const std::string& output : pass.outputs) {
            const Target* target = state.graph.FindTarget(output);
            allWritten = allWritten && target && target->everWritten;
        }
        if (allWritten) return;
    }
    if (!pass.built) BuildFullscreenProgram(pass);
    if (pass.failed || !pass.program) return;
    UseProgramCached(pass.program);
    BindInputs(state, pass);
    // A single output with layers is drawn layer by layer; otherwise BindOutputs binds the outputs
    // and gives the size, and a false result skips the pass.
    Target* layered = nullptr;
    if (pass.outputs.size() == 1)
        if (Target* target = state.graph.FindTarget(pass.outputs[0]); target && target->layers > 0) layered = target;
    if (layered && (layered->allocationFailed || !layered->textures[0])) return;
    int width = 0, height = 0;
    if (!layered && !BindOutputs(state, pass, &width, &height)) return;
    gl.Disable(GL_SCISSOR_TEST);
    SetCullCached(false);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (pass.depthWrite) SetDepthCached(true, GL_ALWAYS, true);
    else SetDepthCached(false, GL_LEQUAL, false);
    SetBlendCached(pass.blend, pass.blendSource, pass.blendDestination);
    if (layered) {
        SetStandardUniforms(state, pass, layered->width, layered->height);
        GLint layers = 0;
        // The layer count is capped by the driver's largest 3D texture size. Each layer gets its
        // centre in 0..1: with 64 layers, layer 0 gets 0.5/64 ≈ 0.008 and layer 63 gets 63.5/64 ≈
        // 0.992.
        gl.GetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &layers);
        layers = std::min(int(layers), layered->layers);
        for (int layer = 0; layer < layers; ++layer) {
            AttachLayer(pass, *layered, layer);
            if (pass.standard[kLayer] >= 0) gl.Uniform1f(pass.standard[kLayer], (float(layer) + 0.5f) / float(layers));
            DrawTriangle();
        }
        // Mipmaps are built once, after every layer is drawn.
        if (layered->mipmaps) {
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindTexture(GL_TEXTURE_3D, layered->textures[0]);
            gl.GenerateMipmap(GL_TEXTURE_3D);
            gl.BindTexture(GL_TEXTURE_3D, 0);
        }
        MarkWritten(state, *layered);
        // The next binding of this pass attaches from scratch.
        std::fill(std::begin(pass.attached), std::end(pass.attached), 0u);
    } else {
        SetStandardUniforms(state, pass, width, height);
        DrawTriangle();
    }
    // Depth and blend return to their defaults (test and write with LEQUAL, no blending) so the
    // next pass starts from a known state.
    SetDepthCached(true, GL_LEQUAL, true);
    SetBlendCached(false, GL_ONE, GL_ZERO);
}

// Blits the first input's first available source into the first output. Sources are tried in
// order; when none is available the last one resolved is kept, and the checks below still decide.
// 3D sources and depth, layered or unallocated outputs are skipped.
void RunCopyPass(GraphState& state, Pass& pass) {
    if (pass.inputs.empty() || pass.inputs[0].sources.empty() || pass.outputs.empty()) return;
    ResolvedSource source;
    for (const std::string& text : pass.inputs[0].sources) {
        source = ResolveSource(state, text);
        if (source.available) break;
    }
    Target* output = state.graph.FindTarget(pass.outputs[0]);
    if (!source.texture || source.threeD || !output || output->depthFormat || output->layers > 0 ||
        output->allocationFailed || !output->textures[0] || source.width < 1 || source.height < 1)
        return;
    MarkWritten(state, *output);
    AttachLayer(pass, *output, 0);
    if (!state.readFramebuffer) gl.GenFramebuffers(1, &state.readFramebuffer);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, state.readFramebuffer);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.texture, 0);
    // Equal sizes copy pixel for pixel; otherwise the blit scales with linear filtering, as when a
    // 960×540 source fills a 1920×1080 output.
    const bool same = source.width == output->width && source.height == output->height;
    gl.BlitFramebuffer(0, 0, source.width, source.height, 0, 0, output->width, output->height, GL_COLOR_BUFFER_BIT,
                       same ? GL_NEAREST : GL_LINEAR);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    RestoreFramebufferBinding();
}

// No pass drew the picture (a broken pack): the frame's draws go into the
// destination as the original look draws them.
void DrawFaithfully(GraphState& state) {
    // Report logs each distinct text once, so a pack failing every frame leaves one line.
    Report("no pass wrote destination; the frame is drawn in the original look");
    const int width = state.destination ? state.destinationWidth : state.windowWidth;
    const int height = state.destination ? state.destinationHeight : state.windowHeight;
    SetFramebufferTarget(state.destination, width, height);
    FillFrameBlock(state, nullptr, false);
    // The game colour is used as given here, not the gamma-decoded clearLinear a graph pass uses.
    const float clear[4] = {state.gameClear[0], state.gameClear[1], state.gameClear[2], 1};
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(clear[0], clear[1], clear[2], clear[3]);
    gl.ClearDepth(1);
    SetDepthWriteCached(true);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PassState& current = CurrentPass();
    const PassState saved = current;
    current.scenePass = false;
    current.depthFromPrepass = false;
    ReplayDrawList(DrawList::Main, nullptr, nullptr);
    current = saved;
}

}  // namespace

// The same text is ignored only once it is parsed or pending, so a first call always stores it.
// New text also clears unusable, giving a pack that lacked a main pass another chance; parsing
// waits for the next BeginFrame.
void SetPipelineText(std::string_view text) {
    GraphState& state = State();
    if (state.parsed || state.dirty) {
        if (text == state.text) return;
    }
    state.text = std::string(text);
    state.dirty = true;
    state.unusable = false;
}

const std::string& PipelineText() { return State().text; }

bool JitterOn() { return State().jitterOn; }
float RenderScale() { return State().renderScale; }

// Returns false, leaving the game to draw without the graph, when modern graphics are off, the
// graph is unusable, the window is empty or no text was set. projection is changed in place by the
// jitter, so the caller draws with the jittered matrix.
bool BeginFrame(int windowWidth, int windowHeight, const float view[16], float projection[16],
                const float clearColour[4]) {
    GraphState& state = State();
    if (!CurrentGraphicsSettings().modern || state.unusable || windowWidth <= 0 || windowHeight <= 0) return false;
    if (state.text.empty()) return false;
    ParseWhenNeeded(state);
    state.windowWidth = windowWidth;
    state.windowHeight = windowHeight;

    float scale[4];
    const int count = EvaluateNumberList(state.graph.renderScale, TheVariables(), scale);
    // The pack's scale expression clamped to 0.25..1; a missing or non-finite value gives 1.
    state.renderScale = count > 0 && std::isfinite(scale[0]) ? std::clamp(scale[0], 0.25f, 1.0f) : 1.0f;
    RenderSize(windowWidth, windowHeight, state.renderScale, &state.renderWidth, &state.renderHeight);

    state.previousJitter[0] = state.jitter[0];
    state.previousJitter[1] = state.jitter[1];
    state.jitterOn = EvaluateCondition(state.graph.jitter, TheVariables());
    state.jitter[0] = state.jitter[1] = 0;
    // Halton bases 2 and 3 give offsets in ±1/size in clip units, at most half a pixel. The period
    // grows as the render scale shrinks: scale 1 gives 8 and 0.5 gives 32, capped at 32. k starts
    // at 1 because Halton of 0 is 0.
    if (state.jitterOn) {
        ++state.jitterCounter;
        const unsigned period =
            std::min(32u, unsigned(std::ceil(8.0f / (state.renderScale * state.renderScale))));
        const unsigned k = state.jitterCounter % period + 1;
        state.jitter[0] = (Halton(k, 2) - 0.5f) * 2.0f / float(state.renderWidth);
        state.jitter[1] = (Halton(k, 3) - 0.5f) * 2.0f / float(state.renderHeight);
        // Adding jitter times the w row to the x and y rows shifts clip x and y by jitter·w, a
        // constant screen offset after the divide by w.
        for (int column = 0; column < 4; ++column) {
            projection[column * 4 + 0] += state.jitter[0] * projection[column * 4 + 3];
            projection[column * 4 + 1] += state.jitter[1] * projection[column * 4 + 3];
        }
    }
    std::memcpy(state.view, view, sizeof state.view);
    std::memcpy(state.projection, projection, sizeof state.projection);
    // The clear colour is decoded with gamma 2.2; negatives become 0 before pow. A null colour
    // gives black.
    for (int i = 0; i < 3; ++i) {
        state.gameClear[i] = clearColour ? clearColour[i] : 0;
        state.clearLinear[i] = std::pow(std::max(state.gameClear[i], 0.0f), 2.2f);
    }
    state.clearLinear[3] = 1;

    // A graph without a main scene pass can never run: it is marked unusable, so this logs once
    // and later frames return early until new text arrives.
    SizeTargets(state);
    Pass* main = state.graph.MainScenePass();
    if (!main) {
        PortLog("graphics: the pack's pipeline.ini has no main scene pass; the original look is drawn");
        state.unusable = true;
        return false;
    }
    // Created on first use; the game draws into it through MainSceneFramebuffer.
    if (!main->framebuffer) gl.GenFramebuffers(1, &main->framebuffer);
    return true;
}

GLuint MainSceneFramebuffer(int* width, int* height) {
    GraphState& state = State();
    Pass* main = state.graph.MainScenePass();
    if (width) *width = state.renderWidth;
    if (height) *height = state.renderHeight;
    return main ? main->framebuffer : 0;
}

void SetDestination(GLuint framebuffer, int width, int height) {
    GraphState& state = State();
    state.destination = framebuffer;
    state.destinationWidth = width;
    state.destinationHeight = height;
}

// Hit and damage set since the last frame take effect now and are reset for the next. Passes run
// in file order and a false condition skips one; 3D inputs are unbound after each pass. If
// destinationWritten is still false afterwards, the frame is redrawn in the original look. Then
// writtenThisFrame is cleared and this frame's matrices become the previous ones for reprojection.
void RunPasses(float nearDistance, const float clearColour[4]) {
    GraphState& state = State();
    ++state.frame;
    state.hit = state.nextHit;
    state.damage = state.nextDamage;
    state.nextHit = state.nextDamage = 0;
    state.nearDistance = nearDistance;
    if (clearColour)
        for (int i = 0; i < 3; ++i) {
            state.gameClear[i] = clearColour[i];
            state.clearLinear[i] = std::pow(std::max(clearColour[i], 0.0f), 2.2f);
        }
    state.destinationWritten = false;
    ProfileBeginFrame(state.graph.passes.size());
    for (size_t i = 0; i < state.graph.passes.size(); ++i) {
        Pass& pass = state.graph.passes[i];
        if (!EvaluateCondition(pass.condition, TheVariables())) continue;
        ProfileBeginPass(i);
        switch (pass.type) {
        case PassType::Scene: RunScenePass(state, pass); break;
        case PassType::Fullscreen: RunFullscreenPass(state, pass); break;
        case PassType::Copy: RunCopyPass(state, pass); break;
        }
        UnbindInputs3D();
        ProfileEndPass(i);
    }
    if (!state.destinationWritten) DrawFaithfully(state);
    // Whatever is drawn after the graph (the HUD, the cockpit) is no scene
    // pass.
    FillFrameBlock(state, nullptr, false);
    ProfileEndFrame(state.graph);
    for (Target& target : state.graph.targets) target.writtenThisFrame = false;
    std::memcpy(state.previousView, state.view, sizeof state.view);
    std::memcpy(state.previousProjection, state.projection, sizeof state.projection);
    state.hasPrevious = true;
    SetRenderTarget(nullptr);
}

// Stored for the next RunPasses, clamped to 0..1; NaN and infinities become 0.
void SetHitAndDamage(float hit, float damage) {
    GraphState& state = State();
    state.nextHit = std::isfinite(hit) ? std::clamp(hit, 0.0f, 1.0f) : 0.0f;
    state.nextDamage = std::isfinite(damage) ? std::clamp(damage, 0.0f, 1.0f) : 0.0f;
}

// Afterwards the reprojection matrix is zero and history reads invalid until a new frame is drawn.
void ResetHistory() {
    GraphState& state = State();
    state.hasPrevious = false;
    for (Target& target : state.graph.targets) {
        target.lastWrite = target.writeBefore = -1;
        target.historyValid = false;
    }
}

// Zeroes the handles and clears pack textures without any GL delete call, unlike
// ReleaseGpuObjects, which deletes them.
void ForgetGpuObjects() {
    GraphState& state = State();
    ForgetGraphObjects(state.graph);
    state.shore = state.colourTable = state.readFramebuffer = 0;
    state.packTextures.clear();
    state.hasPrevious = false;
}

// SetShoreTexture with null bytes deletes the shore texture and creates none.
void ReleaseGpuObjects() {
    GraphState& state = State();
    DeleteGraphObjects(state.graph);
    if (state.readFramebuffer) {
        ForgetDeletedFramebuffer(state.readFramebuffer);
        gl.DeleteFramebuffers(1, &state.readFramebuffer);
        state.readFramebuffer = 0;
    }
    SetShoreTexture(nullptr, 0, 0);
}

void SetModernHooks(const ModernHooks& hooks) { State().modern = hooks; }

bool BindMainSceneOutputs() {
    GraphState& state = State();
    Pass* main = state.graph.MainScenePass();
    int width = 0, height = 0;
    return main && BindOutputs(state, *main, &width, &height);
}

void ReplayShadowDraws() { ReplayDrawList(DrawList::Shadow, nullptr, nullptr); }

// Evaluated on each call: distance is NaN when its expression has no value, split is clamped to
// 0..1, reach to at least 0, and far is 0 unless positive and finite. The offset needs two finite
// numbers, otherwise ShadowValues' defaults stay.
ShadowValues CurrentShadowValues() {
    const ShadowSettings& shadows = State().graph.shadows;
    const GraphVariables& variables = TheVariables();
    ShadowValues values;
    values.cascades = shadows.cascades;
    const Number distance = EvaluateNumber(shadows.distance, variables);
    values.distance = distance.has ? distance.value : std::nan("");
    if (const Number split = EvaluateNumber(shadows.split, variables); split.has && std::isfinite(split.value))
        values.split = float(std::clamp(split.value, 0.0, 1.0));
    if (const Number reach = EvaluateNumber(shadows.reach, variables); reach.has && std::isfinite(reach.value))
        values.reach = float(std::max(reach.value, 0.0));
    values.alternate = EvaluateCondition(shadows.alternate, variables);
    const Number far = EvaluateNumber(shadows.far, variables);
    values.far = far.has && std::isfinite(far.value) && far.value > 0 ? far.value : 0;
    float offset[4] = {values.offsetFactor, values.offsetUnits, 0, 0};
    if (EvaluateNumberList(shadows.offset, variables, offset) >= 2 && std::isfinite(offset[0]) &&
        std::isfinite(offset[1])) {
        values.offsetFactor = offset[0];
        values.offsetUnits = offset[1];
    }
    return values;
}

// A snapshot of the parse result, counts and the last frame's outcome.
GraphStatus Status() {
    const GraphState& state = State();
    GraphStatus status;
    status.parsed = state.parsed;
    status.unusable = state.unusable;
    status.targets = int(state.graph.targets.size());
    status.passes = int(state.graph.passes.size());
    status.frame = state.frame;
    status.destinationWritten = state.destinationWritten;
    return status;
}

}  // namespace render::graph
