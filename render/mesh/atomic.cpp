// The default atomic renderer: an atomic's geometry drawn mesh by mesh with
// its material's texture and colour, the lights that reach it and the
// active pack's material settings. Landscape chunks (the world's own
// atomics) are told apart here: they are relit by the modern look, use the
// pack's landscape program and keep their meshes as the world reader made
// them.

#include <set>
#include <string>

#include "gfx/core/camera.h"
#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "render/mesh/gpu.h"
#include "render/mesh/lights.h"
#include "render/mesh/renderer.h"
#include "render/mesh/scene_hooks.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace render {

namespace {

// Draws one atomic. RenderAtomic skips an atomic with nothing to draw, and a shadow model while
// the modern pipeline draws with shadows on. It then tells whether the atomic is a landscape
// chunk, gets or builds its GPU mesh, turns its frame's world matrix column-major and gathers
// lights when the geometry is lit. For each mesh part, ParamsFor gives the DrawParams and
// SetMaterialTexture writes the part's texture into the current render state before DrawMesh draws
// or records it. The render state saved before the loop is put back after every part, so one
// part's texture never carries into the next part or back to the caller.
bool DiagnosticsOn() {
    // A function-local static, so the switch is read on the first call and held for the rest of
    // the run.
    static const bool on = SwitchOn("CORVUS_GFX_DIAG");
    return on;
}

bool IsLandscapeChunk(const gfx::Atomic* atomic) {
    // Chunk atomics hang on the world's own frame; a clump's never do, which
    // spares the walk over a finely cut landscape's chunks.
    if (!atomic->world || atomic->object.frame != atomic->world->frame) return false;
    // Linear in the chunk count; the frame test above keeps this walk to atomics on the world's
    // frame.
    for (const gfx::DrawChunk& chunk : atomic->world->chunks)
        if (chunk.atomic == atomic) return true;
    return false;
}

// Builds the per-part draw settings. The material colour is sent only under the modulate flag.
// Surface values come from the material, or from the geometry when there is none. A pack material,
// when the hook finds one, supplies program and category. Landscape parts also get the landscape
// category, relighting and possibly the landscape program.
DrawParams ParamsFor(const gfx::Geometry& geometry, const GpuMesh& mesh, const GpuMeshPart& part, bool landscape) {
    DrawParams params;
    const gfx::Material* material = part.material;
    if (material && (geometry.flags & gfx::kGeometryModulate)) {
        const gfx::RGBA c = material->colour;
        // Bytes 0..255 become 0..1; alpha 128 gives about 0.502, which DrawMeshNow takes as a
        // reason to blend because it is below 1.
        params.materialColour[0] = c.r / 255.0f, params.materialColour[1] = c.g / 255.0f;
        params.materialColour[2] = c.b / 255.0f, params.materialColour[3] = c.a / 255.0f;
    }
    const gfx::SurfaceProperties& surface = material ? material->surface : geometry.surface;
    params.surface[0] = surface.ambient;
    params.surface[1] = surface.diffuse;
    params.needsBlending = part.vertexAlpha;
    const SceneHooks& hooks = GetSceneHooks();
    // Null when there is no hook or no material, leaving program and category at their DrawParams
    // defaults.
    params.pack = hooks.packMaterial && material ? hooks.packMaterial(material) : nullptr;
    if (params.pack) {
        params.program = params.pack->program;
        params.category = params.pack->category;
    }
    if (landscape) {
        // Only the default category is replaced; a pack's own category stays.
        if (params.category == kCategoryDefault) params.category = kCategoryLandscape;
        // Only geometry without the lit flag is relit.
        params.relight = !(geometry.flags & gfx::kGeometryLit);
        // A pack's own program wins unless it has none or is marked category-only. For example, a
        // pack with a program and categoryProgramOnly false keeps its program.
        const bool onlyCategoryProgram = !params.pack || !params.pack->program || params.pack->categoryProgramOnly;
        if (onlyCategoryProgram && hooks.landscapeProgram)
            if (Program* program = hooks.landscapeProgram()) params.program = program;
    }
    params.bounds = mesh.bounds;
    return params;
}

// Writes the part's texture into the current render state. The raster data comes from the parent
// raster. A null material or texture clears raster, texture and both alpha flags.
void SetMaterialTexture(const gfx::Material* material) {
    RenderState& state = CurrentRenderState();
    const gfx::Texture* texture = material ? material->texture : nullptr;
    gfx::Raster* raster = texture ? texture->raster : nullptr;
    const gfx::RasterData* data = raster ? gfx::GetParentRasterData(raster) : nullptr;
    state.raster = raster;
    state.texture = data ? data->texture : nullptr;
    state.rasterHasAlpha = data && data->hasAlpha;
    state.rasterCutout = data && data->cutout;
    // Without a texture, filter and address keep their earlier values; RenderAtomic restores the
    // whole state after each part.
    if (texture) {
        state.filter = gfx::TextureFilterMode(texture);
        state.address = gfx::TextureAddressU(texture);
    }
}

// Once per texture name per run.
void LogDiagnostics(const gfx::Geometry& geometry, const GpuMesh& mesh,
                    const float world[16], const LightSet* lights, bool landscape) {
    // Shared by every call for the whole run, so a texture name reported for one atomic is not
    // reported again for any other. All untextured parts share "(none)".
    static std::set<std::string> seen;
    for (const GpuMeshPart& part : mesh.parts) {
        const gfx::Material* material = part.material;
        const gfx::Texture* texture = material ? material->texture : nullptr;
        const std::string name = texture && texture->name[0] ? texture->name : "(none)";
        if (!seen.insert(name).second) continue;
        gfx::Raster* raster = texture ? texture->raster : nullptr;
        const gfx::RasterData* data = raster ? gfx::GetParentRasterData(raster) : nullptr;
        PortLog("diag: alpha %s: hasAlpha %d cutout %d (%d%% hard) matAlpha %d", name.c_str(), data && data->hasAlpha,
                data && data->cutout, data ? data->nearBinaryPercent : 0, material ? material->colour.a : 255);
        // The mean prelight colour over all vertices, each channel 0 when there are no prelight
        // colours; it is the same for every part of the geometry.
        double sum[4] = {};
        const size_t n = geometry.prelight.size();
        for (const gfx::RGBA& c : geometry.prelight) sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
        for (double& s : sum) s = n ? s / double(n) : 0;
        const DrawParams params = ParamsFor(geometry, mesh, part, landscape);
        gfx::V3d first = {0, 0, 0};
        // The first vertex of the first morph target, moved by the column-major world matrix
        // (translation in elements 12..14), shows where in the world the mesh sits.
        if (!geometry.morphTargets[0].positions.empty()) {
            const gfx::V3d p = geometry.morphTargets[0].positions[0];
            first = {world[0] * p.x + world[4] * p.y + world[8] * p.z + world[12],
                     world[1] * p.x + world[5] * p.y + world[9] * p.z + world[13],
                     world[2] * p.x + world[6] * p.y + world[10] * p.z + world[14]};
        }
        const float* ambient = lights ? lights->ambient : nullptr;
        PortLog("diag: tex %s kind %d flags 0x%X verts %d prelight %.0f %.0f %.0f %.0f surf %.2f %.2f lights %d "
                "ambient %.2f %.2f %.2f at %.0f %.0f %.0f",
                name.c_str(), params.category, unsigned(geometry.flags), geometry.vertexCount, sum[0], sum[1], sum[2],
                sum[3], params.surface[0], params.surface[1], lights ? lights->count : -1, ambient ? ambient[0] : 0.0,
                ambient ? ambient[1] : 0.0, ambient ? ambient[2] : 0.0, first.x, first.y, first.z);
    }
}

}  // namespace

