/*
 * Tests the recording and replay of mesh draws. BeginMeshRecording starts a recording; each
 * atomic's render callback then adds a MeshCommand, and EndMeshRecording returns the list.
 * ReplayMeshCommands draws that list for a pass kind (0 scene, 1 depth, 2 shadow). DrawCounts,
 * called before and after a replay, yields that replay's calls per pass kind. Runs of commands
 * that share a geometry collapse into one instanced call unless CORVUS_NOINSTANCE is set. Each
 * recording also keeps every object's world matrix from the previous recording and counts the
 * objects that moved.
 */
#include <gtest/gtest.h>

#include <memory>

#include "render/gl/renderer.h"
#include "startup/switches.h"
#include "tests/render/mesh/mesh_scene.h"

namespace {

using meshtest::Placed;
using meshtest::Scene;

// Records every placed atomic once, then replays the recording as a scene
// pass; returns the main-pass draw calls of the replay.
int RecordAndReplay(std::vector<std::unique_ptr<Placed>>& placed, const char* noInstance) {
    // A null value clears the variable, which leaves instancing on; "1" turns it off. Switches are
    // cached, so RereadSwitches must follow each change or the replay would still see the old
    // setting.
    fixtures::SetVariable("CORVUS_NOINSTANCE", noInstance);
    RereadSwitches();  // the replay reads it once
    render::BeginMeshRecording();
    for (auto& p : placed) p->Render();
    const std::vector<render::MeshCommand> commands = render::EndMeshRecording();
    // DrawCounts is called once before the replay so that the second call reports the replay
    // alone; index 0 is the scene pass, matching the pass kind given to ReplayMeshCommands.
    int counts[4];
    render::DrawCounts(counts);
    render::ReplayMeshCommands(commands, 0);
    render::DrawCounts(counts);
    // The switch is cleared and reread afterwards, so later tests run with instancing on.
    fixtures::SetVariable("CORVUS_NOINSTANCE", nullptr);
    RereadSwitches();
    return counts[0];
}

// A small prelit quad whose corners differ in colour, so that misplaced
// instances show.
gfx::Geometry* Tile() {
    // A 0.4-unit square at z = 0 made of two triangles, using positions and prelit colours only.
    gfx::Geometry* tile = meshtest::MakeGeometry({{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0.2f, 0.2f, 0}, {-0.2f, 0.2f, 0}},
                                                 {0, 1, 2, 0, 2, 3}, gfx::kGeometryPositions | gfx::kGeometryPrelit);
    tile->prelight = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    return tile;
}

// Ten copies of one geometry, at x = -4.5 to 4.5 and z = 8, collapse into a single call; with
// instancing off they take ten calls.
TEST(MeshReplay, TenIdenticalDrawsBecomeOneUnlessInstancingIsOff) {
    REQUIRE_MESH_RENDERER();
    Scene scene;
    gfx::Geometry* tree = Tile();
    std::vector<std::unique_ptr<Placed>> trees;
    for (int i = 0; i < 10; ++i) trees.push_back(std::make_unique<Placed>(tree, gfx::V3d{float(i) - 4.5f, 0, 8}));
    EXPECT_EQ(RecordAndReplay(trees, nullptr), 1);
    EXPECT_EQ(RecordAndReplay(trees, "1"), 10);

    // Another mesh between them breaks the run.
    gfx::Geometry* other = Tile();
    trees.push_back(std::make_unique<Placed>(other, gfx::V3d{0, 2, 8}));
    trees.push_back(std::make_unique<Placed>(tree, gfx::V3d{0, -2, 8}));
    EXPECT_EQ(RecordAndReplay(trees, nullptr), 3);
    // The Placed objects, and with them their atomics, are destroyed before the geometry they use.
    trees.clear();
    gfx::DestroyGeometry(tree);
    gfx::DestroyGeometry(other);
}

// The first recording only seeds the "previous" matrices. Then objects 1 and 2 are moved to y = 3
// and y = 4, and object 1 is drawn twice, which gives five commands but a changed-object count of
// 2. World matrices are indexed so that 12 and 13 hold the x and y translation. Command 1 has y =
// 3 now and y = 0 before. Command 4, the second draw of object 1, also sees y = 0 before. The
// unmoved objects keep their x (0 and 3) as their previous position.
TEST(MeshReplay, RecordingKeepsLastFramesMatricesAndCountsTheMovedObjects) {
    REQUIRE_MESH_RENDERER();
    Scene scene;
    gfx::Geometry* tile = Tile();
    std::vector<std::unique_ptr<Placed>> placed;
    for (int i = 0; i < 4; ++i) placed.push_back(std::make_unique<Placed>(tile, gfx::V3d{float(i), 0, 8}));
    render::BeginMeshRecording();
    for (auto& p : placed) p->Render();
    render::EndMeshRecording();

    placed[1]->MoveTo({1, 3, 8});
    placed[2]->MoveTo({2, 4, 8});
    render::BeginMeshRecording();
    for (auto& p : placed) p->Render();
    placed[1]->Render();  // drawn twice: counted once
    const std::vector<render::MeshCommand> commands = render::EndMeshRecording();
    EXPECT_EQ(render::ChangedObjectCount(), 2);
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[1].world[13], 3);
    EXPECT_EQ(commands[1].previousWorld[13], 0) << "the matrix of the last recording";
    EXPECT_EQ(commands[4].previousWorld[13], 0);
    EXPECT_EQ(commands[0].previousWorld[12], 0);
    EXPECT_EQ(commands[3].previousWorld[12], 3);
    placed.clear();
    gfx::DestroyGeometry(tile);
}

