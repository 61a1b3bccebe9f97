// Collision and line-of-sight queries of the game. World triangles are
// found sector by sector: a sector's box is tested first (slab test for a
// line, closest point for a sphere), so a query only looks at the polygons
// of the few sectors it passes through. Atomics are tested by their world
// bounding spheres; one atomic's triangles in world space. Callbacks get
// every hit, in storage order, and stop the walk by returning none; lists
// are walked on copies so callbacks may change the world and nest queries.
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

IntersectionStats g_times = {};
bool g_unsupportedLogged = false;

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

bool Supported(const Intersection* primitive) {
    if (primitive->type == kIntersectLine || primitive->type == kIntersectSphere) return true;
    if (!g_unsupportedLogged) {
        g_unsupportedLogged = true;
        PortLog("RW: intersection type %d not ported", primitive->type);
    }
    return false;
}

bool LineMeetsBox(const Line& line, const BBox& box) {
    const float start[3] = {line.start.x, line.start.y, line.start.z};
    const float delta[3] = {line.end.x - line.start.x, line.end.y - line.start.y, line.end.z - line.start.z};
    const float lo[3] = {box.inf.x, box.inf.y, box.inf.z};
    const float hi[3] = {box.sup.x, box.sup.y, box.sup.z};
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == 0) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - start[axis]) / delta[axis];
        float b = (hi[axis] - start[axis]) / delta[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

bool SphereMeetsBox(V3d centre, float radius, const BBox& box) {
    const V3d closest = {std::clamp(centre.x, box.inf.x, box.sup.x), std::clamp(centre.y, box.inf.y, box.sup.y),
                         std::clamp(centre.z, box.inf.z, box.sup.z)};
    const V3d d = Sub(centre, closest);
    return Dot(d, d) <= radius * radius;
}

bool PrimitiveHitsTriangle(const Intersection* primitive, V3d a, V3d b, V3d c, float* distance) {
    return primitive->type == kIntersectLine ? LineHitsTriangle(primitive->line, a, b, c, distance)
                                             : SphereHitsTriangle(primitive->centre, primitive->radius, a, b, c, distance);
}

V3d ClosestPointOnTriangle(V3d p, V3d a, V3d b, V3d c) {
    // Voronoi regions of the vertices, edges and face, in that order.
    const V3d ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const V3d bp = Sub(p, b);
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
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
    const float denominator = 1.0f / (va + vb + vc);
    return Add(a, Add(Scale(ab, vb * denominator), Scale(ac, vc * denominator)));
}

}  // namespace

bool LineHitsTriangle(const Line& line, V3d a, V3d b, V3d c, float* distance) {
    const V3d direction = Sub(line.end, line.start);
    const V3d e1 = Sub(b, a), e2 = Sub(c, a);
    const V3d p = Cross(direction, e2);
    const float determinant = Dot(e1, p);
    if (determinant <= 1e-8f) return false;
    const float inverse = 1.0f / determinant;
    const V3d s = Sub(line.start, a);
    const float u = Dot(s, p) * inverse;
    if (u < 0 || u > 1) return false;
    const V3d q = Cross(s, e1);
    const float v = Dot(direction, q) * inverse;
    if (v < 0 || u + v > 1) return false;
    const float t = Dot(e2, q) * inverse;
    if (t < 0 || t > 1) return false;
    *distance = t;
    return true;
}

bool SphereHitsTriangle(V3d centre, float radius, V3d a, V3d b, V3d c, float* distance) {
    if (!(radius > 0)) return false;
    const V3d d = Sub(ClosestPointOnTriangle(centre, a, b, c), centre);
    const float length = std::sqrt(Dot(d, d));
    if (length > radius) return false;
    *distance = length / radius;
    return true;
}

