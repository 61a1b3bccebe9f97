#pragma once
// Geometry: vertices, triangles, morph targets, a material list and meshes,
// reference counted and shared by atomics. See geometry.cpp.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/core/material.h"
#include "gfx/core/types.h"

namespace gfx {

struct Stream;

struct Sphere {
    V3d center;
    float radius;
};

// Geometry format flags.
enum GeometryFlags : uint32_t {
    kGeometryStrips = 0x01,
    kGeometryPositions = 0x02,
    kGeometryTextured = 0x04,
    kGeometryPrelit = 0x08,
    kGeometryNormals = 0x10,
    kGeometryLit = 0x20,
    kGeometryModulate = 0x40,
    kGeometryTextured2 = 0x80,
    kGeometryNative = 0x01000000,
};
constexpr int kMaxTexCoordSets = 8;

struct Triangle {
    uint16_t vertex[3];
    uint16_t material;
};

struct MorphTarget {
    Sphere sphere = {{0, 0, 0}, 0};
    std::vector<V3d> positions;
    std::vector<V3d> normals;
};

// A run of the shared index array drawn with one material (none when the
// index was outside the material list).
struct Mesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Material* material = nullptr;
};

struct MeshList {
    uint32_t flags = 0;  // 0 triangle lists, 1 triangle strips
    std::vector<Mesh> meshes;
    std::vector<uint16_t> indices;
};

struct Geometry {
    uint32_t flags = 0;
    int vertexCount = 0;
    int triangleCount = 0;
    std::vector<Triangle> triangles;
    std::vector<RGBA> prelight;
    std::vector<V2d> texCoords[kMaxTexCoordSets];
    std::vector<MorphTarget> morphTargets;
    SurfaceProperties surface;
    std::vector<Material*> materials;  // one reference per entry
    MeshList meshList;
    int refCount = 1;
};

// The number of texture-coordinate sets the flags announce.
int TexCoordSetCount(uint32_t flags);

// One morph target, vertex arrays of the given sizes.
Geometry* CreateGeometry(int vertexCount, int triangleCount, uint32_t flags);
// Lowers the count; at zero releases the materials and frees the geometry.
bool DestroyGeometry(Geometry* geometry);
Geometry* AddGeometryRef(Geometry* geometry);

// The stream at a geometry chunk's data; none (logged) when it is bad.
Geometry* ReadGeometry(Stream* stream);
// The stream at a material list chunk's data; false (logged) when bad, with
// nothing added.
bool ReadMaterialList(Stream* stream, const SurfaceProperties& surface, std::vector<Material*>& materials);

// One triangle-list mesh per material with triangles, in material order.
void BuildMeshesFromTriangles(Geometry* geometry);
// The centre of the vertices' box and the largest distance from it.
Sphere BoundingSphereOf(const V3d* positions, size_t count);

void SetSurfaceProperties(Geometry* geometry, float ambient, float specular, float diffuse);
Geometry* ForAllMaterials(Geometry* geometry, Material* (*callback)(Material* material, void* data), void* data);
MorphTarget* GetMorphTarget(Geometry* geometry, int index);
int GetVertexCount(const Geometry* geometry);

// The texture of that name from the current dictionary, else read through
// the texture reader and added to it.
Texture* FindOrReadTexture(const char* name, const char* maskName);
// The mask-name fallback asked when a material names no mask (none by
// default): fills `mask` (capacity bytes) and returns true when it has one.
using MaskNameHook = bool (*)(const char* name, char* mask, size_t capacity);
void SetMaskNameHook(MaskNameHook hook);

}  // namespace gfx
