#pragma once
// BSP worlds: the landscape's sectors (kept for collisions), its draw chunks,
// and the clumps, lights and cameras in it. See world.cpp.

#include <cstdint>
#include <vector>

#include "gfx/core/geometry.h"
#include "gfx/core/object.h"

namespace gfx {

struct Atomic;
struct Camera;
struct Clump;
struct Frame;
struct Light;
struct Stream;
struct World;

struct BBox {
    V3d sup;
    V3d inf;
};

// World format flags.
enum WorldFlags : uint32_t {
    kWorldTextured = 0x04,
    kWorldPrelit = 0x08,
    kWorldNormals = 0x10,
    kWorldTextured2 = 0x80,
};
int WorldTexCoordSetCount(uint32_t format);

struct WorldPolygon {
    uint16_t vertex[3];
    uint16_t spare;
    V3d normal;  // unit face normal
};

// A sector's polygons filed by the cells of a grid over its box (x and z)
// that their own boxes touch, built on the first query that needs it: a
// short segment then looks at a few cells instead of every polygon.
struct SectorPolygonGrid {
    int cells = 0;  // per side; 0 until built
    float cellX = 0, cellZ = 0;
    std::vector<uint32_t> firsts;   // cells * cells + 1 offsets into polygons
    std::vector<uint32_t> polygons;
};

struct Sector {
    World* world = nullptr;
    BBox box = {};
    std::vector<V3d> positions;
    std::vector<WorldPolygon> polygons;
    std::vector<uint16_t> materials;  // per polygon, into the world's material list
    // Only while the world is read: the draw chunks take them over.
    std::vector<V3d> normals;
    std::vector<RGBA> prelight;
    std::vector<V2d> texCoords[2];
    int chunk = -1;  // the draw chunk holding it, -1 for none
    SectorPolygonGrid grid;
};

struct DrawChunk {
    Geometry* geometry = nullptr;
    Atomic* atomic = nullptr;
    uint32_t stamp = 0;  // the render in which one of its sectors was last visible
};

using SectorRenderCallback = Sector* (*)(Sector* sector);

struct World {
    ObjectHeader object = {kTypeWorld, 0, 0, 0, nullptr};
    BBox box = {};
    V3d origin = {0, 0, 0};
    uint32_t format = 0;
    std::vector<Sector> sectors;
    std::vector<DrawChunk> chunks;
    Frame* frame = nullptr;  // carries the chunk atomics
    std::vector<Clump*> clumps;
    std::vector<Light*> globalLights;  // types below 128
    std::vector<Light*> localLights;
    std::vector<Camera*> cameras;
    SectorRenderCallback sectorRender = nullptr;  // none: stamp the sector's chunk
    uint32_t renderCounter = 0;
};

// The stream after FindChunk found a world chunk; none (logged) when bad.
World* ReadWorld(Stream* stream);
World* CreateWorld(const BBox* box);
// Frees sectors and chunks; clumps, lights and cameras only leave it.
bool DestroyWorld(World* world);
BBox* GetWorldBox(World* world);
const V3d* GetWorldOrigin(const World* world);
bool PointInWorld(const World* world, const V3d* point);
void SetWorldFlags(World* world, uint8_t flags);

World* AddCamera(World* world, Camera* camera);
World* AddClump(World* world, Clump* clump);
World* AddLight(World* world, Light* light);
World* RemoveCamera(World* world, Camera* camera);
World* RemoveClump(World* world, Clump* clump);
World* RemoveLight(World* world, Light* light);
World* GetCameraWorld(const Camera* camera);
// The world a light is in (lights keep no pointer to it), or none.
World* GetLightWorld(const Light* light);

void SetSectorRenderCallback(World* world, SectorRenderCallback callback);
SectorRenderCallback GetSectorRenderCallback(const World* world);
// Sectors in the current camera's view stamp their chunks; stamped chunks
// and the world's clumps are drawn.
World* RenderWorld(World* world);

// The number of chunks per side of the landscape grid: CORVUS_LAND_CHUNKS
// when it is a positive number, else 2.
int LandChunkGridSize();
// Averages normals and prelight of vertices that sectors share (within 1/8
// unit), then regroups the sectors into draw chunks. Part of ReadWorld;
// exposed for worlds made in code.
void SmoothSectorBorders(World* world);
bool BuildDrawChunks(World* world, const std::vector<Material*>& materials);

// The distance-to-land picture: N x N bytes, rows along z. False (out
// untouched) without draw chunks or water.
bool BuildShoreMask(World* world, bool (*isWater)(const Material* material), int size, float distance,
                    std::vector<uint8_t>& out);

}  // namespace gfx
