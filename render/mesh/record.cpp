// Recorded mesh draws for the render graph. A recording keeps each draw
// with a copy of the render state and the lights, and the object's world
// matrix of the last recording (by its 64-bit key), which the depth
// programs turn into motion vectors. Replaying walks the commands in order
// and merges each run of draws that differ only in their matrices into one
// instanced draw: a forest of identical trees costs one call.

#include <cstring>
#include <unordered_map>

#include "render/mesh/draw.h"
#include "render/mesh/gpu.h"
#include "render/mesh/renderer.h"
#include "render/gl/program.h"
#include "render/gl/renderer.h"
#include "startup/switches.h"

namespace render {

namespace {

struct History {
    float last[16];
    float previous[16];
    uint64_t recording;
};

bool g_recording = false;
uint64_t g_recordingNumber = 0;
std::vector<MeshCommand> g_commands;
std::unordered_map<uint64_t, History> g_history;
int g_changedObjects = 0;
std::vector<float> g_instanceMatrices;
// Asked on every replay: read once.
CachedFlag g_noInstancing{"CORVUS_NOINSTANCE"};

bool SameMatrix(const float a[16], const float b[16]) { return std::memcmp(a, b, sizeof(float) * 16) == 0; }

bool SameColour(const float a[], const float b[], int count) {
    for (int i = 0; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool SameState(const RenderState& a, const RenderState& b) {
    return a.raster == b.raster && a.texture == b.texture && a.rasterHasAlpha == b.rasterHasAlpha &&
           a.rasterCutout == b.rasterCutout && a.filter == b.filter && a.address == b.address &&
           a.sourceBlend == b.sourceBlend && a.destinationBlend == b.destinationBlend &&
           a.vertexAlpha == b.vertexAlpha && a.zTest == b.zTest && a.zWrite == b.zWrite && a.fog == b.fog &&
           a.fogColourPacked == b.fogColourPacked && a.fogTableIndex == b.fogTableIndex &&
           a.constantFog == b.constantFog && a.fogStart == b.fogStart && a.fogEnd == b.fogEnd &&
           a.alphaFloor == b.alphaFloor && a.emissive == b.emissive;
}

bool CanShareDraw(const MeshCommand& a, const MeshCommand& b) {
    const DrawParams &p = a.params, &q = b.params;
    if (a.mesh != b.mesh || a.part != b.part || p.program != q.program) return false;
    // A pack program with its own depth variants may move vertices per object.
    if (p.program && p.program->depth) return false;
    if (p.pack != q.pack || p.category != q.category || !SameColour(p.materialColour, q.materialColour, 4) ||
        !SameColour(p.surface, q.surface, 2) || p.needsBlending != q.needsBlending || p.relight != q.relight)
        return false;
    if (a.lit != b.lit || (a.lit && !SameLights(a.lights, b.lights))) return false;
    return SameState(a.state, b.state);
}

PassKind KindOf(int passKind) {
    switch (passKind) {
    case 1: return PassKind::Depth;
    case 2: return PassKind::Shadow;
    default: return PassKind::Main;
    }
}

// The matrix the object had in the last recording (its current one when
// unknown); counts it once per recording when it moved.
void PreviousMatrix(uint64_t key, const float world[16], float out[16]) {
    if (key == 0) {
        std::memcpy(out, world, sizeof(float) * 16);
        return;
    }
    auto [it, added] = g_history.try_emplace(key);
    History& h = it->second;
    if (added) {
        std::memcpy(h.last, world, sizeof h.last);
        std::memcpy(h.previous, world, sizeof h.previous);
        h.recording = g_recordingNumber;
    } else if (h.recording != g_recordingNumber) {
        std::memcpy(h.previous, h.last, sizeof h.previous);
        std::memcpy(h.last, world, sizeof h.last);
        h.recording = g_recordingNumber;
        if (!SameMatrix(h.previous, world)) ++g_changedObjects;
    }
    std::memcpy(out, h.previous, sizeof(float) * 16);
}

}  // namespace

void BeginMeshRecording() {
    // Objects not drawn in the last recording are gone or hidden: a later
    // return starts without motion.
    for (auto it = g_history.begin(); it != g_history.end();)
        it = it->second.recording != g_recordingNumber ? g_history.erase(it) : std::next(it);
    ++g_recordingNumber;
    g_recording = true;
    g_commands.clear();
    g_changedObjects = 0;
}

std::vector<MeshCommand> EndMeshRecording() {
    g_recording = false;
    std::vector<MeshCommand> commands;
    commands.swap(g_commands);
    return commands;
}

bool MeshRecording() { return g_recording; }

int ChangedObjectCount() { return g_changedObjects; }

void RecordMeshDraw(const GpuMesh* mesh, int part, const float world[16], const DrawParams& params,
                    const LightSet* lights, uint64_t key) {
    MeshCommand& command = g_commands.emplace_back();
    command.mesh = mesh;
    command.part = part;
    std::memcpy(command.world, world, sizeof command.world);
    PreviousMatrix(key, world, command.previousWorld);
    command.params = params;
    command.lit = lights != nullptr;
    if (lights) command.lights = *lights;
    command.state = CurrentRenderState();
    command.key = key;
}

size_t RecordedMeshCommandCount() { return g_commands.size(); }

void ReplayMeshCommands(const std::vector<MeshCommand>& commands, int passKind) {
    ReplayMeshCommands(commands.data(), commands.size(), passKind);
}

void ReplayMeshCommands(const MeshCommand* commands, size_t count, int passKind) {
    PassState& pass = CurrentPass();
    const PassKind savedKind = pass.kind;
    const RenderState savedState = CurrentRenderState();
    pass.kind = KindOf(passKind);
    const bool instancing = !g_noInstancing.On();
    for (size_t i = 0; i < count;) {
        size_t end = i + 1;
        if (instancing)
            while (end < count && CanShareDraw(commands[i], commands[end])) ++end;
        const MeshCommand& first = commands[i];
        CurrentRenderState() = first.state;
        const LightSet* lights = first.lit ? &first.lights : nullptr;
        if (first.mesh && end - i > 1) {
            g_instanceMatrices.resize((end - i) * 32);
            for (size_t k = i; k < end; ++k) {
                std::memcpy(&g_instanceMatrices[(k - i) * 32], commands[k].world, sizeof(float) * 16);
                std::memcpy(&g_instanceMatrices[(k - i) * 32 + 16], commands[k].previousWorld, sizeof(float) * 16);
            }
            UploadInstanceMatrices(g_instanceMatrices.data(), end - i);
            DrawMeshNow(*first.mesh, first.part, first.world, first.previousWorld, first.params, lights, int(end - i));
        } else if (first.mesh) {
            DrawMeshNow(*first.mesh, first.part, first.world, first.previousWorld, first.params, lights, 0);
        }
        i = end;
    }
    CurrentRenderState() = savedState;
    pass.kind = savedKind;
}

}  // namespace render
