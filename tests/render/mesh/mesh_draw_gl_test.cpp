/*
 * Draws meshes with the GL mesh renderer into a Scene and reads pixels back. The tests cover
 * two-sided leaves, lighting of landscape chunks, pack material uniforms, vertex alpha, lights,
 * shadow models, rebuilds and the start of 3D scenes. Hooks set with SetSceneHooks stay in force
 * until reset, so every test that installs them sets them back to {} at its end. Geometry comes
 * from MakeGeometry or FacingQuad and is placed with Placed, whose Render draws it.
 */
#include <gtest/gtest.h>

#include "gfx/core/light.h"
#include "gfx/core/world.h"
#include "render/mesh/gpu.h"
#include "render/gl/program.h"
#include "render/mesh/scene_hooks.h"
#include "tests/render/mesh/mesh_scene.h"
#include "tests/fixtures/log_capture.h"

namespace {

using meshtest::FacingQuad;
using meshtest::MakeGeometry;
using meshtest::Placed;
using meshtest::Scene;

// Colour only: blending mixes alpha too.
bool NearRgb(Pixel a, Pixel b, int tolerance = 3) {
    // The alphas are zeroed on the copies, so Near compares colour only.
    a.a = b.a = 0;
    return Near(a, b, tolerance);
}

TEST(MeshDraw, ATwoSidedLeafDrawsOnce) {
    REQUIRE_MESH_RENDERER();
    LogCapture log;
    Scene scene;
    // The same white triangle in both windings, at half opacity: drawn
    // twice it would cover 75%.
    gfx::Geometry* leaf = MakeGeometry({{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}}, {0, 1, 2, 0, 2, 1},
                                       gfx::kGeometryPositions | gfx::kGeometryPrelit | gfx::kGeometryModulate);
    leaf->materials[0]->colour.a = 128;
    {
        Placed placed(leaf, {0, 0, 5});
        placed.Render();
    }
    gfx::DestroyGeometry(leaf);
    // 128/255 white drawn once over black gives grey 128. The single log line shows that the
    // reversed copy was dropped at build time.
    EXPECT_TRUE(NearRgb(ReadPixel(32, 24), {128, 128, 128, 255})) << ReadPixel(32, 24);
    EXPECT_EQ(log.Containing("back-to-back duplicate").size(), 1u);
}

TEST(MeshDraw, ALandscapeChunkWithoutNormalsFacesUpEvenOnItsUnderside) {
    REQUIRE_MESH_RENDERER();
    Scene scene;
    gfx::World* world = gfx::CreateWorld(nullptr);
    gfx::Light* sun = gfx::CreateLight(gfx::kLightDirectional);
    gfx::Frame* sunFrame = gfx::CreateFrame();
    gfx::GetFrameMatrix(sunFrame)->at = {0, -1, 0};  // shining down
    gfx::UpdateFrame(sunFrame);
    gfx::SetFrame(&sun->object, sunFrame);
    gfx::AddLight(world, sun);

    // A slope wound so that its face points down, lit, without normals.
    const std::vector<gfx::V3d> slope = {{-2, -2, 4}, {2, -2, 4}, {0, 2, 8}};
    // Two identical geometries: one is drawn as a model in a clump and one as a chunk of the
    // world.
    gfx::Geometry* geometry = MakeGeometry(slope, {0, 1, 2}, gfx::kGeometryPositions | gfx::kGeometryLit);
    gfx::Geometry* chunkGeometry = MakeGeometry(slope, {0, 1, 2}, gfx::kGeometryPositions | gfx::kGeometryLit);

    Placed model(geometry, {0, 0, 0});
    gfx::Clump* clump = gfx::CreateClump();
    gfx::AddAtomic(clump, model.atomic);
    gfx::AddClump(world, clump);
    model.Render();
    const Pixel asModel = ReadPixel(32, 28);

    scene.Clear();
    // The chunk is wired by hand: it takes the world's frame, is listed in world->chunks, and is
    // drawn through its own render callback.
    gfx::Atomic* chunk = gfx::CreateAtomic();
    gfx::SetAtomicGeometry(chunk, chunkGeometry);
    chunk->object.frame = world->frame;
    chunk->world = world;
    world->chunks.push_back({chunkGeometry, chunk, 0});
    chunk->render(chunk);
    const Pixel asChunk = ReadPixel(32, 28);

    EXPECT_LT(asModel.g, 10) << "a model without normals gets no light: " << asModel;
    // The upward normal (0, 0.71, -0.71) under a sun shining straight down.
    EXPECT_TRUE(Near(asChunk, {180, 180, 180, 255}, 4)) << asChunk;

    // The clump's list is emptied before DestroyClump; the atomic belongs to model.
    clump->atomics.clear();
    gfx::RemoveClump(world, clump);
    gfx::DestroyClump(clump);
    gfx::DestroyWorld(world);
    gfx::DestroyLight(sun);
    gfx::DestroyFrame(sunFrame);
    gfx::DestroyGeometry(geometry);
}

// A pack program that shows u_useAo in red and draws at half alpha.
const render::PackMaterial* AoPack(const gfx::Material*) {
    // The program is built once, on the first call, and shared by every material. Green is always
    // 1 and alpha is 0.5.
    static render::PackMaterial pack = [] {
        render::PackMaterial made;
        made.program = render::MakeMeshProgram(
            nullptr, "uniform float u_useAo;\nvoid main() { fragColor = vec4(u_useAo, 1.0, 0.0, 0.5); }\n", "ao test");
        return made;
    }();
    return &pack;
}

// A pack material whose program shows u_sway in red and u_bounds.w in green.
const render::PackMaterial* SwayPack(const gfx::Material*) {
    // sway[0] of 0.5 shows as red 128, and boundsFromObject feeds the object's bounding sphere
    // into u_bounds.
    static render::PackMaterial pack = [] {
        render::PackMaterial made;
        made.program = render::MakeMeshProgram(nullptr,
                                               "uniform float u_sway;\nuniform vec4 u_bounds;\n"
                                               "void main() { fragColor = vec4(u_sway, u_bounds.w / 4.0, 0.0, 1.0); }\n",
                                               "sway test");
        made.sway[0] = 0.5f;
        made.boundsFromObject = true;
        return made;
    }();
    return &pack;
}

TEST(MeshDraw, PackMaterialValuesReachTheirUniforms) {
    REQUIRE_MESH_RENDERER();
    render::SceneHooks hooks;
    hooks.packMaterial = &SwayPack;
    render::SetSceneHooks(hooks);
    // Stops with a plain failure if the shader did not build, rather than a colour mismatch later.
    ASSERT_NE(SwayPack(nullptr)->program, nullptr);
    Scene scene;
    gfx::Geometry* quad = FacingQuad(gfx::kGeometryPrelit);
    {
        Placed placed(quad, {0, 0, 5});
        placed.Render();
    }
    gfx::DestroyGeometry(quad);
    // The quad's sphere: radius 2.83 (its corners), / 4 in green.
    EXPECT_TRUE(NearRgb(ReadPixel(32, 24), {128, 180, 0, 0})) << ReadPixel(32, 24);
    // The hooks are reset so that later tests draw without the pack material.
    render::SetSceneHooks({});
}

// With opaque vertices, u_useAo is 1 and the quad is drawn unblended, so red and green are both
// 255. With one vertex at 254, u_useAo is 0 and the 0.5 alpha blends over black, giving green 128.
TEST(MeshDraw, OnePrelightAlphaOf254MakesTheMeshBlendedWithoutAmbientOcclusion) {
    REQUIRE_MESH_RENDERER();
    render::SceneHooks hooks;
    hooks.packMaterial = &AoPack;
    render::SetSceneHooks(hooks);
    ASSERT_NE(AoPack(nullptr)->program, nullptr);
    struct Case {
        uint8_t alpha;
        Pixel expected;
    } cases[] = {{255, {255, 255, 0, 0}}, {254, {0, 128, 0, 0}}};
    for (const Case& c : cases) {
        Scene scene;
        gfx::Geometry* quad = FacingQuad(gfx::kGeometryPrelit);
        // Only vertex 2 changes, yet the whole quad switches mode.
        quad->prelight[2].a = c.alpha;
        {
            Placed placed(quad, {0, 0, 5});
            placed.Render();
        }
        gfx::DestroyGeometry(quad);
        EXPECT_TRUE(NearRgb(ReadPixel(32, 24), c.expected)) << "alpha " << int(c.alpha) << ": " << ReadPixel(32, 24);
    }
    render::SetSceneHooks({});
}

// Each case builds its own world. A lit quad with no light reaching it stays black, so the sum is
// 0; a sum over 3000 means light arrived.
TEST(MeshDraw, LightsChangeThePicture) {
    REQUIRE_MESH_RENDERER();
    struct Case {
        const char* name;
        int type;         // 0: no light
        gfx::V3d position;
        float radius;
        bool lit;
    } cases[] = {
        {"no light", 0, {0, 0, 0}, 0, false},
        {"directional", gfx::kLightDirectional, {0, 0, 0}, 1, true},
        // The quad's stored sphere is tiny (radius 0.1 at its centre), so
        // the reach is decided by the sphere, not by the corner vertex one
        // unit from the light: 3 < 0.1 + 3.0, but not < 0.1 + 2.8.
        {"point light just inside", gfx::kLightPoint, {2, 2, 4}, 3.0f, true},
        {"point light just outside", gfx::kLightPoint, {2, 2, 4}, 2.8f, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        gfx::World* world = gfx::CreateWorld(nullptr);
        gfx::Geometry* quad = FacingQuad(gfx::kGeometryNormals | gfx::kGeometryLit);
        quad->morphTargets[0].sphere = {{0, 0, 0}, 0.1f};
        gfx::Light* light = c.type ? gfx::CreateLight(c.type) : nullptr;
        gfx::Frame* lightFrame = gfx::CreateFrame();
        if (light) {
            gfx::GetFrameMatrix(lightFrame)->pos = c.position;  // "at" is +z: towards the quad
            gfx::UpdateFrame(lightFrame);
            gfx::SetFrame(&light->object, lightFrame);
            gfx::SetLightRadius(light, c.radius);
            gfx::AddLight(world, light);
        }
        {
            Placed placed(quad, {0, 0, 5});
            gfx::Clump* clump = gfx::CreateClump();
            gfx::AddAtomic(clump, placed.atomic);
            gfx::AddClump(world, clump);
            placed.Render();
            clump->atomics.clear();
            gfx::DestroyClump(clump);
        }
        const long sum = meshtest::Sum(scene.Pixels());
        if (c.lit) EXPECT_GT(sum, 3000) << c.name;
        else EXPECT_EQ(sum, 0) << c.name;
        gfx::DestroyWorld(world);
        gfx::DestroyLight(light);
        gfx::DestroyFrame(lightFrame);
        gfx::DestroyGeometry(quad);
    }
}

// Both hooks report the same flag, so modern drawing and its shadows switch on and off together.
bool g_shadowsDrawn = false;
bool ShadowsDrawn() { return g_shadowsDrawn; }

// Marked as a shadow model, the quad draws nothing while modern shadows are on (red 0), and draws
// white otherwise.
TEST(MeshDraw, AShadowModelGivesWayToTheModernPipelinesShadows) {
    REQUIRE_MESH_RENDERER();
    render::SceneHooks hooks;
    hooks.modernDrawing = &ShadowsDrawn;
    hooks.shadowsOn = &ShadowsDrawn;
    render::SetSceneHooks(hooks);
    gfx::Geometry* shadow = FacingQuad(gfx::kGeometryPrelit);
    Placed placed(shadow, {0, 0, 5});
    gfx::Clump* clump = gfx::CreateClump();
    gfx::AddAtomic(clump, placed.atomic);
    render::MarkShadowModel(clump);
    for (bool modernShadows : {true, false}) {
        Scene scene;
        g_shadowsDrawn = modernShadows;
        placed.Render();
        EXPECT_EQ(ReadPixel(32, 24).r, modernShadows ? 0 : 255) << "modern shadows " << modernShadows;
    }
    clump->atomics.clear();
    gfx::DestroyClump(clump);
    gfx::DestroyGeometry(shadow);
    render::SetSceneHooks({});
}

// The build is kept per geometry. New prelight without a mark leaves the quad white; after
// MarkGeometryChanged, the next Render shows green.
TEST(MeshDraw, AGeometryMarkedChangedIsBuiltAgain) {
    REQUIRE_MESH_RENDERER();
    Scene scene;
    gfx::Geometry* quad = FacingQuad(gfx::kGeometryPrelit);
    Placed placed(quad, {0, 0, 5});
    placed.Render();
    quad->prelight.assign(4, gfx::RGBA{0, 255, 0, 255});
    placed.Render();
    EXPECT_TRUE(Near(ReadPixel(32, 24), {255, 255, 255, 255})) << "built once: " << ReadPixel(32, 24);
    render::MarkGeometryChanged(quad);
    placed.Render();
    EXPECT_TRUE(Near(ReadPixel(32, 24), {0, 255, 0, 255})) << ReadPixel(32, 24);
    gfx::DestroyGeometry(quad);
}

int g_modernStarts = 0, g_modernFinishes = 0;
// Fails on the first call and succeeds after that, so frame 0 runs without the modern pipeline and
// frame 1 runs with it.
bool StartModern(gfx::Camera*, const float*) { return ++g_modernStarts > 1; }
void FinishModern(gfx::Camera*) { ++g_modernFinishes; }

TEST(MeshDraw, AScene3DTargetsTheCameraUnlessTheModernPipelineStarts) {
    REQUIRE_MESH_RENDERER();
    render::SceneHooks hooks;
    hooks.startModern = &StartModern;
    hooks.finishModern = &FinishModern;
    render::SetSceneHooks(hooks);
    Scene scene;
    const float clear[4] = {0, 0, 0, 1};
    for (int frame = 0; frame < 2; ++frame) {
        render::SetRenderTarget(nullptr);
        render::BeginScene3D(scene.camera, clear);
        // When the modern pipeline does not start, BeginScene3D sets a render target; when it does
        // start, no target is current.
        EXPECT_EQ(render::CurrentRenderTarget() != nullptr, frame == 0) << "frame " << frame;
        render::EndScene3D(scene.camera);
    }
    EXPECT_EQ(g_modernStarts, 2);
    EXPECT_EQ(g_modernFinishes, 1) << "finished only when it started";
    render::SetSceneHooks({});
}

}  // namespace
