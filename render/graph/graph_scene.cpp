// The graph's side of a camera's 3D scene. When a camera begins its scene
// and the graph draws the frame, everything the game draws is recorded: mesh
// draws by mesh drawing's recording, immediate draws and clears here, each
// at its place among the mesh draws. When the scene ends the passes run and
// replay the recording: the main list in full, the depth and shadow lists
// with the opaque, depth-writing meshes only (mesh drawing leaves the rest
// out in those kinds).

#include <cstring>
#include <vector>

#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "render/gl/draw_recorder.h"
#include "render/gl/immediate.h"
#include "render/gl/render_state.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/graph/graph_state.h"
#include "render/graph/render_graph.h"
#include "render/graph/scene_graph_hooks.h"
#include "render/mesh/renderer.h"
#include "render/mesh/scene_hooks.h"

namespace render::graph {

namespace {

// Vertices, indices and render state are copied because replay happens only after the scene ends.
// position places the draw among the mesh commands.
struct ImmediateDraw {
    enum Kind { Draw2D, Draw3D, ClearDraw } kind = Draw2D;
    size_t position = 0;  // mesh commands recorded before it
    int type = 0;
    std::vector<Im2DVertex> vertices2D;
    std::vector<Im3DVertex> vertices3D;
    std::vector<uint16_t> indices;
    bool hasWorld = false;
    float world[16] = {};
    RenderState state;
    bool hasColour = false;
    float colour[4] = {};
    bool depth = false;
};

// Collects immediate draws and clears while the graph records a scene; meshes is filled from
// EndMeshRecording when the scene ends.
class SceneRecorder : public DrawRecorder {
public:
    void RecordIm2D(int type, const Im2DVertex* vertices, int count, const uint16_t* indices, int indexCount,
                    const RenderState& state) override {
        ImmediateDraw& draw = Add(ImmediateDraw::Draw2D, state);
        draw.type = type;
        if (vertices && count > 0) draw.vertices2D.assign(vertices, vertices + count);
        if (indices && indexCount > 0) draw.indices.assign(indices, indices + indexCount);
    }
    void RecordIm3D(int type, const Im3DVertex* vertices, int count, const uint16_t* indices, int indexCount,
                    const float* world, const RenderState& state) override {
        ImmediateDraw& draw = Add(ImmediateDraw::Draw3D, state);
        draw.type = type;
        if (vertices && count > 0) draw.vertices3D.assign(vertices, vertices + count);
        if (indices && indexCount > 0) draw.indices.assign(indices, indices + indexCount);
        draw.hasWorld = world != nullptr;
        if (world) std::memcpy(draw.world, world, sizeof draw.world);
    }
    void RecordClear(const float* colour, bool depth) override {
        ImmediateDraw& draw = Add(ImmediateDraw::ClearDraw, CurrentRenderState());
        draw.hasColour = colour != nullptr;
        if (colour) std::memcpy(draw.colour, colour, sizeof draw.colour);
        draw.depth = depth;
    }

