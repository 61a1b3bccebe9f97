/*
 * Accumulates one RwGeometry from simple solids. Every shape comes down to Triangle, which appends
 * three new vertices carrying the face's flat normal, plus one triangle. Quad makes two triangles,
 * and Box, Prism, Gable and TwoSidedQuad are built from quads and triangles. Materials are fixed
 * at construction, and each triangle's index is checked against them. Take moves the geometry out
 * once building is done.
 */
#include "tools/demodata/mesh_builder.h"

#include <cmath>
#include <stdexcept>

namespace demodata {
namespace {

gfx::V3d Minus(gfx::V3d a, gfx::V3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
gfx::V3d Plus(gfx::V3d a, gfx::V3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
gfx::V3d Times(gfx::V3d a, float s) { return {a.x * s, a.y * s, a.z * s}; }
gfx::V3d Cross(gfx::V3d a, gfx::V3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero-length vector, such as the normal of a triangle with coincident corners, becomes straight
// up instead of dividing by zero.
gfx::V3d Unit(gfx::V3d a) {
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return length > 0 ? Times(a, 1 / length) : gfx::V3d{0, 1, 0};
}

}  // namespace

fixtures::RwMaterial TexturedMaterial(const std::string& texture, const std::string& mask) {
    fixtures::RwMaterial material;
    material.textured = true;
    material.texture.name = texture;
    material.texture.mask = mask;
    return material;
}

// Untextured: only the colour is set.
fixtures::RwMaterial PlainMaterial(gfx::RGBA colour) {
    fixtures::RwMaterial material;
    material.colour = colour;
    return material;
}

MeshBuilder::MeshBuilder(std::vector<fixtures::RwMaterial> materials) {
    // Positions, one set of texture coordinates, normals, lit, material
    // colours modulating the textures.
    geometry_.flags = 0x02 | 0x04 | 0x10 | 0x20 | 0x40;
    // The single coordinate set that Triangle fills.
    geometry_.texCoords.resize(1);
    geometry_.materials = std::move(materials);
}

void MeshBuilder::Triangle(gfx::V3d a, gfx::V3d b, gfx::V3d c, uint16_t material, gfx::V2d ta, gfx::V2d tb,
                           gfx::V2d tc) {
    // Checked here so that no triangle names a material outside the list.
    if (material >= geometry_.materials.size()) throw std::logic_error("mesh: material index out of range");
    // Indexes are uint16_t, so one builder holds at most 65535 vertices, that is 21845 triangles.
    if (geometry_.positions.size() + 3 > 0xFFFF) throw std::logic_error("mesh: too many vertices");
    // Counter-clockwise corners seen from outside give an outward normal. All three vertices share
    // it, so each face is flat-shaded.
    const gfx::V3d normal = Unit(Cross(Minus(b, a), Minus(c, a)));
    // Index of the first new vertex, taken before the pushes.
    const uint16_t first = uint16_t(geometry_.positions.size());
    for (const gfx::V3d& p : {a, b, c}) {
        geometry_.positions.push_back(p);
        geometry_.normals.push_back(normal);
    }
    for (const gfx::V2d& t : {ta, tb, tc}) geometry_.texCoords[0].push_back(t);
    geometry_.triangles.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, material});
}

void MeshBuilder::Quad(gfx::V3d a, gfx::V3d b, gfx::V3d c, gfx::V3d d, uint16_t material, float repeat) {
    // Split along the diagonal a-c. Texture coordinates run from 0 to `repeat`, so repeat 4 gives
    // four texture lengths along each side.
    Triangle(a, b, c, material, {0, 0}, {repeat, 0}, {repeat, repeat});
    Triangle(a, c, d, material, {0, 0}, {repeat, repeat}, {0, repeat});
}

void MeshBuilder::TwoSidedQuad(gfx::V3d a, gfx::V3d b, gfx::V3d c, gfx::V3d d, uint16_t material, float repeat) {
    Quad(a, b, c, d, material, repeat);
    // Reversing the corners flips the winding and so the normal, which gives a separate back face.
    Quad(d, c, b, a, material, repeat);
}

void MeshBuilder::Box(gfx::V3d centre, gfx::V3d half, uint16_t material, float repeat) {
    // Bits 0, 1 and 2 of i choose +x, +y and +z; for example, corner 3 is (+x, +y, -z).
    auto corner = [&](int i) {
        return Plus(centre, {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    };
    // Each face's corners counter-clockwise seen from outside.
    static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Six quads, so each box adds 12 triangles and 36 vertices.
    for (const auto& face : kFaces) Quad(corner(face[0]), corner(face[1]), corner(face[2]), corner(face[3]), material, repeat);
}

void MeshBuilder::Prism(gfx::V3d from, gfx::V3d to, float radius, int sides, uint16_t material) {
    const gfx::V3d axis = Unit(Minus(to, from));
    // The cross product needs a vector that is not near the axis, so a vertical axis, like a tree
    // trunk's, uses x instead of y.
    const gfx::V3d helper = std::fabs(axis.y) < 0.9f ? gfx::V3d{0, 1, 0} : gfx::V3d{1, 0, 0};
    // u and v are unit vectors at right angles to the axis and to each other; they span the end
    // caps.
    const gfx::V3d u = Unit(Cross(helper, axis)), v = Cross(axis, u);
    auto rim = [&](gfx::V3d centre, int k) {
        const float angle = 6.2831853f * float(k) / float(sides);
        return Plus(centre, Plus(Times(u, radius * std::cos(angle)), Times(v, radius * std::sin(angle))));
    };
    for (int k = 0; k < sides; ++k) {
        // The texture's u wraps once around the sides, and its v runs from `from` to `to`.
        const float s0 = float(k) / float(sides), s1 = float(k + 1) / float(sides);
        const gfx::V3d a = rim(from, k), b = rim(from, k + 1), c = rim(to, k + 1), d = rim(to, k);
        Triangle(a, b, c, material, {s0, 0}, {s1, 0}, {s1, 1});
        Triangle(a, c, d, material, {s0, 0}, {s1, 1}, {s0, 1});
        // The end caps are fans from the axis ends, with default texture coordinates. Each side
        // adds four triangles, so 8 sides give 32.
        Triangle(to, d, c, material);
        Triangle(from, b, a, material);
    }
}

void MeshBuilder::Gable(gfx::V3d centre, gfx::V3d half, float ridgeHeight, uint16_t material) {
    // The ridge runs along z above centre.x, ridgeHeight over the box's top face. Nothing closes
    // the underside.
    const float top = centre.y + half.y, ridge = top + ridgeHeight;
    const gfx::V3d backLeft = {centre.x - half.x, top, centre.z - half.z}, frontLeft = {centre.x - half.x, top, centre.z + half.z};
    const gfx::V3d backRight = {centre.x + half.x, top, centre.z - half.z}, frontRight = {centre.x + half.x, top, centre.z + half.z};
    const gfx::V3d backRidge = {centre.x, ridge, centre.z - half.z}, frontRidge = {centre.x, ridge, centre.z + half.z};
    // The two roof slopes, each laid with the texture twice along each side. The triangles below
    // close the gable ends.
    Quad(frontLeft, frontRidge, backRidge, backLeft, material, 2);
    Quad(backRight, backRidge, frontRidge, frontRight, material, 2);
    Triangle(frontLeft, frontRight, frontRidge, material);
    Triangle(backRight, backLeft, backRidge, material);
}

}  // namespace demodata
