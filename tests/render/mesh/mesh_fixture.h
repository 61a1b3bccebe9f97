/*
 * Builds test geometry in code. MakeGeometry fills the first morph target and its bounding sphere,
 * adds white prelight when asked, and adds one material and one mesh spanning every index. The
 * caller frees the result with DestroyGeometry.
 */
#pragma once
// Geometry made in code for the mesh drawing tests.

#include <vector>

#include "gfx/core/geometry.h"

namespace meshtest {

// One mesh over all indices with one white material.
inline gfx::Geometry* MakeGeometry(const std::vector<gfx::V3d>& positions, const std::vector<uint16_t>& indices,
                                   uint32_t flags = gfx::kGeometryPositions, bool strips = false) {
    gfx::Geometry* geometry = gfx::CreateGeometry(int(positions.size()), int(indices.size() / 3), flags);
    geometry->morphTargets[0].positions = positions;
    geometry->morphTargets[0].sphere = gfx::BoundingSphereOf(positions.data(), positions.size());
    if (flags & gfx::kGeometryPrelit) geometry->prelight.assign(positions.size(), gfx::RGBA{255, 255, 255, 255});
    // For strips, no triangles are listed and meshList.flags is 1. Otherwise each full triple
    // becomes a triangle, and one or two trailing indices are skipped.
    if (!strips)
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            geometry->triangles.push_back({{indices[i], indices[i + 1], indices[i + 2]}, 0});
    geometry->materials.push_back(gfx::CreateMaterial());
    geometry->meshList.flags = strips ? 1 : 0;
    geometry->meshList.indices = indices;
    geometry->meshList.meshes.push_back({0, uint32_t(indices.size()), geometry->materials[0]});
    return geometry;
}

}  // namespace meshtest