    std::vector<ImmediateDraw> draws;
    std::vector<MeshCommand> meshes;

private:
    // position is the number of mesh commands recorded so far: 3 means the draw replays after the
    // first three meshes.
    ImmediateDraw& Add(ImmediateDraw::Kind kind, const RenderState& state) {
        ImmediateDraw& draw = draws.emplace_back();
        draw.kind = kind;
        draw.position = RecordedMeshCommandCount();
        draw.state = state;
        return draw;
    }
};

SceneRecorder g_recorder;
bool g_drawing = false;       // between startModern and finishModern
bool g_drewLastFrame = false;  // the graph drew the last camera scene
// The camera's render target; FinishModern makes it the render target again after the passes.
RenderTarget* g_destination = nullptr;

// Replays with the state captured at record time, then puts the live state back so replay leaves
// no trace.
void ReplayImmediate(const ImmediateDraw& draw) {
    const RenderState saved = CurrentRenderState();
    CurrentRenderState() = draw.state;
    switch (draw.kind) {
    case ImmediateDraw::Draw2D:
        DrawIm2D(draw.type, draw.vertices2D.data(), int(draw.vertices2D.size()),
                 draw.indices.empty() ? nullptr : draw.indices.data(), int(draw.indices.size()));
        break;
    case ImmediateDraw::Draw3D:
        DrawIm3D(draw.type, draw.vertices3D.data(), int(draw.vertices3D.size()),
                 draw.indices.empty() ? nullptr : draw.indices.data(), int(draw.indices.size()),
                 draw.hasWorld ? draw.world : nullptr);
        break;
    case ImmediateDraw::ClearDraw: Clear(draw.hasColour ? draw.colour : nullptr, draw.depth); break;
    }
    CurrentRenderState() = saved;
}

// g_drewLastFrame is reset first, so a camera without a render target or a declined BeginFrame
// reports false and the game draws normally. On success the game's draws go to the main scene
// framebuffer and are recorded.
bool StartModern(gfx::Camera* camera, const float clearColour[4]) {
    g_drewLastFrame = false;
    gfx::RasterData* data = camera ? gfx::GetParentRasterData(camera->raster) : nullptr;
    RenderTarget* target = data ? data->renderTarget : nullptr;
    if (!target) return false;
    float view[16], projection[16];
    std::memcpy(view, CameraView(), sizeof view);
    std::memcpy(projection, CameraProjection(), sizeof projection);
    if (!BeginFrame(target->width, target->height, view, projection, clearColour)) return false;
    SetCamera(view, projection);
    g_destination = target;
    SetDestination(target->framebuffer, target->width, target->height);
    int width = 0, height = 0;
    const GLuint main = MainSceneFramebuffer(&width, &height);
    SetFramebufferTarget(main, width, height);
    g_recorder.draws.clear();
    BeginMeshRecording();
    SetDrawRecorder(&g_recorder);
    g_drawing = true;
    g_drewLastFrame = true;
    return true;
}

// The recorder is paused before the passes so their own replayed draws are not recorded again; it
// is removed only after they finish. Without a camera the near clip is 0.1.
void FinishModern(gfx::Camera* camera) {
    if (!g_drawing) return;
    g_drawing = false;
    g_recorder.meshes = EndMeshRecording();
    PauseDrawRecorder(true);
    RunPasses(camera ? gfx::GetCameraNearClip(camera) : 0.1f, nullptr);
    // Deletions held back during the frame happen now that nothing replays.
    SetDrawRecorder(nullptr);
    g_recorder.meshes.clear();
    g_recorder.draws.clear();
    if (g_destination) {
        // The graph wrote the single-sampled picture: it is the newest.
        g_destination->msNewer = false;
        SetRenderTarget(g_destination);
    }
}

bool ModernDrawing() { return g_drewLastFrame; }

void ResetGraphHistory() { ResetHistory(); }

}  // namespace

// Other lists replay meshes only. The main list interleaves immediate draws at their positions:
// with five meshes and two draws at position 2, meshes 0–1, both draws, then meshes 2–4. Positions
// past the mesh count are clamped. beforeFirstDraw runs once, only when something will be drawn.
void ReplayDrawList(DrawList list, void (*beforeFirstDraw)(void* context), void* context) {
    const std::vector<MeshCommand>& meshes = g_recorder.meshes;
    const std::vector<ImmediateDraw>& draws = g_recorder.draws;
    if (beforeFirstDraw && (!meshes.empty() || (list == DrawList::Main && !draws.empty())))
        beforeFirstDraw(context);
    if (list != DrawList::Main) {
        ReplayMeshCommands(meshes.data(), meshes.size(), int(list));
        return;
    }
    size_t done = 0;
    for (const ImmediateDraw& draw : draws) {
        const size_t upTo = std::min(draw.position, meshes.size());
        if (upTo > done) ReplayMeshCommands(meshes.data() + done, upTo - done, 0);
        done = std::max(done, upTo);
        ReplayImmediate(draw);
    }
    if (meshes.size() > done) ReplayMeshCommands(meshes.data() + done, meshes.size() - done, 0);
}

// Starts from the current hooks so only these four are replaced.
void InstallGraphSceneHooks() {
    SceneHooks hooks = GetSceneHooks();
    hooks.startModern = &StartModern;
    hooks.finishModern = &FinishModern;
    hooks.modernDrawing = &ModernDrawing;
    hooks.resetHistory = &ResetGraphHistory;
    SetSceneHooks(hooks);
}

}  // namespace render::graph
