// The shore mask: how far each cell of an N x N grid over the world lies
// from land, in bytes (0 on land, 255 at the given distance or beyond). The
// modern look shades water by it. Triangles of the draw chunks are
// rasterised into the grid at cell centres (land wins over water), then a
// two-pass chamfer transform spreads the distance from the land cells.

#include <algorithm>
#include <cmath>

#include "gfx/core/world.h"
#include "gfx/core/matrix.h"

namespace gfx {

namespace {

// Start distance of water and of cells no triangle reached; with no land cell it survives both
// passes and the output is 255 everywhere.
constexpr float kUnreached = 1e9f;

// A grid bound clamped to 0 .. n - 1 before it becomes an integer.
int GridIndex(float value, int n) { return value >= 0 ? (value < float(n - 1) ? int(value) : n - 1) : 0; }

// Twice the signed area of a, b, p; its sign tells which side of the line from a to b the point p
// lies on.
float Edge(float ax, float az, float bx, float bz, float px, float pz) {
    return (bx - ax) * (pz - az) - (bz - az) * (px - ax);
}

}  // namespace

bool BuildShoreMask(World* world, bool (*isWater)(const Material*), int size, float distance,
                    std::vector<uint8_t>& out) {
    // !(distance > 0) also rejects NaN; on any false return out is left untouched.
    if (!world || !isWater || world->chunks.empty() || size <= 0 || !(distance > 0)) return false;
    const BBox& box = world->box;
    if (!(box.sup.x > box.inf.x) || !(box.sup.z > box.inf.z)) return false;
    const int n = size;
    const float cx = (box.sup.x - box.inf.x) / float(n), cz = (box.sup.z - box.inf.z) / float(n);
    std::vector<uint8_t> cells(size_t(n) * size_t(n), 0);
    bool anyWater = false;
    for (const DrawChunk& chunk : world->chunks) {
        const Geometry* geometry = chunk.geometry;
        if (!geometry || geometry->morphTargets.empty()) continue;
        const std::vector<V3d>& positions = geometry->morphTargets[0].positions;
        for (const Triangle& triangle : geometry->triangles) {
            // A material index past the list gives isWater a null material.
            const Material* material =
                triangle.material < geometry->materials.size() ? geometry->materials[triangle.material] : nullptr;
            const bool water = isWater(material);
            float gx[3], gz[3];
            for (int i = 0; i < 3; ++i) {
                const V3d& p = positions[triangle.vertex[i]];
                // Subtracting a half puts cell centres on whole numbers: a box from 0 to 100 in x
                // with n = 10 maps x = 25 to 2.0, the centre of cell 2.
                gx[i] = (p.x - box.inf.x) / cx - 0.5f;
                gz[i] = (p.z - box.inf.z) / cz - 0.5f;
            }
            const float area = Edge(gx[0], gz[0], gx[1], gz[1], gx[2], gz[2]);
            // Triangles flat in x-z, such as walls, cover no centre and do not count towards
            // anyWater.
            if (std::fabs(area) < 1e-6f) continue;
            anyWater |= water;
            const int k0 = GridIndex(std::floor(std::min({gx[0], gx[1], gx[2]})), n);
            const int k1 = GridIndex(std::ceil(std::max({gx[0], gx[1], gx[2]})), n);
            const int j0 = GridIndex(std::floor(std::min({gz[0], gz[1], gz[2]})), n);
            const int j1 = GridIndex(std::ceil(std::max({gz[0], gz[1], gz[2]})), n);
            const uint8_t mark = water ? 1 : 2;
            for (int j = j0; j <= j1; ++j)
                for (int k = k0; k <= k1; ++k) {
                    const float e0 = Edge(gx[0], gz[0], gx[1], gz[1], float(k), float(j));
                    const float e1 = Edge(gx[1], gz[1], gx[2], gz[2], float(k), float(j));
                    const float e2 = Edge(gx[2], gz[2], gx[0], gz[0], float(k), float(j));
                    // Either winding passes and centres on an edge count as inside, so a centre on
                    // a shared edge is marked by both triangles.
                    const bool inside = area > 0 ? (e0 >= 0 && e1 >= 0 && e2 >= 0) : (e0 <= 0 && e1 <= 0 && e2 <= 0);
                    if (!inside) continue;
                    uint8_t& cell = cells[size_t(j) * size_t(n) + size_t(k)];
                    // Marks only rise (0 untouched, 1 water, 2 land), so land wins wherever both
                    // cover a centre.
                    cell = std::max(cell, mark);
                }
        }
    }
    if (!anyWater) return false;

    std::vector<float> d(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) d[i] = cells[i] == 2 ? 0.0f : kUnreached;
    // Straight steps cost the mean cell size and diagonal ones that times the square root of two.
    const float s = (cx + cz) / 2, diagonal = s * 1.4142135f;
    auto at = [&](int j, int k) -> float& { return d[size_t(j) * size_t(n) + size_t(k)]; };
    // Forward pass from the finished left and upper neighbours; the backward pass mirrors it, and
    // the two together give each cell the chamfer distance to its nearest land cell.
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            float& v = at(j, k);
            if (k > 0) v = std::min(v, at(j, k - 1) + s);
            if (j > 0) {
                v = std::min(v, at(j - 1, k) + s);
                if (k > 0) v = std::min(v, at(j - 1, k - 1) + diagonal);
                if (k < n - 1) v = std::min(v, at(j - 1, k + 1) + diagonal);
            }
        }
    for (int j = n - 1; j >= 0; --j)
        for (int k = n - 1; k >= 0; --k) {
            float& v = at(j, k);
            if (k < n - 1) v = std::min(v, at(j, k + 1) + s);
            if (j < n - 1) {
                v = std::min(v, at(j + 1, k) + s);
                if (k < n - 1) v = std::min(v, at(j + 1, k + 1) + diagonal);
                if (k > 0) v = std::min(v, at(j + 1, k - 1) + diagonal);
            }
        }
    out.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        out[i] = uint8_t(std::min(d[i] / distance * 255.0f + 0.5f, 255.0f));
    return true;
}

}  // namespace gfx
