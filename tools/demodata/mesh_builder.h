#pragma once
// Builds the geometry of the demo's models from boxes, prisms and single
// triangles, each face with its own vertices and flat normal. Faces are
// wound counter-clockwise seen from outside: (b - a) x (c - a) points out.

#include <cstdint>
#include <string>

#include "tests/fixtures/rw_streams.h"

namespace demodata {

fixtures::RwMaterial TexturedMaterial(const std::string& texture, const std::string& mask = {});
fixtures::RwMaterial PlainMaterial(gfx::RGBA colour);

class MeshBuilder {
public:
    explicit MeshBuilder(std::vector<fixtures::RwMaterial> materials);

    void Triangle(gfx::V3d a, gfx::V3d b, gfx::V3d c, uint16_t material, gfx::V2d ta = {0, 0},
                  gfx::V2d tb = {1, 0}, gfx::V2d tc = {0, 1});
    // Corners in order around the face, counter-clockwise from outside.
    void Quad(gfx::V3d a, gfx::V3d b, gfx::V3d c, gfx::V3d d, uint16_t material, float repeat = 1);
    void Box(gfx::V3d centre, gfx::V3d half, uint16_t material, float repeat = 1);
    // A closed n-sided prism around the axis from `from` to `to`.
    void Prism(gfx::V3d from, gfx::V3d to, float radius, int sides, uint16_t material);
    // A roof ridge along z: a triangular prism over the box's top.
    void Gable(gfx::V3d centre, gfx::V3d half, float ridgeHeight, uint16_t material);
    // The same faces seen from both sides (leaves, canvas, shadows).
    void TwoSidedQuad(gfx::V3d a, gfx::V3d b, gfx::V3d c, gfx::V3d d, uint16_t material, float repeat = 1);

    fixtures::RwGeometry Take() { return std::move(geometry_); }

private:
    fixtures::RwGeometry geometry_;
};

}  // namespace demodata
