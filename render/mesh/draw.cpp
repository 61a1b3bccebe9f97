// One mesh part drawn now: program choice by pass, the render state with
// the mesh's blending, the uniforms of the mesh, its material and pack
// settings and its lights, then the indexed draw. In a depth or shadow
// pass only opaque, depth-writing meshes draw, with the depth programs
// (cut-out or opaque by the raster's alpha).

#include "render/mesh/draw.h"

#include <cstddef>
#include <cstring>

#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/texture.h"
#include "render/mesh/renderer.h"
#include "render/gl/program.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/mesh/scene_hooks.h"

namespace render {

namespace {

// Draws one mesh part. DrawMesh checks its arguments and passes the draw to the recorder while a
// recording is active; otherwise it calls DrawMeshNow with the same matrix as current and previous
// world. DrawMeshNow picks a program with ChooseProgram, applies render state and blending, then
// sends the uniforms to that program on every draw. Camera matrices are the exception: they are
// resent only after the camera generation changes. Pack values go through the kPackFields table
// and lights are sent as arrays. Last, it binds the mesh's vertex array and issues one indexed
// draw over the part's index range.
constexpr int kNormalMapUnit = 10;
constexpr int kSpecularMapUnit = 11;

// The pack material values and the uniforms they go to.
struct PackField {
    Uniform uniform;
    // A pointer to a member array of four floats; only the first `components` are sent, so
    // NormalCenter sends 3 of 4.
    float (PackMaterial::*values)[4];
    int components;
};
constexpr PackField kPackFields[] = {
    {Uniform::Sway, &PackMaterial::sway, 1},
    {Uniform::NormalMode, &PackMaterial::normalMode, 1},
    {Uniform::NormalParams, &PackMaterial::normalParams, 4},
    {Uniform::NormalCenter, &PackMaterial::normalCenter, 3},
    {Uniform::Wrap, &PackMaterial::wrap, 1},
    {Uniform::DiffuseMin, &PackMaterial::diffuseMin, 1},
    {Uniform::FaceFix, &PackMaterial::faceFix, 1},
    {Uniform::Maps, &PackMaterial::maps, 2},
    {Uniform::Pbr, &PackMaterial::pbr, 4},
};

bool IsDepthPass(PassKind kind) { return kind == PassKind::Depth || kind == PassKind::Shadow; }

void SendCamera(Program* program) {
    // The generation is cached on each program, so View and Proj go to a given program once per
    // camera change.
    if (program->cameraGeneration == CameraGeneration()) return;
    program->cameraGeneration = CameraGeneration();
    SetUniformMatrix(program, Uniform::View, CameraView());
    SetUniformMatrix(program, Uniform::Proj, CameraProjection());
}

void SendPack(Program* program, const DrawParams& params, const float world[16]) {
    const PackMaterial& pack = *params.pack;
    for (const PackField& field : kPackFields) SetUniform(program, field.uniform, field.components, pack.*field.values);
    SetUniform1(program, Uniform::Category, float(params.category));
    const gfx::Sphere& s = params.bounds;
    // w carries the radius only when boundsFromObject is set, else 0; the world-space centre below
    // reuses the same w.
    const float bounds[4] = {s.center.x, s.center.y, s.center.z, pack.boundsFromObject ? s.radius : 0.0f};
    SetUniform(program, Uniform::Bounds, 4, bounds);
    // The object-space centre moved by the column-major world matrix.
    const float worldCentre[4] = {
        world[0] * s.center.x + world[4] * s.center.y + world[8] * s.center.z + world[12],
        world[1] * s.center.x + world[5] * s.center.y + world[9] * s.center.z + world[13],
        world[2] * s.center.x + world[6] * s.center.y + world[10] * s.center.z + world[14], bounds[3]};
    SetUniform(program, Uniform::BoundsWorld, 4, worldCentre);
    if (pack.normalMap) BindTextureCached(kNormalMapUnit, pack.normalMap->name);
    if (pack.specularMap) BindTextureCached(kSpecularMapUnit, pack.specularMap->name);
}

void SendLights(Program* program, const LightSet* lights) {
    SetUniform1(program, Uniform::Lit, lights ? 1.0f : 0.0f);
    if (!lights) {
        SetUniformInt(program, Uniform::NumLights, 0);
        return;
    }
    SetUniform(program, Uniform::Ambient, 3, lights->ambient);
    SetUniformInt(program, Uniform::NumLights, lights->count);
    if (lights->count <= 0) return;
    // Filled for the first count lights and sent as arrays of count elements; a negative location
    // means the program lacks that uniform, and the upload is skipped.
    float params[kMaxLights][4] = {}, position[kMaxLights][3], direction[kMaxLights][3], colour[kMaxLights][3];
    for (int i = 0; i < lights->count; ++i) {
        const LightSet::Light& light = lights->lights[i];
        params[i][0] = light.type;
        params[i][1] = light.radius;
        std::memcpy(position[i], light.position, sizeof position[i]);
        std::memcpy(direction[i], light.direction, sizeof direction[i]);
        std::memcpy(colour[i], light.colour, sizeof colour[i]);
    }
    if (GLint at = program->Location(Uniform::LightParams); at >= 0) gl.Uniform4fv(at, lights->count, params[0]);
    if (GLint at = program->Location(Uniform::LightPosition); at >= 0) gl.Uniform3fv(at, lights->count, position[0]);
    if (GLint at = program->Location(Uniform::LightDirection); at >= 0) gl.Uniform3fv(at, lights->count, direction[0]);
    if (GLint at = program->Location(Uniform::LightColor); at >= 0) gl.Uniform3fv(at, lights->count, colour[0]);
}

// The program for this pass, or null when the mesh does not draw in it.
Program* ChooseProgram(const DrawParams& params, bool blend) {
    const PassState& pass = CurrentPass();
    Program* program = params.program ? params.program : GetProgram(BuiltinProgram::Mesh);
    if (!IsDepthPass(pass.kind)) return program;
    const RenderState& state = CurrentRenderState();
    // Blended or non-depth-writing meshes do not draw in depth or shadow passes.
    if (!state.zWrite || blend) return nullptr;
    const bool alpha = state.raster && state.rasterHasAlpha;
    // A pack program with depth variants uses them; otherwise the built-in depth programs are
    // used, with the cut-out one when the raster has alpha.
    if (params.program && params.program->depth) return alpha ? params.program->depth : params.program->depthOpaque;
    return GetProgram(alpha ? BuiltinProgram::Depth : BuiltinProgram::DepthOpaque);
}

}  // namespace

void DrawMeshNow(const GpuMesh& mesh, int part, const float world[16], const float previousWorld[16],
                 const DrawParams& params, const LightSet* lights, int instances) {
    // An invalid or empty part draws nothing.
    if (part < 0 || size_t(part) >= mesh.parts.size()) return;
    const GpuMeshPart& run = mesh.parts[size_t(part)];
    if (run.indexCount == 0) return;
    // Vertex alpha or material alpha below 1 means blending; colour alpha 200 gives about 0.784
    // and so blends.
    const bool blend = params.needsBlending || params.materialColour[3] < 1;
    Program* program = ChooseProgram(params, blend);
    if (!program) return;
    const PassState& pass = CurrentPass();
    const RenderState& state = CurrentRenderState();

    if (IsDepthPass(pass.kind)) {
        ApplyRenderState(program, false);
        // Depth programs write motion vectors, which must not blend.
        SetBlendCached(false, GL_ONE, GL_ZERO);
        const bool alpha = state.raster && state.rasterHasAlpha;
        SetUniform1(program, Uniform::Cutout, alpha ? 1.0f : 0.0f);
        // 0.5 only in the depth pass on a cut-out raster; shadow passes and other rasters cut at
        // 0.8.
        SetUniform1(program, Uniform::AlphaCut, pass.kind == PassKind::Depth && state.rasterCutout ? 0.5f : 0.8f);
    } else {
        ApplyRenderState(program, blend);
        // Ambient occlusion only for opaque, depth-writing meshes.
        SetUniform1(program, Uniform::UseAo, state.zWrite && !blend ? 1.0f : 0.0f);
    }
    SetUniformMatrix(program, Uniform::World, world);
    SetUniformMatrix(program, Uniform::PrevWorld, previousWorld);
    SendCamera(program);
    SetUniform1(program, Uniform::Instanced, instances > 0 ? 1.0f : 0.0f);
    SetUniform(program, Uniform::MatColor, 4, params.materialColour);
    SetUniform(program, Uniform::Surface, 2, params.surface);
    SetUniform1(program, Uniform::Kind, float(params.category));
    SetUniform1(program, Uniform::Relight, params.relight ? 1.0f : 0.0f);
    if (params.pack) SendPack(program, params, world);
    SetUniform1(program, Uniform::Time, CurrentTime());
    const Viewport viewport = CurrentViewport();
    const float resolution[2] = {float(viewport.width), float(viewport.height)};
    SetUniform(program, Uniform::Resolution, 2, resolution);
    SendLights(program, lights);

    BindVertexArrayCached(mesh.vertexArray);
    const GLenum mode = run.strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    // A byte offset into the bound element buffer: firstIndex 300 gives 600 bytes.
    const void* offset = reinterpret_cast<const void*>(size_t(run.firstIndex) * sizeof(uint16_t));
    if (instances > 0) gl.DrawElementsInstanced(mode, GLsizei(run.indexCount), GL_UNSIGNED_SHORT, offset, instances);
    else gl.DrawElements(mode, GLsizei(run.indexCount), GL_UNSIGNED_SHORT, offset);
    CountDraw();
    MarkTargetDrawn();
}

void DrawMesh(const GpuMesh* mesh, int part, const float world[16], const DrawParams& params, const LightSet* lights,
              uint64_t key) {
    if (!mesh || !world || part < 0 || size_t(part) >= mesh->parts.size()) return;
    if (MeshRecording()) {
        RecordMeshDraw(mesh, part, world, params, lights, key);
        return;
    }
    // The current matrix also serves as the previous one.
    DrawMeshNow(*mesh, part, world, world, params, lights, 0);
}

}  // namespace render
