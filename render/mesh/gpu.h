#pragma once
// GPU meshes: the geometry extension 0x7F0003 that holds each geometry's
// vertex array, buffers and parts. See mesh_gpu.cpp.

#include <cstddef>
#include <cstdint>

#include "render/mesh/types.h"

namespace gfx {
struct Clump;
}

namespace render {

constexpr uint32_t kGpuMeshExtensionId = 0x7F0003;

// Attaches the extension to every geometry made from now on; false (logged)
// when geometries exist already. Called by InstallMeshRenderer.
bool RegisterGpuMeshExtension();

// The geometry's GPU mesh, (re)built when missing or marked changed; null
// without the extension or a started renderer.
GpuMesh* BuildGpuMesh(gfx::Geometry* geometry, bool landscapeChunk);
// Its vertices or meshes were edited: the next draw rebuilds.
void MarkGeometryChanged(gfx::Geometry* geometry);

// A plane's shadow model: its geometry is not drawn while the modern
// pipeline draws shadows of its own.
void MarkShadowModel(gfx::Clump* clump);
bool IsShadowModel(const gfx::Geometry* geometry);

// The per-instance matrices of instanced draws (world then previous world,
// column major, 128 bytes per instance), shared by every GPU mesh.
void UploadInstanceMatrices(const float* matrices, size_t instances);

}  // namespace render
