// The CPU half of a GPU mesh. Models of the original game carry two-sided
// leaves and fins as the same triangle twice, once per winding; drawn
// without culling both halves fight in the depth buffer and blended ones
// draw twice as dark, so one of each pair is left out here, once, at build
// time. Landscape chunks were made by the world reader and are taken as
// they are. Indices past the vertex array (outside data) never reach the
// GPU: their triangles are left out as well.

#include "render/mesh/build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "gfx/core/matrix.h"
#include "startup/log.h"

namespace render {

namespace {

// Turns a geometry's first morph target and mesh list into MeshData. Each mesh becomes a
// GpuMeshPart that points into one shared index array, and each position becomes a MeshVertex with
// a normal, prelight colour, uv and tangent; a bounding sphere closes the data. Outside landscape
// chunks, indices pass through StripToList when they are strips, then ValidTriangles and
// RemoveBackToBackDuplicates. A strip stays a strip only when nothing was removed and every index
// is valid. ComputeTangents runs last because it reads the finished vertices, indices and parts.
// The duplicate-log counter is a global shared by every build in the run.
constexpr int kMaxDuplicateLogLines = 20;
int g_duplicateLogLines = 0;

// Scales by 256 and rounds, so 1.0 and 1.001 both give 256 (256.256 rounds down). NaN and values
// beyond ±1e15 are clamped so that llround stays in range; NaN fails both tests and becomes -1e15.
int64_t Quantised(float value) {
    const double scaled = double(value) * 256.0;
    if (!(scaled > -1e15 && scaled < 1e15)) return scaled > 0 ? int64_t(1e15) : int64_t(-1e15);
    return std::llround(scaled);
}

using PositionKey = std::array<int64_t, 3>;

PositionKey KeyOf(const gfx::V3d& p) { return {Quantised(p.x), Quantised(p.y), Quantised(p.z)}; }

// Whole triangles whose indices all name vertices; the rest is left out.
std::vector<uint16_t> ValidTriangles(const std::vector<uint16_t>& list, size_t vertexCount) {
    // One to two trailing indices that do not make a full triangle are dropped.
    std::vector<uint16_t> kept;
    kept.reserve(list.size());
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        if (list[i] < vertexCount && list[i + 1] < vertexCount && list[i + 2] < vertexCount)
            kept.insert(kept.end(), list.begin() + long(i), list.begin() + long(i) + 3);
    return kept;
}

// An empty run counts as all below.
bool AllBelow(const uint16_t* indices, size_t count, size_t vertexCount) {
    return std::all_of(indices, indices + count, [&](uint16_t index) { return index < vertexCount; });
}

gfx::V3d Minus(const float a[3], const float b[3]) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Calls back with the vertex indices of each triangle of a part.
template <class Visit>
void ForEachTriangle(const std::vector<uint16_t>& indices, const GpuMeshPart& part, Visit visit) {
    // In a strip, odd positions swap their first two indices so every triangle keeps the winding
    // of the first. Run 0,1,2,3 gives (0,1,2), then (2,1,3).
    const uint16_t* run = indices.data() + part.firstIndex;
    if (!part.strip) {
        for (uint32_t i = 0; i + 2 < part.indexCount; i += 3) visit(run[i], run[i + 1], run[i + 2]);
        return;
    }
    for (uint32_t j = 2; j < part.indexCount; ++j) {
        if (j % 2 == 0) visit(run[j - 2], run[j - 1], run[j]);
        else visit(run[j - 1], run[j - 2], run[j]);
    }
}

}  // namespace

// For strip 0,1,2,3,4: i=0 gives (0,1,2), i=1 gives (1,2,3) swapped to (2,1,3), i=2 gives (2,3,4).
// Parity follows the position in the strip, so skipping a degenerate triangle does not disturb the
// winding of later ones. A null pointer gives an empty list.
std::vector<uint16_t> StripToList(const uint16_t* indices, size_t count) {
    std::vector<uint16_t> list;
    if (!indices) return list;
    for (size_t i = 0; i + 2 < count; ++i) {
        uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a == b || b == c || a == c) continue;
        if (i % 2 == 1) std::swap(a, b);
        list.insert(list.end(), {a, b, c});
    }
    return list;
}

