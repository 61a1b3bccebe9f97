// Settings read once per run: this program sets them before anything reads
// them (CORVUS_AA=MSAA4, CORVUS_GFX_DIAG).
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/core/texture.h"
#include "render/gl/render_target.h"
#include "render/mesh/scene_hooks.h"
#include "tests/render/mesh/mesh_scene.h"
#include "tests/fixtures/log_capture.h"

namespace {

// Runs during static initialisation, before any test starts, so the settings are in place before
// anything reads them. Each test asserts the result, which ties it to this initialiser having run.
const bool kSettingsSet = (fixtures::SetVariable("CORVUS_AA", "MSAA4"), fixtures::SetVariable("CORVUS_GFX_DIAG", "1"), true);

// The flag that the modernDrawing hook reports back to the renderer.
bool g_modernDrawing = false;
bool ModernDrawing() { return g_modernDrawing; }

// "MSAA4" gives 4x anti-aliasing, and a new camera raster's shared target gets 4 samples. When the
// hook reports modern drawing, UpdateScreenMultisampling drops the samples to 0; when it stops,
// the samples return to 4.
TEST(MeshSettings, MultisamplingOfTheSharedCameraTargetsFollowsTheModernPipeline) {
    ASSERT_TRUE(kSettingsSet);
    REQUIRE_MESH_RENDERER();
    EXPECT_EQ(render::AntiAliasing(), 4) << "MSAA4 in capitals";
    LogCapture log;
    gfx::Raster* raster = gfx::CreateRaster(40, 30, 0, gfx::kRasterCamera);
    render::RenderTarget* target = gfx::GetRasterData(raster)->renderTarget;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->samples, 4);

    render::SceneHooks hooks;
    hooks.modernDrawing = &ModernDrawing;
    render::SetSceneHooks(hooks);
    g_modernDrawing = true;
    render::UpdateScreenMultisampling();
    EXPECT_EQ(target->samples, 0) << "the modern pipeline has its own anti-aliasing";
    g_modernDrawing = false;
    render::UpdateScreenMultisampling();
    EXPECT_EQ(target->samples, 4);
    // A second update with nothing changed must not log again; otherwise the last two log lines
    // would both read 4x.
    render::UpdateScreenMultisampling();
    // The hooks are emptied, so no later code calls ModernDrawing after this test.
    render::SetSceneHooks({});
    // The first target of the run logs its samples as well.
    const std::vector<std::string> expected = {"graphics: 0x MSAA on the screen (40x30)",
                                               "graphics: 4x MSAA on the screen (40x30)"};
    const std::vector<std::string> lines = log.Containing("MSAA on the screen");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), expected);
    gfx::DestroyRaster(raster);
}

TEST(MeshSettings, DiagnosticsDescribeEachTextureOncePerRun) {
    ASSERT_TRUE(kSettingsSet);
    REQUIRE_MESH_RENDERER();
    LogCapture log;
    meshtest::Scene scene;
    // A clear picture: every texel's alpha is 0.
    gfx::Raster* raster = gfx::CreateRaster(2, 2, 32, int(gfx::kRasterTexture) | int(gfx::kFormat8888));
    gfx::LockRaster(raster, 0);
    gfx::UnlockRaster(raster);
    gfx::Texture* bark = gfx::SetTextureName(gfx::CreateTexture(raster), "bark");
    gfx::Geometry* quad = meshtest::FacingQuad(gfx::kGeometryPrelit);
    quad->materials.push_back(gfx::CreateMaterial());
    gfx::SetMaterialTexture(quad->materials[1], bark);
    gfx::DestroyTexture(bark);  // the material holds it
    // Two meshes of three indices each: the first uses the plain material 0, the second uses
    // material 1, which carries the bark texture.
    quad->meshList.meshes = {{0, 3, quad->materials[0]}, {3, 3, quad->materials[1]}};
    {
        meshtest::Placed placed(quad, {0, 0, 5});
        // Drawn twice, but the expected log holds only one pair of lines per material, so each
        // texture is described only once.
        placed.Render();
        placed.Render();
    }
    gfx::DestroyGeometry(quad);
    // "(none)" marks the untextured material. Bark reports alpha with a 100% hard cutout. "at -2
    // -2 5" is the quad's first corner (-2,-2,0) moved by the placement (0,0,5).
    const std::vector<std::string> expected = {
        "diag: alpha (none): hasAlpha 0 cutout 0 (0% hard) matAlpha 255",
        "diag: tex (none) kind 0 flags 0xA verts 4 prelight 255 255 255 255 surf 1.00 1.00 lights -1 ambient 0.00 "
        "0.00 0.00 at -2 -2 5",
        "diag: alpha bark: hasAlpha 1 cutout 1 (100% hard) matAlpha 255",
        "diag: tex bark kind 0 flags 0xA verts 4 prelight 255 255 255 255 surf 1.00 1.00 lights -1 ambient 0.00 "
        "0.00 0.00 at -2 -2 5",
    };
    EXPECT_EQ(log.Containing("diag:"), expected);
}

}  // namespace
