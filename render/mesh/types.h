#pragma once
// The records of mesh drawing: the GPU vertex, a geometry's GPU mesh, the
// lights reaching an atomic, one mesh's draw parameters and a recorded draw.

#include <cstdint>
#include <vector>

#include "gfx/core/geometry.h"
#include "render/gl/api.h"
#include "render/gl/render_state.h"

namespace render {

struct PackMaterial;
struct Program;

// Attribute locations: 0 position, 1 normal, 2 colour, 5 uv, 6 tangent.
struct MeshVertex {
    float position[3];
    float normal[3];
    uint8_t colour[4];  // (0, 0, 0, 255) when the geometry is not prelit
    float uv[2];
    float tangent[4];  // w: handedness
};
static_assert(sizeof(MeshVertex) == 52, "the mesh vertex layout is 52 bytes");

// One run of the index buffer drawn with one material.
struct GpuMeshPart {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool strip = false;
    gfx::Material* material = nullptr;
    bool vertexAlpha = false;  // some prelight alpha is not 255
};

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    int vertexCount = 0;
    std::vector<GpuMeshPart> parts;
    gfx::Sphere bounds = {{0, 0, 0}, 0};
};

constexpr int kMaxLights = 8;
enum MeshLightType { kMeshLightDirectional = 1, kMeshLightPoint = 2 };

// Zero-initialised and free of padding, so that two sets compare by bytes.
struct LightSet {
    float ambient[3] = {0, 0, 0};
    int count = 0;
    struct Light {
        float type;  // kMeshLightDirectional or kMeshLightPoint
        float radius;
        float colour[3];
        float position[3];
        float direction[3];
    } lights[kMaxLights] = {};
};
bool SameLights(const LightSet& a, const LightSet& b);

enum MeshCategory { kCategoryDefault = 0, kCategoryWater = 1, kCategoryFoliage = 2, kCategoryLandscape = 3 };

struct DrawParams {
    float materialColour[4] = {1, 1, 1, 1};
    float surface[2] = {1, 1};  // ambient, diffuse
    bool needsBlending = false;
    Program* program = nullptr;  // the pack's, or none for "mesh"
    int category = kCategoryDefault;
    bool relight = false;
    const PackMaterial* pack = nullptr;
    gfx::Sphere bounds = {{0, 0, 0}, 0};  // model space
};

// A mesh draw kept while a render graph records.
struct MeshCommand {
    const GpuMesh* mesh = nullptr;
    int part = 0;
    float world[16] = {};
    float previousWorld[16] = {};
    DrawParams params;
    bool lit = false;
    LightSet lights;
    RenderState state;
    uint64_t key = 0;
};

}  // namespace render