int RemoveBackToBackDuplicates(std::vector<uint16_t>& list, const gfx::V3d* positions, size_t vertexCount) {
    std::set<std::array<PositionKey, 3>> seen;
    std::vector<uint16_t> kept;
    kept.reserve(list.size());
    int removed = 0;
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        // Triangles with an out-of-range index are kept unchecked, since positions cannot be read
        // for them.
        if (list[i] >= vertexCount || list[i + 1] >= vertexCount || list[i + 2] >= vertexCount) {
            kept.insert(kept.end(), list.begin() + long(i), list.begin() + long(i) + 3);
            continue;
        }
        std::array<PositionKey, 3> key = {KeyOf(positions[list[i]]), KeyOf(positions[list[i + 1]]),
                                          KeyOf(positions[list[i + 2]])};
        // Sorting the three keys makes the match independent of vertex order, so a triangle and
        // its reverse-wound twin, or an exact repeat, share one key; the first one met is kept.
        std::sort(key.begin(), key.end());
        if (!seen.insert(key).second) {
            ++removed;
            continue;
        }
        kept.insert(kept.end(), list.begin() + long(i), list.begin() + long(i) + 3);
    }
    // The list is replaced only when something was removed.
    if (removed) list.swap(kept);
    return removed;
}

std::vector<gfx::V3d> UpwardNormals(const gfx::Geometry& geometry) {
    const std::vector<gfx::V3d>& positions = geometry.morphTargets[0].positions;
    std::vector<gfx::V3d> sums(positions.size(), gfx::V3d{0, 0, 0});
    for (const gfx::Triangle& triangle : geometry.triangles) {
        const uint16_t a = triangle.vertex[0], b = triangle.vertex[1], c = triangle.vertex[2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the triangle's area, so larger faces weigh more in
        // the sum.
        gfx::V3d face = gfx::Cross(gfx::Sub(positions[b], positions[a]), gfx::Sub(positions[c], positions[a]));
        // Flipping to y >= 0 makes the result independent of winding, which chunks may mix.
        if (face.y < 0) face = gfx::Scale(face, -1);
        for (uint16_t v : {a, b, c}) sums[v] = gfx::Add(sums[v], face);
    }
    for (gfx::V3d& n : sums) {
        const float length = std::sqrt(gfx::Dot(n, n));
        // A zero sum, such as a vertex in no valid triangle, gets straight up.
        n = length > 0 ? gfx::Scale(n, 1.0f / length) : gfx::V3d{0, 1, 0};
    }
    return sums;
}

// Each triangle's tangent s (along increasing u) and bitangent t (along increasing v) are solved
// from its edges and uv differences and summed on its three vertices. Each sum is then made
// perpendicular to the vertex normal and normalised, and w records whether the bitangent agrees
// with normal cross tangent.
void ComputeTangents(std::vector<MeshVertex>& vertices, const std::vector<uint16_t>& indices,
                     const std::vector<GpuMeshPart>& parts) {
    const size_t count = vertices.size();
    std::vector<gfx::V3d> tangents(count, gfx::V3d{0, 0, 0}), bitangents(count, gfx::V3d{0, 0, 0});
    for (const GpuMeshPart& part : parts)
        ForEachTriangle(indices, part, [&](uint16_t a, uint16_t b, uint16_t c) {
            if (a == b || b == c || a == c || a >= count || b >= count || c >= count) return;
            const MeshVertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
            const gfx::V3d e1 = Minus(vb.position, va.position), e2 = Minus(vc.position, va.position);
            const float du1 = vb.uv[0] - va.uv[0], dv1 = vb.uv[1] - va.uv[1];
            const float du2 = vc.uv[0] - va.uv[0], dv2 = vc.uv[1] - va.uv[1];
            const float r = du1 * dv2 - du2 * dv1;
            // A triangle whose uvs have no area gives no direction and adds nothing.
            if (std::fabs(r) < 1e-12f) return;
            const gfx::V3d s = gfx::Scale(gfx::Sub(gfx::Scale(e1, dv2), gfx::Scale(e2, dv1)), 1.0f / r);
            const gfx::V3d t = gfx::Scale(gfx::Sub(gfx::Scale(e2, du1), gfx::Scale(e1, du2)), 1.0f / r);
            for (uint16_t v : {a, b, c}) {
                tangents[v] = gfx::Add(tangents[v], s);
                bitangents[v] = gfx::Add(bitangents[v], t);
            }
        });
    for (size_t v = 0; v < count; ++v) {
        MeshVertex& vertex = vertices[v];
        const gfx::V3d n = {vertex.normal[0], vertex.normal[1], vertex.normal[2]};
        const gfx::V3d s = tangents[v];
        const gfx::V3d projected = gfx::Sub(s, gfx::Scale(n, gfx::Dot(n, s)));
        const float length = std::sqrt(gfx::Dot(projected, projected));
        // The negated test also catches NaN; it covers zero normals and tangents parallel to the
        // normal.
        if (!(length >= 1e-8f)) {
            vertex.tangent[0] = 1, vertex.tangent[1] = 0, vertex.tangent[2] = 0, vertex.tangent[3] = 1;
            continue;
        }
        const gfx::V3d unit = gfx::Scale(projected, 1.0f / length);
        vertex.tangent[0] = unit.x, vertex.tangent[1] = unit.y, vertex.tangent[2] = unit.z;
        vertex.tangent[3] = gfx::Dot(gfx::Cross(n, projected), bitangents[v]) < 0 ? -1.0f : 1.0f;
    }
}

MeshData BuildMeshData(const gfx::Geometry& geometry, bool landscapeChunk) {
    MeshData data;
    if (geometry.morphTargets.empty()) return data;
    const gfx::MorphTarget& target = geometry.morphTargets[0];
    const size_t n = target.positions.size();
    // Prelight is used only when flagged and present for every position.
    const bool prelit = (geometry.flags & gfx::kGeometryPrelit) && geometry.prelight.size() >= n;
    const std::vector<gfx::V2d>& uvs = geometry.texCoords[0];
    const bool textured = uvs.size() >= n;

    const gfx::MeshList& list = geometry.meshList;
    // Bit 1 of the mesh list flags marks the indices as strips.
    const bool strips = list.flags & 1;
    for (const gfx::Mesh& mesh : list.meshes) {
        // Both ends are clamped to the index array, so a mesh reaching past it becomes a shorter
        // or empty part, never a read out of bounds.
        const size_t first = std::min<size_t>(mesh.firstIndex, list.indices.size());
        const size_t count = std::min<size_t>(mesh.indexCount, list.indices.size() - first);
        const uint16_t* run = list.indices.data() + first;
        GpuMeshPart part;
        part.material = mesh.material;
        // The offset of this part's indices in the shared array.
        part.firstIndex = uint32_t(data.indices.size());
        std::vector<uint16_t> indices;
        bool strip = strips;
        // A chunk whose indices are all valid is kept exactly, strip or list, with no duplicate
        // check.
        if (landscapeChunk && AllBelow(run, count, n)) {
            indices.assign(run, run + count);
        } else {
            std::vector<uint16_t> triangles = strips ? StripToList(run, count) : std::vector<uint16_t>(run, run + count);
            triangles = ValidTriangles(triangles, n);
            const int removed = landscapeChunk ? 0 : RemoveBackToBackDuplicates(triangles, target.positions.data(), n);
            if (removed > 0) {
                data.duplicatesLeftOut += removed;
                if (g_duplicateLogLines < kMaxDuplicateLogLines) {
                    ++g_duplicateLogLines;
                    PortLog("render: %d back-to-back duplicate triangles left out of a mesh (%d vertices)", removed,
                            geometry.vertexCount);
                }
            }
            // Keeping the untouched strip avoids the larger list when nothing changed.
            if (strips && removed == 0 && AllBelow(run, count, n)) {
                indices.assign(run, run + count);
            } else {
                indices.swap(triangles);
                strip = false;
            }
        }
        part.strip = strip;
        part.indexCount = uint32_t(indices.size());
        // Any vertex the part uses with prelight alpha other than 255 marks the part for blending
        // through DrawParams.needsBlending; every index here is already known to be valid.
        if (prelit)
            part.vertexAlpha = std::any_of(indices.begin(), indices.end(),
                                           [&](uint16_t v) { return geometry.prelight[v].a != 255; });
        data.indices.insert(data.indices.end(), indices.begin(), indices.end());
        data.parts.push_back(part);
    }

    // Chunks use stored normals even without the normals flag, provided there is one per position.
    const bool storedNormals = ((geometry.flags & gfx::kGeometryNormals) || landscapeChunk) && target.normals.size() >= n;
    std::vector<gfx::V3d> computed;
    // Non-landscape geometry without normals keeps zero normals.
    if (!storedNormals && landscapeChunk) computed = UpwardNormals(geometry);
    data.vertices.resize(n);
    for (size_t v = 0; v < n; ++v) {
        MeshVertex& vertex = data.vertices[v];
        const gfx::V3d p = target.positions[v];
        vertex.position[0] = p.x, vertex.position[1] = p.y, vertex.position[2] = p.z;
        gfx::V3d normal = {0, 0, 0};
        if (storedNormals) normal = target.normals[v];
        else if (!computed.empty()) normal = computed[v];
        vertex.normal[0] = normal.x, vertex.normal[1] = normal.y, vertex.normal[2] = normal.z;
        // Without prelight, vertices are opaque black.
        const gfx::RGBA colour = prelit ? geometry.prelight[v] : gfx::RGBA{0, 0, 0, 255};
        vertex.colour[0] = colour.r, vertex.colour[1] = colour.g, vertex.colour[2] = colour.b, vertex.colour[3] = colour.a;
        vertex.uv[0] = textured ? uvs[v].x : 0;
        vertex.uv[1] = textured ? uvs[v].y : 0;
    }
    // Runs after every part is appended, because it walks the parts' triangles.
    ComputeTangents(data.vertices, data.indices, data.parts);
    data.bounds = gfx::BoundingSphereOf(target.positions.data(), n);
    return data;
}

}  // namespace render