gfx::Atomic* RenderAtomic(gfx::Atomic* atomic) {
    // Every path past this one returns the atomic itself.
    if (!atomic) return nullptr;
    gfx::Geometry* geometry = atomic->geometry;
    // Geometry with no vertices or no morph targets draws nothing.
    if (!geometry || geometry->vertexCount <= 0 || geometry->morphTargets.empty()) return atomic;
    if (IsShadowModel(geometry) && ModernPipelineDrawing() && ShadowsOn()) return atomic;
    const bool landscape = IsLandscapeChunk(atomic);
    // Null when the extension slot is missing or the renderer has not started, and then nothing is
    // drawn.
    const GpuMesh* mesh = BuildGpuMesh(geometry, landscape);
    if (!mesh) return atomic;
    float world[16];
    // An atomic without a frame is drawn with the identity matrix.
    gfx::MatrixToColumnMajor(atomic->object.frame ? *gfx::GetFrameWorldMatrix(atomic->object.frame) : gfx::IdentityMatrix(),
                             world);

    LightSet lights;
    const bool lit = geometry->flags & gfx::kGeometryLit;
    if (lit) {
        LightQuery query;
        // The current world is preferred and the atomic's own world is the fallback; atomicInWorld
        // tells the light query whether the atomic belongs to the world being lit.
        query.world = static_cast<const gfx::World*>(gfx::GetCurrentWorld());
        if (!query.world) query.world = atomic->world;
        query.atomicInWorld = query.world && atomic->world == query.world;
        // Chunks count as having normals because BuildMeshData gives them stored or upward
        // normals.
        query.hasNormals = (geometry->flags & gfx::kGeometryNormals) || landscape;
        query.sphere = gfx::AtomicWorldBoundingSphere(atomic);
        lights = GatherLights(query);
    }
    if (DiagnosticsOn()) LogDiagnostics(*geometry, *mesh, world, lit ? &lights : nullptr, landscape);

    // The atomic's address serves as the draw key passed on to the recorder.
    const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(atomic));
    // Saved once; restoring it after each part undoes what SetMaterialTexture wrote.
    const RenderState saved = CurrentRenderState();
    for (size_t i = 0; i < mesh->parts.size(); ++i) {
        const GpuMeshPart& part = mesh->parts[i];
        const DrawParams params = ParamsFor(*geometry, *mesh, part, landscape);
        SetMaterialTexture(part.material);
        DrawMesh(mesh, int(i), world, params, lit ? &lights : nullptr, key);
        CurrentRenderState() = saved;
    }
    return atomic;
}

}  // namespace render