World* ForAllWorldIntersections(World* world, Intersection* primitive, WorldIntersectionCallback callback, void* data) {
    if (!world || !primitive || !callback) return world;
    QueryTimer timer(g_times.worldMs, g_times.worldCalls);
    if (!Supported(primitive)) return world;
    for (Sector& sector : world->sectors) {
        if (sector.polygons.empty()) continue;
        const bool meets = primitive->type == kIntersectLine
                               ? LineMeetsBox(primitive->line, sector.box)
                               : SphereMeetsBox(primitive->centre, primitive->radius, sector.box);
        if (!meets) continue;
        for (size_t p = 0; p < sector.polygons.size(); ++p) {
            const WorldPolygon& polygon = sector.polygons[p];
            const V3d a = sector.positions[polygon.vertex[0]], b = sector.positions[polygon.vertex[1]],
                      c = sector.positions[polygon.vertex[2]];
            float distance = 0;
            if (!PrimitiveHitsTriangle(primitive, a, b, c, &distance)) continue;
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
    const std::vector<Clump*> clumps = world->clumps;
    for (Clump* clump : clumps) {
        const std::vector<Atomic*> atomics = clump->atomics;
        for (Atomic* atomic : atomics) {
            if (!(atomic->object.flags & kAtomicCollisionTest) || !atomic->geometry) continue;
            const Sphere sphere = AtomicWorldBoundingSphere(atomic);
            float distance = 0;
            if (primitive->type == kIntersectLine) {
                const V3d d = Sub(primitive->line.end, primitive->line.start);
                const V3d m = Sub(primitive->line.start, sphere.center);
                const float c = Dot(m, m) - sphere.radius * sphere.radius;
                if (c <= 0) {
                    distance = 0;
                } else {
                    const float a = Dot(d, d), b = Dot(m, d);
                    const float discriminant = b * b - a * c;
                    if (a <= 0 || discriminant < 0) continue;
                    distance = (-b - std::sqrt(discriminant)) / a;
                    if (distance < 0 || distance > 1) continue;
                }
            } else {
                const V3d d = Sub(primitive->centre, sphere.center);
                const float centres = std::sqrt(Dot(d, d)), sum = primitive->radius + sphere.radius;
                if (!(centres < sum)) continue;
                distance = centres / sum;
            }
            if (!callback(primitive, nullptr, atomic, distance, data)) return world;
        }
    }
    return world;
}

Atomic* ForAllAtomicTriangleIntersections(Atomic* atomic, Intersection* primitive,
                                          TriangleIntersectionCallback callback, void* data) {
    if (!atomic || !primitive || !callback) return atomic;
    QueryTimer timer(g_times.trianglesMs, g_times.trianglesCalls);
    if (!Supported(primitive) || !atomic->geometry || atomic->geometry->morphTargets.empty()) return atomic;
    const Geometry* geometry = atomic->geometry;
    const std::vector<V3d>& local = geometry->morphTargets[0].positions;
    std::vector<V3d> positions(local.size());
    if (atomic->object.frame)
        TransformPoints(positions.data(), local.data(), int(local.size()), GetFrameWorldMatrix(atomic->object.frame));
    else
        positions = local;
    for (size_t t = 0; t < geometry->triangles.size(); ++t) {
        const Triangle& tri = geometry->triangles[t];
        if (tri.vertex[0] >= positions.size() || tri.vertex[1] >= positions.size() || tri.vertex[2] >= positions.size())
            continue;
        const V3d a = positions[tri.vertex[0]], b = positions[tri.vertex[1]], c = positions[tri.vertex[2]];
        float distance = 0;
        if (!PrimitiveHitsTriangle(primitive, a, b, c, &distance)) continue;
        V3d normal = Cross(Sub(b, a), Sub(c, a));
        NormalizeVector(&normal, &normal);
        CollisionTriangle triangle = {normal, a, int(t), {a, b, c}};
        if (!callback(primitive, &triangle, distance, data)) return atomic;
    }
    return atomic;
}

void IntersectionTimes(IntersectionStats* out) {
    if (out) *out = g_times;
}

}  // namespace gfx
