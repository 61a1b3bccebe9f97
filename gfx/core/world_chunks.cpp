// After a world is read: vertices that neighbouring sectors share get one
// normal and one prelight colour (the exporter lit each sector alone, which
// shows as seams), then the sectors are regrouped into an N x N grid of
// draw chunks, each one geometry whose vertex count stays within 16-bit
// indices. The sectors keep positions, polygons and materials for the
// intersection queries; their other vertex arrays move into the chunks.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "gfx/core/clump.h"
#include "gfx/core/matrix.h"
#include "gfx/core/world.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace gfx {

namespace {

// The largest vertex total a chunk may have, so that every triangle index fits in 16 bits. A
// single sector may reach it alone, because the reader refuses sectors above 0xFFFF vertices.
constexpr size_t kMaxChunkVertices = 65535;

// Gathers every vertex that falls on one quantised position: a count, running sums for the
// averages, and the first values, which are used only to count differing places for the log.
struct Place {
    int count = 0;
    V3d normalSum = {0, 0, 0};
    uint32_t prelightSum[4] = {};
    V3d firstNormal = {0, 0, 0};
    RGBA firstPrelight = {};
    bool differentNormals = false;
    bool differentPrelight = false;
};

struct PlaceKeyHash {
    size_t operator()(const std::array<int64_t, 3>& k) const {
        return size_t(uint64_t(k[0]) * 73856093u ^ uint64_t(k[1]) * 19349663u ^ uint64_t(k[2]) * 83492791u);
    }
};

// Positions far outside any landscape (or not numbers) share the edge places.
int64_t Quantised(float value) {
    // Scaling by 8 places positions on a 1/8-unit grid: 1.06 becomes 8.48 and rounds to 8, while
    // 1.07 becomes 8.56 and rounds to 9. Not-a-number fails both comparisons and is pinned to
    // -1e15.
    const double scaled = double(value) * 8;
    return scaled > -1e15 && scaled < 1e15 ? std::llround(scaled) : (scaled > 0 ? int64_t(1e15) : int64_t(-1e15));
}

std::array<int64_t, 3> PlaceKey(V3d p) { return {Quantised(p.x), Quantised(p.y), Quantised(p.z)}; }

// The grid cell of a coordinate, clamped (not-a-number goes to the first).
int CellOf(float offset, float cell, int n) {
    // With cell 500 and n 2, offset 700 floors to 1, which is not below n - 1, so it clamps to 1.
    // Offset -5 floors to -1 and gives 0.
    const float index = std::floor(offset / cell);
    return index >= 0 ? (index < float(n - 1) ? int(index) : n - 1) : 0;
}

struct ChunkBuild {
    std::vector<size_t> sectors;
    size_t vertices = 0;
};

template <class T>
void Release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

Geometry* MakeChunkGeometry(World* world, const ChunkBuild& build, const std::vector<Material*>& materials) {
    const int sets = WorldTexCoordSetCount(world->format);
    uint32_t flags = kGeometryPositions | (uint32_t(sets) << 16);
    if (sets == 1) flags |= kGeometryTextured;
    if (sets == 2) flags |= kGeometryTextured2;
    if (world->format & kWorldPrelit) flags |= kGeometryPrelit;
    if (world->format & kWorldNormals) flags |= kGeometryNormals;
    size_t triangles = 0;
    for (size_t s : build.sectors) triangles += world->sectors[s].polygons.size();
    Geometry* geometry = CreateGeometry(int(build.vertices), int(triangles), flags);
    if (!geometry) return nullptr;
    MorphTarget& target = geometry->morphTargets[0];
    target.positions.reserve(build.vertices);
    // Maps a world material index to its index in this geometry, -1 until a triangle first uses
    // it. The first use appends the material with a new reference.
    std::vector<int> localMaterial(materials.size(), -1);
    for (size_t s : build.sectors) {
        const Sector& sector = world->sectors[s];
        // The offset of this sector's vertices within the chunk, added to each polygon index. It
        // fits in 16 bits because the chunk's vertex total is capped.
        const uint16_t base = uint16_t(target.positions.size());
        target.positions.insert(target.positions.end(), sector.positions.begin(), sector.positions.end());
        if (flags & kGeometryNormals) target.normals.insert(target.normals.end(), sector.normals.begin(), sector.normals.end());
        if (flags & kGeometryPrelit)
            geometry->prelight.insert(geometry->prelight.end(), sector.prelight.begin(), sector.prelight.end());
        for (int set = 0; set < sets; ++set)
            geometry->texCoords[set].insert(geometry->texCoords[set].end(), sector.texCoords[set].begin(),
                                            sector.texCoords[set].end());
        for (size_t p = 0; p < sector.polygons.size(); ++p) {
            const uint16_t worldMaterial = sector.materials[p];
            // A world without materials: the triangles keep none (and get no mesh).
            int noMaterial = 0xFFFF;
            // An index past the material list binds to a local variable holding 0xFFFF, so no
            // material is appended and the triangle keeps 0xFFFF. The reader sets every polygon to
            // 0 when the list is empty, and that ends up here.
            int& local = worldMaterial < materials.size() ? localMaterial[worldMaterial] : noMaterial;
            if (local < 0) {
                local = int(geometry->materials.size());
                geometry->materials.push_back(AddMaterialRef(materials[worldMaterial]));
            }
            const WorldPolygon& polygon = sector.polygons[p];
            geometry->triangles.push_back({{uint16_t(polygon.vertex[0] + base), uint16_t(polygon.vertex[1] + base),
                                            uint16_t(polygon.vertex[2] + base)},
                                           uint16_t(local)});
        }
    }
    target.sphere = BoundingSphereOf(target.positions.data(), target.positions.size());
    BuildMeshesFromTriangles(geometry);
    return geometry;
}

}  // namespace