// 500 tiles on a 25 x 20 grid with 0.4 spacing: x runs from -5 to 4.6 and y from -4 to 3.6, all at
// z = 6. Instancing must need at most 5 calls against 500 single draws. Both images must match
// byte for byte, and the sum check rules out two matching blank pictures.
TEST(MeshReplay, FiveHundredCopiesTakeFewCallsAndDrawTheSamePicture) {
    REQUIRE_MESH_RENDERER();
    Scene scene;
    gfx::Geometry* tile = Tile();
    std::vector<std::unique_ptr<Placed>> placed;
    for (int i = 0; i < 500; ++i)
        placed.push_back(std::make_unique<Placed>(tile, gfx::V3d{float(i % 25) * 0.4f - 5, float(i / 25) * 0.4f - 4, 6}));
    const int instancedCalls = RecordAndReplay(placed, nullptr);
    const std::vector<uint8_t> instanced = scene.Pixels();
    // The picture is cleared between the two replays, so the single-draw image is not painted over
    // the instanced one.
    scene.Clear();
    const int singleCalls = RecordAndReplay(placed, "1");
    const std::vector<uint8_t> single = scene.Pixels();
    EXPECT_LE(instancedCalls, 5);
    EXPECT_EQ(singleCalls, 500);
    EXPECT_GT(meshtest::Sum(single), 100000) << "the tiles cover the picture";
    EXPECT_TRUE(instanced == single) << "instanced and single draws differ";
    placed.clear();
    gfx::DestroyGeometry(tile);
}

// Each case replays one tile at z = 1 in a given pass kind and checks whether it was drawn. Depth
// (1) and shadow (2) passes skip a translucent material or a mesh recorded with depth writes off.
// The scene pass (0) still draws translucent meshes.
TEST(MeshReplay, DepthPassesDrawOnlyOpaqueDepthWritingMeshes) {
    REQUIRE_MESH_RENDERER();
    struct Case {
        const char* name;
        uint8_t materialAlpha;
        bool zWrite;
        int passKind;
        bool drawn;
    } cases[] = {
        {"opaque, depth pass", 255, true, 1, true},
        {"opaque, shadow pass", 255, true, 2, true},
        {"translucent material", 200, true, 1, false},
        {"no depth writes", 255, false, 1, false},
        {"translucent, scene pass", 200, true, 0, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        const gfx::RGBA red = {255, 0, 0, 255};
        gfx::ClearCamera(scene.camera, &red, gfx::kClearImage);
        gfx::Geometry* tile = Tile();
        // Modulation makes the material colour, and so its alpha, apply to the tile; alpha 200
        // makes it translucent.
        tile->flags |= gfx::kGeometryModulate;
        tile->materials[0]->colour.a = c.materialAlpha;
        std::vector<render::MeshCommand> commands;
        {
            Placed placed(tile, {0, 0, 1});
            // zWrite is set before recording, so the value captured in the command is the one the
            // case wants.
            render::CurrentRenderState().zWrite = c.zWrite;
            render::BeginMeshRecording();
            placed.Render();
            commands = render::EndMeshRecording();
        }
        int counts[4];
        render::DrawCounts(counts);
        render::ReplayMeshCommands(commands, c.passKind);
        render::DrawCounts(counts);
        EXPECT_EQ(counts[c.passKind], c.drawn ? 1 : 0) << c.name;
        // Depth programs write a still motion vector (0, 0, 0, 1).
        if (c.passKind != 0) {
            // (32,24) is the centre of the 64 x 48 raster, where the tile lies. It reads red 255
            // from the clear when nothing was drawn, and 0 when a depth program wrote over it.
            EXPECT_EQ(ReadPixel(32, 24).r, c.drawn ? 0 : 255) << c.name;
        }
        gfx::DestroyGeometry(tile);
    }
}

}  // namespace
