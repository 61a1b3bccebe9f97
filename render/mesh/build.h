#pragma once
// A geometry's vertices and indices as the GPU draws them, made on the CPU
// (no OpenGL here): strips checked for back-to-back duplicates, vertex
// alpha, normals, tangents. See mesh_build.cpp.

#include <cstdint>
#include <vector>

#include "gfx/core/geometry.h"
#include "render/mesh/types.h"

namespace render {

// A triangle strip as a list: triangle (i, i+1, i+2) for each position with
// three indices left, its first two swapped on odd positions; triangles with
// a repeated index are left out.
std::vector<uint16_t> StripToList(const uint16_t* indices, size_t count);

// Leaves out of a triangle list each triangle whose three positions
// (quantised to 1/256 unit) equal those of a triangle kept before, in any
// order. Returns how many were left out.
int RemoveBackToBackDuplicates(std::vector<uint16_t>& list, const gfx::V3d* positions, size_t vertexCount);

// Smooth upward normals for a landscape chunk stored without them: face
// normals turned to point up, summed per vertex, normalised ((0, 1, 0) for
// a zero sum).
std::vector<gfx::V3d> UpwardNormals(const gfx::Geometry& geometry);

// Per-vertex tangents (xyz, handedness w) over the parts' triangles from
// the first texture-coordinate set; (1, 0, 0, 1) where none can be found.
void ComputeTangents(std::vector<MeshVertex>& vertices, const std::vector<uint16_t>& indices,
                     const std::vector<GpuMeshPart>& parts);

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<GpuMeshPart> parts;
    gfx::Sphere bounds = {{0, 0, 0}, 0};
    int duplicatesLeftOut = 0;
};

// Everything but the upload. Landscape chunks keep their meshes as they
// are and get upward normals when they have none. Logs the duplicates left
// out (at most 20 lines per run).
MeshData BuildMeshData(const gfx::Geometry& geometry, bool landscapeChunk);

}  // namespace render
