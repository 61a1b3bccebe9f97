// Collision and line-of-sight queries of the game. World triangles are
// found sector by sector: a sector's box is tested first (slab test for a
// line, closest point for a sphere), so a query only looks at the polygons
// of the few sectors it passes through, and within a sector only the
// polygons filed in the grid cells its extent covers. Atomics are tested by
// their world bounding spheres; one atomic's triangles in world space.
// Callbacks get every hit, in storage order, and stop the walk by returning
// none; they may change the world and nest queries.
// Each query adds its time and one call to its counters.

#include "gfx/core/intersect.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "gfx/core/clump.h"
#include "gfx/core/matrix.h"
#include "gfx/core/frame.h"
#include "gfx/core/world.h"
#include "startup/log.h"

namespace gfx {

namespace {

// Running totals for every query kind; they are only ever added to, and IntersectionTimes hands
// them out.
IntersectionStats g_times = {};
// Shared by all primitive types, so only the first unsupported query of the run is logged.
bool g_unsupportedLogged = false;

// Counts the call when constructed and adds the elapsed milliseconds when destroyed, so a query's
// time is booked on every return path, including a callback stopping the walk.
class QueryTimer {
public:
    QueryTimer(double& ms, uint64_t& calls) : ms_(ms), start_(std::chrono::steady_clock::now()) { ++calls; }
    ~QueryTimer() {
        ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    double& ms_;
    std::chrono::steady_clock::time_point start_;
};

// Only lines and spheres are answered; for any other type the query returns having found nothing.
bool Supported(const Intersection* primitive) {
    if (primitive->type == kIntersectLine || primitive->type == kIntersectSphere) return true;
    if (!g_unsupportedLogged) {
        g_unsupportedLogged = true;
        PortLog("RW: intersection type %d not ported", primitive->type);
    }
    return false;
}

// Slab test: each axis narrows the range [t0, t1] of fractions along the line that lie inside the
// box, and an empty range is a miss. For a line from x = -5 to x = 5 and a box spanning x 0..2,
// delta is 10 and the slab gives 0.5..0.7, so only that part of the line can be inside.
bool LineMeetsBox(const Line& line, const BBox& box) {
    const float start[3] = {line.start.x, line.start.y, line.start.z};
    const float delta[3] = {line.end.x - line.start.x, line.end.y - line.start.y, line.end.z - line.start.z};
    const float lo[3] = {box.inf.x, box.inf.y, box.inf.z};
    const float hi[3] = {box.sup.x, box.sup.y, box.sup.z};
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // A line parallel to this axis never enters or leaves the slab, so it is inside for all t
        // or for none; this also avoids dividing by zero.
        if (delta[axis] == 0) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - start[axis]) / delta[axis];
        float b = (hi[axis] - start[axis]) / delta[axis];
        // A negative delta reaches the far face first.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// The box's point nearest the centre is the centre clamped into the box; the sphere meets the box
// exactly when that point lies within the radius, and a centre inside the box gives distance zero.
bool SphereMeetsBox(V3d centre, float radius, const BBox& box) {
    const V3d closest = {std::clamp(centre.x, box.inf.x, box.sup.x), std::clamp(centre.y, box.inf.y, box.sup.y),
                         std::clamp(centre.z, box.inf.z, box.sup.z)};
    const V3d d = Sub(centre, closest);
    return Dot(d, d) <= radius * radius;
}

// Dispatches on the type alone: anything that is not a line is treated as a sphere.
bool PrimitiveHitsTriangle(const Intersection* primitive, V3d a, V3d b, V3d c, float* distance) {
    return primitive->type == kIntersectLine ? LineHitsTriangle(primitive->line, a, b, c, distance)
                                             : SphereHitsTriangle(primitive->centre, primitive->radius, a, b, c, distance);
}

// Returns the triangle's point nearest p by finding which region p falls in; the first test that
// succeeds decides.
V3d ClosestPointOnTriangle(V3d p, V3d a, V3d b, V3d c) {
    // Voronoi regions of the vertices, edges and face, in that order.
    const V3d ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const V3d bp = Sub(p, b);
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unnormalised barycentric weights of c, b and a; a non-positive one,
    // with the dot tests beside it, puts p in the region of the opposite edge.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return Add(a, Scale(ab, d1 / (d1 - d3)));
    const V3d cp = Sub(p, c);
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return Add(a, Scale(ac, d2 / (d2 - d6)));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return Add(b, Scale(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    // Inside the face: the weights vb and vc over the sum of all three give the point's position
    // along ab and ac.
    const float denominator = 1.0f / (va + vb + vc);
    return Add(a, Add(Scale(ab, vb * denominator), Scale(ac, vc * denominator)));
}

// Whether a line or sphere primitive meets a bounding sphere, and where:
// for a line the fraction along it where it enters (0 from inside), for a
// sphere the distance of the centres over the sum of the radii.
bool PrimitiveMeetsSphere(const Intersection* primitive, const Sphere& sphere, float* distance) {
    if (primitive->type == kIntersectLine) {
        const V3d d = Sub(primitive->line.end, primitive->line.start);
        const V3d m = Sub(primitive->line.start, sphere.center);
        // c is the start's squared distance from the centre minus the squared radius; a
        // non-positive value means the start is already inside.
        const float c = Dot(m, m) - sphere.radius * sphere.radius;
        if (c <= 0) {
            *distance = 0;
            return true;
        }
        const float a = Dot(d, d), b = Dot(m, d);
        const float discriminant = b * b - a * c;
        // A zero-length line that starts outside cannot enter, and a negative discriminant means
        // even the infinite line misses.
        if (a <= 0 || discriminant < 0) return false;
        *distance = (-b - std::sqrt(discriminant)) / a;
        return *distance >= 0 && *distance <= 1;
    }
    const V3d d = Sub(primitive->centre, sphere.center);
    const float centres = std::sqrt(Dot(d, d)), sum = primitive->radius + sphere.radius;
    // The test is strictly less, so spheres that only touch do not count, and NaN fails too; the
    // distance falls in [0, 1).
    if (!(centres < sum)) return false;
    *distance = centres / sum;
    return true;
}

// The axis-aligned box around the primitive, used only to pick grid cells; the larger corner comes
// first.
BBox PrimitiveExtent(const Intersection& primitive) {
    if (primitive.type == kIntersectLine) {
        const Line& l = primitive.line;
        return {{std::max(l.start.x, l.end.x), std::max(l.start.y, l.end.y), std::max(l.start.z, l.end.z)},
                {std::min(l.start.x, l.end.x), std::min(l.start.y, l.end.y), std::min(l.start.z, l.end.z)}};
    }
    const V3d r = {primitive.radius, primitive.radius, primitive.radius};
    return {Add(primitive.centre, r), Sub(primitive.centre, r)};
}

// Grid sizing: about this many polygons per cell, and at most this many cells along each side.
constexpr int kPolygonsPerCell = 8, kMostGridCells = 64;

// Maps a coordinate to its cell along one axis, clamped to 0..cells-1. With low 0, size 10 and 4
// cells, 25 gives 2 and 35 gives 3; values below low, NaN and a flat sector (size not above zero)
// all give 0.
int CellOf(float value, float low, float size, int cells) {
    if (!(size > 0)) return 0;
    const float cell = (value - low) / size;
    if (!(cell > 0)) return 0;
    return cell >= float(cells - 1) ? cells - 1 : int(cell);
}

// Files each polygon under every x-z cell that its vertices' box touches. Heights are ignored, so
// a cell holds everything above and below it. With 800 polygons the side is sqrt(800 / 8) = 10, a
// 10 x 10 grid.
void BuildPolygonGrid(Sector& sector) {
    SectorPolygonGrid& grid = sector.grid;
    const int cells = std::clamp(int(std::sqrt(double(sector.polygons.size()) / kPolygonsPerCell)), 1, kMostGridCells);
    grid.cells = cells;
    grid.cellX = (sector.box.sup.x - sector.box.inf.x) / float(cells);
    grid.cellZ = (sector.box.sup.z - sector.box.inf.z) / float(cells);
    // Two passes: count each cell's polygons, then file them.
    std::vector<uint32_t> counts(size_t(cells) * size_t(cells) + 1, 0);
    auto forCells = [&](const WorldPolygon& polygon, auto visit) {
        float lowX = INFINITY, highX = -INFINITY, lowZ = INFINITY, highZ = -INFINITY;
        for (uint16_t v : polygon.vertex) {
            const V3d& point = sector.positions[v];
            lowX = std::min(lowX, point.x), highX = std::max(highX, point.x);
            lowZ = std::min(lowZ, point.z), highZ = std::max(highZ, point.z);
        }
        const int x0 = CellOf(lowX, sector.box.inf.x, grid.cellX, cells), x1 = CellOf(highX, sector.box.inf.x, grid.cellX, cells);
        const int z0 = CellOf(lowZ, sector.box.inf.z, grid.cellZ, cells), z1 = CellOf(highZ, sector.box.inf.z, grid.cellZ, cells);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) visit(size_t(z) * size_t(cells) + size_t(x));
    };
    // counts is shifted by one, so after the running sum counts[cell] is the first slot of that
    // cell and counts[cell + 1] is its end.
    for (const WorldPolygon& polygon : sector.polygons) forCells(polygon, [&](size_t cell) { ++counts[cell + 1]; });
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    // firsts is copied before the second pass, because that pass uses counts as each cell's write
    // cursor and leaves it moved on.
    grid.firsts = counts;
    grid.polygons.assign(counts.back(), 0);
    // Walking the polygons in order files each cell's list in storage order.
    for (size_t p = 0; p < sector.polygons.size(); ++p)
        forCells(sector.polygons[p], [&](size_t cell) { grid.polygons[counts[cell]++] = uint32_t(p); });
}

// The polygons of the sector filed in the cells the extent covers, in
// storage order and each once; false (look at them all) when the extent
// covers most of the sector anyway.
bool CandidatePolygons(Sector& sector, const BBox& extent, std::vector<uint32_t>& out) {
    // The grid is built lazily on the first query; afterwards cells is at least 1, so each sector
    // builds it once.
    if (sector.grid.cells == 0) BuildPolygonGrid(sector);
    const SectorPolygonGrid& grid = sector.grid;
    const int cells = grid.cells;
    const int x0 = CellOf(extent.inf.x, sector.box.inf.x, grid.cellX, cells), x1 = CellOf(extent.sup.x, sector.box.inf.x, grid.cellX, cells);
    const int z0 = CellOf(extent.inf.z, sector.box.inf.z, grid.cellZ, cells), z1 = CellOf(extent.sup.z, sector.box.inf.z, grid.cellZ, cells);
    // Gives up when the covered cells are more than half the grid. On a 4 x 4 grid, an extent over
    // 3 x 3 cells (18 > 16) scans all polygons rather than merging lists.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) * 2 > cells * cells) return false;
    out.clear();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = size_t(z) * size_t(cells) + size_t(x);
            out.insert(out.end(), grid.polygons.begin() + grid.firsts[cell], grid.polygons.begin() + grid.firsts[cell + 1]);
        }
    // A polygon filed in several covered cells appears once per cell; sorting and dropping the
    // repeats leaves each one once, in storage order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

}  // namespace

// Möller-Trumbore: u and v are the barycentric coordinates of the hit on the triangle's plane, and
// t is the fraction along the line.
bool LineHitsTriangle(const Line& line, V3d a, V3d b, V3d c, float* distance) {
    const V3d direction = Sub(line.end, line.start);
    const V3d e1 = Sub(b, a), e2 = Sub(c, a);
    const V3d p = Cross(direction, e2);
    const float determinant = Dot(e1, p);
    // A positive determinant means the line runs against the face normal (b - a) x (c - a); back
    // faces, edge-on triangles and degenerate ones all fail here.
    if (determinant <= 1e-8f) return false;
    const float inverse = 1.0f / determinant;
    const V3d s = Sub(line.start, a);
    const float u = Dot(s, p) * inverse;
    if (u < 0 || u > 1) return false;
    const V3d q = Cross(s, e1);
    const float v = Dot(direction, q) * inverse;
    if (v < 0 || u + v > 1) return false;
    const float t = Dot(e2, q) * inverse;
    // Hits beyond either end of the segment are rejected, so t is in [0, 1].
    if (t < 0 || t > 1) return false;
    *distance = t;
    return true;
}

bool SphereHitsTriangle(V3d centre, float radius, V3d a, V3d b, V3d c, float* distance) {
    // A zero, negative or NaN radius never hits.
    if (!(radius > 0)) return false;
    const V3d d = Sub(ClosestPointOnTriangle(centre, a, b, c), centre);
    const float length = std::sqrt(Dot(d, d));
    // Touching at exactly the radius still counts, unlike in PrimitiveMeetsSphere.
    if (length > radius) return false;
    *distance = length / radius;
    return true;
}

World* ForAllWorldIntersections(World* world, Intersection* primitive, WorldIntersectionCallback callback, void* data) {
    if (!world || !primitive || !callback) return world;
    // The timer starts before the type check, so unsupported queries are counted; null arguments
    // return before it and are not.
    QueryTimer timer(g_times.worldMs, g_times.worldCalls);
    if (!Supported(primitive)) return world;
    const BBox extent = PrimitiveExtent(*primitive);
    std::vector<uint32_t> candidates;
    for (Sector& sector : world->sectors) {
        // A sector without polygons is skipped before its box test and never builds a grid.
        if (sector.polygons.empty()) continue;
        const bool meets = primitive->type == kIntersectLine
                               ? LineMeetsBox(primitive->line, sector.box)
                               : SphereMeetsBox(primitive->centre, primitive->radius, sector.box);
        if (!meets) continue;
        // candidates is reused across sectors; when filtered is false, the loop indexes the
        // polygons directly.
        const bool filtered = CandidatePolygons(sector, extent, candidates);
        const size_t count = filtered ? candidates.size() : sector.polygons.size();
        for (size_t i = 0; i < count; ++i) {
            const size_t p = filtered ? candidates[i] : i;
            const WorldPolygon& polygon = sector.polygons[p];
            const V3d a = sector.positions[polygon.vertex[0]], b = sector.positions[polygon.vertex[1]],
                      c = sector.positions[polygon.vertex[2]];
            float distance = 0;
            if (!PrimitiveHitsTriangle(primitive, a, b, c, &distance)) continue;
            // The reported index is the polygon's index in the sector's list, not in the candidate
            // list.
            CollisionTriangle triangle = {polygon.normal, a, int(p), {a, b, c}};
            if (!callback(primitive, &sector, &triangle, distance, data)) return world;
        }
    }
    return world;
}

World* ForAllAtomicIntersectionsInWorld(World* world, Intersection* primitive, AtomicIntersectionCallback callback,
                                        void* data) {
    if (!world || !primitive || !callback) return world;
    QueryTimer timer(g_times.atomicsMs, g_times.atomicsCalls);
    if (!Supported(primitive)) return world;
    // The world's own lists, walked by index and read again after every
    // callback: a callback may add clumps (appended, still visited) or take
    // one out of the world (the next one moves into its place), and copying
    // the lists for every query costs more than the sphere tests.
    std::size_t c = 0;
    while (c < world->clumps.size()) {
        Clump* clump = world->clumps[c];
        bool clumpGone = false;
        for (std::size_t a = 0; a < clump->atomics.size(); ++a) {
            Atomic* atomic = clump->atomics[a];
            // Only atomics that have geometry and are flagged for collision testing take part.
            if (!(atomic->object.flags & kAtomicCollisionTest) || !atomic->geometry) continue;
            float distance = 0;
            if (!PrimitiveMeetsSphere(primitive, AtomicWorldBoundingSphere(atomic), &distance)) continue;
            if (!callback(primitive, nullptr, atomic, distance, data)) return world;
            // After a callback, the clump may have been removed (the list shrank) or replaced by
            // another clump sliding into slot c; either way the walk leaves this clump.
            if (c >= world->clumps.size() || world->clumps[c] != clump) {
                clumpGone = true;
                break;
            }
        }
        // Not advancing keeps the clump that moved into slot c from being skipped; it is walked
        // from its first atomic.
        if (!clumpGone) ++c;
    }
    return world;
}

Atomic* ForAllAtomicTriangleIntersections(Atomic* atomic, Intersection* primitive,
                                          TriangleIntersectionCallback callback, void* data) {
    if (!atomic || !primitive || !callback) return atomic;
    QueryTimer timer(g_times.trianglesMs, g_times.trianglesCalls);
    // Only the first morph target's positions are tested.
    if (!Supported(primitive) || !atomic->geometry || atomic->geometry->morphTargets.empty()) return atomic;
    const Geometry* geometry = atomic->geometry;
    const std::vector<V3d>& local = geometry->morphTargets[0].positions;
    std::vector<V3d> positions(local.size());
    // The frame's world matrix moves the vertices into world space; an atomic with no frame is
    // tested in its local coordinates.
    if (atomic->object.frame)
        TransformPoints(positions.data(), local.data(), int(local.size()), GetFrameWorldMatrix(atomic->object.frame));
    else
        positions = local;
    for (size_t t = 0; t < geometry->triangles.size(); ++t) {
        const Triangle& tri = geometry->triangles[t];
        // Triangles that name a vertex beyond the positions are skipped rather than read out of
        // range.
        if (tri.vertex[0] >= positions.size() || tri.vertex[1] >= positions.size() || tri.vertex[2] >= positions.size())
            continue;
        const V3d a = positions[tri.vertex[0]], b = positions[tri.vertex[1]], c = positions[tri.vertex[2]];
        float distance = 0;
        if (!PrimitiveHitsTriangle(primitive, a, b, c, &distance)) continue;
        // Same winding as LineHitsTriangle's front face; a degenerate triangle gets a zero normal
        // from NormalizeVector.
        V3d normal = Cross(Sub(b, a), Sub(c, a));
        NormalizeVector(&normal, &normal);
        CollisionTriangle triangle = {normal, a, int(t), {a, b, c}};
        if (!callback(primitive, &triangle, distance, data)) return atomic;
    }
    return atomic;
}

// Copies the running totals; a null out is ignored.
void IntersectionTimes(IntersectionStats* out) {
    if (out) *out = g_times;
}

}  // namespace gfx
