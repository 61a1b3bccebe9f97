#pragma once
// Intersection queries against world triangles, the atomics of a world's
// clumps and one atomic's triangles. See intersect.cpp.

#include <cstdint>

#include "gfx/core/types.h"

namespace gfx {

struct Atomic;
struct Sector;
struct World;

enum IntersectionType { kIntersectLine = 1, kIntersectSphere = 3 };

struct Intersection {
    int type = kIntersectLine;
    Line line = {};  // for lines
    V3d centre = {};  // for spheres
    float radius = 0;
};

struct CollisionTriangle {
    V3d normal;  // unit face normal
    V3d point;  // the first vertex
    int index;
    V3d vertices[3];
};

using WorldIntersectionCallback = Intersection* (*)(Intersection* primitive, Sector* sector,
                                                    CollisionTriangle* triangle, float distance, void* data);
using AtomicIntersectionCallback = Intersection* (*)(Intersection* primitive, Sector* sector, Atomic* atomic,
                                                     float distance, void* data);
using TriangleIntersectionCallback = Intersection* (*)(Intersection* primitive, CollisionTriangle* triangle,
                                                       float distance, void* data);

World* ForAllWorldIntersections(World* world, Intersection* primitive, WorldIntersectionCallback callback, void* data);
World* ForAllAtomicIntersectionsInWorld(World* world, Intersection* primitive, AtomicIntersectionCallback callback,
                                        void* data);
Atomic* ForAllAtomicTriangleIntersections(Atomic* atomic, Intersection* primitive,
                                          TriangleIntersectionCallback callback, void* data);

struct IntersectionStats {
    double worldMs, atomicsMs, trianglesMs;
    uint64_t worldCalls, atomicsCalls, trianglesCalls;
};
void IntersectionTimes(IntersectionStats* out);

// The single tests the queries are made of, for brute-force referees.
// Line: the fraction along the line, front faces only.
bool LineHitsTriangle(const Line& line, V3d a, V3d b, V3d c, float* distance);
// Sphere: the closest point's distance divided by the radius.
bool SphereHitsTriangle(V3d centre, float radius, V3d a, V3d b, V3d c, float* distance);

}  // namespace gfx
