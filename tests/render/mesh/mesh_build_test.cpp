/*
 * Checks mesh building on the CPU, using geometry from MakeGeometry. StripToList unrolls strips
 * into triangle lists, and RemoveBackToBackDuplicates drops a triangle repeated at the same place.
 * BuildMeshData combines both into parts, indices and vertices, carrying per-part alpha flags,
 * normals and tangents. Each test frees its geometry with DestroyGeometry. ParseAntiAliasing is
 * checked on its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/mesh/build.h"
#include "render/mesh/renderer.h"
#include "tests/render/mesh/mesh_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace {

using gfx::V3d;
using render::BuildMeshData;
using render::MeshData;
using meshtest::MakeGeometry;

// A unit square in the xz-plane, with its corners in order around it.
std::vector<V3d> Square() { return {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}; }

// Strip {0,1,2,3} holds (0,1,2) and (1,2,3); the second, at an odd position, becomes (2,1,3). In
// {0,1,2,2,3,4}, the triangles (1,2,2) and (2,2,3) repeat an index and vanish, and (2,3,4) at
// position 3 becomes (3,2,4). Two indices, or one index repeated, give nothing.
TEST(MeshBuild, StripsBecomeListsWithoutTheirDegenerateTriangles) {
    struct Case {
        std::vector<uint16_t> strip;
        std::vector<uint16_t> list;
    } cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},                 // odd positions swap their first two
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},           // the join of two strips draws nothing
        {{0, 1}, {}},
        {{5, 5, 5}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::StripToList(c.strip.data(), c.strip.size()), c.list) << c.strip.size() << " indices";
}

TEST(MeshBuild, BackToBackDuplicatesAreLeftOutWhateverTheirWindingOrVertices) {
    // Vertices 4-6 repeat 0-2 within 1/1000 unit (the same place at 1/256).
    const std::vector<V3d> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                        {0.001f, 0, 0}, {1, 0, 0}, {0, 1.0004f, 0}};
    // (6,5,4) lies at the places of (2,1,0), the first triangle wound back, so it goes. (1,3,2)
    // only shares an edge and stays. (2,0,1) and (1,2,0) are the first triangle turned with the
    // same winding, and both go. The return value counts the removals, and the list is edited in
    // place.
    struct Case {
        std::vector<uint16_t> list;
        int removed;
        std::vector<uint16_t> kept;
    } cases[] = {
        {{0, 1, 2, 0, 2, 1}, 1, {0, 1, 2}},
        {{0, 1, 2, 6, 5, 4}, 1, {0, 1, 2}},
        {{0, 1, 2, 1, 3, 2}, 0, {0, 1, 2, 1, 3, 2}},
        {{0, 1, 2, 2, 0, 1, 1, 2, 0}, 2, {0, 1, 2}},
    };
    for (Case& c : cases) {
        std::vector<uint16_t> list = c.list;
        EXPECT_EQ(render::RemoveBackToBackDuplicates(list, positions.data(), positions.size()), c.removed);
        EXPECT_EQ(list, c.kept);
    }
}

// Strip {0,1,2,0} gives (0,1,2) and, at the odd position, (2,1,0): the same triangle wound back.
// One is removed, the part becomes a 3-index list, and one log line gives the count and the vertex
// count.
TEST(MeshBuild, ATwoSidedLeafKeepsOneSideAsAListAndLogsOnce) {
    LogCapture log;
    // A strip that walks the leaf's triangle and back again.
    gfx::Geometry* leaf = MakeGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0}, gfx::kGeometryPositions, true);
    const MeshData data = BuildMeshData(*leaf, false);
    ASSERT_EQ(data.parts.size(), 1u);
    EXPECT_FALSE(data.parts[0].strip);
    EXPECT_EQ(data.parts[0].indexCount, 3u);
    EXPECT_EQ(data.duplicatesLeftOut, 1);
    const std::vector<std::string> lines = log.Containing("back-to-back duplicate");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("render: 1 back-to-back duplicate triangles left out of a mesh (3 vertices)"),
              std::string::npos);
    gfx::DestroyGeometry(leaf);

    // A strip without duplicates stays a strip, untouched.
    gfx::Geometry* quad = MakeGeometry(Square(), {0, 1, 3, 2}, gfx::kGeometryPositions, true);
    const MeshData strip = BuildMeshData(*quad, false);
    EXPECT_TRUE(strip.parts[0].strip);
    EXPECT_EQ(strip.indices, (std::vector<uint16_t>{0, 1, 3, 2}));
    // Still one line, because the quad logged nothing.
    EXPECT_EQ(log.Containing("back-to-back duplicate").size(), 1u);
    gfx::DestroyGeometry(quad);
}

// Index 9 is past the four vertices, so triangle (0,2,9) is dropped from both the model build and
// the chunk build.
TEST(MeshBuild, IndicesPastTheVerticesNeverReachTheGpu) {
    gfx::Geometry* geometry = MakeGeometry(Square(), {0, 1, 2, 0, 2, 9});
    const MeshData data = BuildMeshData(*geometry, false);
    EXPECT_EQ(data.indices, (std::vector<uint16_t>{0, 1, 2}));
    const MeshData chunk = BuildMeshData(*geometry, true);
    EXPECT_EQ(chunk.indices, (std::vector<uint16_t>{0, 1, 2}));
    gfx::DestroyGeometry(geometry);
}

// Mesh 0 uses vertices 0-2 and mesh 1 uses 0, 2 and 3, so lowering vertex 3's alpha flags mesh 1
// only.
TEST(MeshBuild, OneVertexAlphaBelow255MarksOnlyTheMeshesThatUseIt) {
    gfx::Geometry* geometry = MakeGeometry(Square(), {0, 1, 2, 0, 2, 3}, gfx::kGeometryPositions | gfx::kGeometryPrelit);
    geometry->meshList.meshes = {{0, 3, geometry->materials[0]}, {3, 3, geometry->materials[0]}};
    EXPECT_FALSE(BuildMeshData(*geometry, false).parts[0].vertexAlpha);
    geometry->prelight[3].a = 254;
    const MeshData data = BuildMeshData(*geometry, false);
    EXPECT_FALSE(data.parts[0].vertexAlpha);
    EXPECT_TRUE(data.parts[1].vertexAlpha);
    EXPECT_EQ(data.vertices[3].colour[3], 254);
    gfx::DestroyGeometry(geometry);
}

// For chunks (second argument true), normals are made from the faces, turned upward and
// normalised. Models without kGeometryNormals get a zero normal, and stored normals pass through
// unchanged.
TEST(MeshBuild, NormalsStoredUpwardForLandscapeChunksElseNone) {
    // A ridge: the second triangle is wound so that its face points down.
    const std::vector<V3d> ridge = {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {2, 0, 0}};
    gfx::Geometry* geometry = MakeGeometry(ridge, {0, 2, 1, 1, 3, 2});
    const MeshData chunk = BuildMeshData(*geometry, true);
    for (const render::MeshVertex& v : chunk.vertices) {
        EXPECT_GT(v.normal[1], 0.3f) << "every vertex faces up";
        EXPECT_NEAR(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2], 1, 1e-5);
    }
    // The ridge vertex sums both faces: their sideways parts cancel.
    EXPECT_NEAR(chunk.vertices[1].normal[0], 0, 1e-5);

    const MeshData model = BuildMeshData(*geometry, false);
    for (const render::MeshVertex& v : model.vertices) EXPECT_EQ(v.normal[1], 0) << "models without normals have none";

    geometry->flags |= gfx::kGeometryNormals;
    geometry->morphTargets[0].normals.assign(ridge.size(), V3d{0, 0, -1});
    EXPECT_EQ(BuildMeshData(*geometry, false).vertices[2].normal[2], -1);
    gfx::DestroyGeometry(geometry);
}

// The square lies in xz with normal +y, and u runs along x. Mirroring u flips both the tangent's x
// and the handedness kept in its w.
TEST(MeshBuild, TangentsFollowTheTextureU) {
    struct Case {
        float uSign;  // -1 mirrors the texture
        float handedness;
    } cases[] = {{1, -1}, {-1, 1}};
    for (const Case& c : cases) {
        gfx::Geometry* geometry = MakeGeometry(Square(), {0, 2, 1, 0, 3, 2},
                                               gfx::kGeometryPositions | gfx::kGeometryTextured | gfx::kGeometryNormals);
        geometry->morphTargets[0].normals.assign(4, V3d{0, 1, 0});
        geometry->texCoords[0] = {{0, 0}, {c.uSign, 0}, {c.uSign, 1}, {0, 1}};
        const MeshData data = BuildMeshData(*geometry, false);
        for (const render::MeshVertex& v : data.vertices) {
            EXPECT_NEAR(v.tangent[0], c.uSign, 1e-5);
            EXPECT_NEAR(v.tangent[1], 0, 1e-5);
            EXPECT_EQ(v.tangent[3], c.handedness);
        }
        gfx::DestroyGeometry(geometry);
    }
    // Without texture coordinates every tangent is the default.
    gfx::Geometry* plain = MakeGeometry(Square(), {0, 2, 1});
    const MeshData data = BuildMeshData(*plain, false);
    EXPECT_EQ(data.vertices[0].tangent[0], 1);
    EXPECT_EQ(data.vertices[0].tangent[3], 1);
    EXPECT_EQ(data.vertices[0].colour[3], 255) << "unlit vertices are opaque black";
    gfx::DestroyGeometry(plain);
}

// Only fxaa and msaa 2, 4 or 8 give a nonzero value; msaa16, empty text and null all give 0.
TEST(AntiAliasingSetting, TextsAreReadWithoutRegardToCase) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"fxaa", 1}, {"MSAA4", 4}, {"msaa2", 2}, {"Msaa8", 8}, {"off", 0}, {"msaa16", 0}, {"", 0}, {nullptr, 0}};
    for (const Case& c : cases) EXPECT_EQ(render::ParseAntiAliasing(c.text), c.value) << (c.text ? c.text : "null");
}

}  // namespace
