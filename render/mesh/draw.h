#pragma once
// Drawing one mesh part now, single or instanced (the instance matrices
// uploaded already). See mesh_draw.cpp.

#include "render/mesh/types.h"

namespace render {

// `instances` 0: a single draw with `world` and `previousWorld`; above 0:
// that many instances from the instance buffer.
void DrawMeshNow(const GpuMesh& mesh, int part, const float world[16], const float previousWorld[16],
                 const DrawParams& params, const LightSet* lights, int instances);

// Kept by mesh_record.cpp while recording.
void RecordMeshDraw(const GpuMesh* mesh, int part, const float world[16], const DrawParams& params,
                    const LightSet* lights, uint64_t key);

}  // namespace render