int LandChunkGridSize() {
    // strtol stops at the first non-digit, so "4x" gives 4. No digits (end == text), zero, a
    // negative number or anything above 1024 falls back to 2.
    if (const char* text = SwitchText("CORVUS_LAND_CHUNKS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && n > 0 && n <= 1024) return int(n);
    }
    return 2;
}

void SmoothSectorBorders(World* world) {
    const bool normals = world->format & kWorldNormals, prelit = world->format & kWorldPrelit;
    if (!normals && !prelit) return;
    std::unordered_map<std::array<int64_t, 3>, size_t, PlaceKeyHash> index;
    std::vector<Place> places;
    std::vector<std::vector<size_t>> placeOf(world->sectors.size());
    for (size_t s = 0; s < world->sectors.size(); ++s) {
        Sector& sector = world->sectors[s];
        // Sectors without polygons take no part: their placeOf stays empty, so the second pass
        // skips them as well.
        if (sector.polygons.empty()) continue;
        placeOf[s].resize(sector.positions.size());
        for (size_t v = 0; v < sector.positions.size(); ++v) {
            // try_emplace stores the next place index only for a new key and otherwise returns the
            // existing one. All vertices with the same key therefore share a place, including two
            // vertices of the same sector.
            auto [it, added] = index.try_emplace(PlaceKey(sector.positions[v]), places.size());
            if (added) places.emplace_back();
            Place& place = places[it->second];
            placeOf[s][v] = it->second;
            if (normals) {
                const V3d n = sector.normals[v];
                if (place.count == 0) place.firstNormal = n;
                else if (Dot(n, place.firstNormal) < 0.995f) place.differentNormals = true;
                place.normalSum = Add(place.normalSum, n);
            }
            if (prelit) {
                const RGBA c = sector.prelight[v];
                // Only red, green and blue are compared, each with a tolerance of 6. Alpha is
                // still summed and averaged.
                if (place.count == 0) place.firstPrelight = c;
                else if (std::abs(c.r - place.firstPrelight.r) > 6 || std::abs(c.g - place.firstPrelight.g) > 6 ||
                         std::abs(c.b - place.firstPrelight.b) > 6)
                    place.differentPrelight = true;
                place.prelightSum[0] += c.r;
                place.prelightSum[1] += c.g;
                place.prelightSum[2] += c.b;
                place.prelightSum[3] += c.a;
            }
            ++place.count;
        }
    }
    int shared = 0, differentNormals = 0, differentPrelight = 0;
    for (const Place& place : places) {
        // A place seen only once is not shared, so it is neither counted here nor changed below.
        if (place.count < 2) continue;
        ++shared;
        differentNormals += place.differentNormals;
        differentPrelight += place.differentPrelight;
    }
    PortLog("RW: BSP borders: %d shared places, %d with different normals, %d with different prelight", shared,
            differentNormals, differentPrelight);
    for (size_t s = 0; s < world->sectors.size(); ++s) {
        Sector& sector = world->sectors[s];
        for (size_t v = 0; v < placeOf[s].size(); ++v) {
            const Place& place = places[placeOf[s][v]];
            if (place.count < 2) continue;
            if (normals) {
                const float length = std::sqrt(Dot(place.normalSum, place.normalSum));
                // Normalising the sum averages the directions. When they cancel, as two opposite
                // normals do, the length is near zero and the vertex keeps its own normal.
                if (length > 1e-6f) sector.normals[v] = Scale(place.normalSum, 1.0f / length);
            }
            if (prelit) {
                uint8_t channel[4];
                // Rounded average per channel: prelight values 100 and 103 sum to 203, and 203 / 2
                // + 0.5 gives 102.
                for (int c = 0; c < 4; ++c) channel[c] = uint8_t(double(place.prelightSum[c]) / place.count + 0.5);
                sector.prelight[v] = {channel[0], channel[1], channel[2], channel[3]};
            }
        }
    }
}

bool BuildDrawChunks(World* world, const std::vector<Material*>& materials) {
    const int n = LandChunkGridSize();
    const BBox& box = world->box;
    // The floor of one unit keeps the cell width positive for a flat box. For x from 0 to 1000
    // with n 2, each cell is 500 wide.
    const float cellX = std::max(1.0f, (box.sup.x - box.inf.x) / float(n));
    const float cellZ = std::max(1.0f, (box.sup.z - box.inf.z) / float(n));
    std::vector<std::vector<ChunkBuild>> cells(size_t(n) * size_t(n));
    for (size_t s = 0; s < world->sectors.size(); ++s) {
        const Sector& sector = world->sectors[s];
        if (sector.polygons.empty()) continue;
        // A sector is filed by its box centre alone, so a sector that crosses a cell border goes
        // wholly into one chunk.
        const V3d centre = Scale(Add(sector.box.sup, sector.box.inf), 0.5f);
        const int column = CellOf(centre.x - box.inf.x, cellX, n);
        const int row = CellOf(centre.z - box.inf.z, cellZ, n);
        std::vector<ChunkBuild>& cell = cells[size_t(row) * size_t(n) + size_t(column)];
        // A cell opens another chunk when the sector would push the total past the ceiling. With
        // 60000 vertices already gathered, a sector of 6000 starts a new chunk.
        if (cell.empty() || cell.back().vertices + sector.positions.size() > kMaxChunkVertices) cell.emplace_back();
        cell.back().sectors.push_back(s);
        cell.back().vertices += sector.positions.size();
    }
    for (const std::vector<ChunkBuild>& cell : cells)
        for (const ChunkBuild& build : cell) {
            DrawChunk chunk;
            chunk.geometry = MakeChunkGeometry(world, build, materials);
            chunk.atomic = CreateAtomic();
            // On failure only the pair being made is destroyed here. Chunks already pushed stay in
            // world->chunks for DestroyWorld, and the sectors keep their vertex arrays.
            if (!chunk.geometry || !chunk.atomic) {
                DestroyGeometry(chunk.geometry);
                DestroyAtomic(chunk.atomic);
                return false;
            }
            SetAtomicGeometry(chunk.atomic, chunk.geometry);
            chunk.atomic->object.frame = world->frame;
            chunk.atomic->world = world;
            // Each sector records its chunk's index, so that a visible sector can stamp that chunk
            // during rendering.
            for (size_t s : build.sectors) world->sectors[s].chunk = int(world->chunks.size());
            world->chunks.push_back(chunk);
        }
    // The chunks now hold copies of these arrays; swapping with an empty vector frees the storage,
    // which clear would keep.
    for (Sector& sector : world->sectors) {
        Release(sector.normals);
        Release(sector.prelight);
        for (auto& set : sector.texCoords) Release(set);
    }
    return true;
}

}  // namespace gfx
