// Loading shader packs on llvmpipe: colour tables and textures, a broken
// mesh text, hot reload of edited and deleted files, and a new context.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "packs/pack_state.h"
#include "packs/shader_packs.h"
#include "render/gl/program.h"
#include "render/gl/shaders.h"
#include "render/graph/graph_state.h"
#include "render/graph/render_graph.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/render/renderer_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test needs the test renderer's GL context, and its pack is folder "p" under a temporary
// root. TearDown clears the pack's defines and reloads the built-in shaders, so no later test
// compiles with pack text.
class PackLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RendererForTests());
        packs::InstallShaderPacks();
        packs::ResetShaderPacksForTests();
        packs::SetPacksRoot((folder_.path() / "shaders").string());
        fixtures::SetVariable("CORVUS_PACK", "p");
    }
    void TearDown() override {
        fixtures::SetVariable("CORVUS_PACK", nullptr);
        packs::ResetShaderPacksForTests();
        packs::SetPacksRoot("shaders");
        render::SetShaderDefines("");
        render::ReloadShaders();
    }
    void Write(const std::string& name, const std::string& content) { folder_.Write("shaders/p/" + name, content); }
    void WritePicture(const std::string& name, int width, int height) {
        Write(name, fixtures::MakePng(fixtures::Plain(width, height, 200, 120, 40)));
    }
    // Moves a file's time on, past the file system's clock granularity.
    void Touch(const std::string& name) {
        const fs::path path = folder_.path() / "shaders/p" / name;
        // Only the timestamp moves and the content stays the same, so the reload is triggered by
        // the time check alone.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    }

    fixtures::TempFolder folder_;
};

// kMinimal declares one target and one scene pass that outputs to it, enough for pipeline.ini to
// load.
constexpr char kMinimal[] = "[pack]\nname = P\n[target.t]\n[pass.main]\ntype = scene\noutput = t\n";

// grade.png has no section but is loaded as a colour table. 256 x 16 passes as N*N x N with N =
// 16, and 256 x 256 fails that shape. The 8200-wide picture is refused from its header. Names are
// logged lower-cased ("Noise" becomes "noise"). A missing file and one refused by the path rule
// are both logged as "cannot read".
TEST_F(PackLoading, ColourTablesAndTextures) {
    struct Case {
        int width, height;
        const char* line;
        bool table;
    };
    const Case cases[] = {
        {256, 16, "shaders: colour LUT grade.png (16)", true},
        {256, 256, "shaders: grade.png is 256x256; a LUT is N*N x N", false},
        {8200, 2, "shaders: cannot read ", false},  // sized from its header, never decoded
    };
    Write("pipeline.ini", std::string(kMinimal) +
                              "[texture.Noise]\nfile = noise.png\nmipmaps = 0\n[texture.gone]\nfile = gone.png\n"
                              "[texture.out]\nfile = ../escape.png\n");
    WritePicture("noise.png", 4, 2);
    for (const Case& c : cases) {
        WritePicture("grade.png", c.width, c.height);
        LogCapture log;
        packs::StartShaderPacks(false);
        EXPECT_EQ(log.CountStartingWith(c.line), 1) << c.line;
        EXPECT_EQ(log.Count("shaders: texture noise (4x2)"), 1);
        EXPECT_EQ(log.Count("shaders: [texture.gone] cannot read gone.png"), 1);
        EXPECT_EQ(log.Count("shaders: [texture.out] cannot read ../escape.png"), 1);
        // colourTable is non-zero only when the picture was accepted as a table.
        EXPECT_EQ(render::graph::State().colourTable != 0, c.table) << c.line;
    }
}

// A pack file named after a built-in shader text replaces it. When the replaced set fails to
// build, the renderer logs at least two lines and keeps a usable Mesh program.
TEST_F(PackLoading, ABrokenMeshTextFallsBackToTheBuiltInOnes) {
    Write("pipeline.ini", kMinimal);
    Write("mesh_fragment_main.glsl", "void main() { this is not GLSL }\n");
    LogCapture log;
    packs::StartShaderPacks(false);
    EXPECT_EQ(log.Count("shaders: mesh_fragment_main.glsl from the pack"), 1);
    EXPECT_EQ(log.Count("render: replaced shaders do not build; using the built-in ones"), 1);
    EXPECT_GE(log.CountStartingWith("render: "), 2);
    EXPECT_NE(render::GetProgram(render::BuiltinProgram::Mesh), nullptr);
}

// A file is watched only after ShaderText has asked the pack for it. CheckPackFiles ignores
// changes within 500 ms of a load, so each check below first sleeps 520 ms. Deleting a watched
// file counts as a change. Deleting pipeline.ini leaves no pipeline text.
TEST_F(PackLoading, EditedAndDeletedFilesReload) {
    Write("pipeline.ini", kMinimal);
    Write("tonemap.glsl", "// first\n");
    packs::StartShaderPacks(false);
    std::string text;
    ASSERT_TRUE(render::HasShaderProvider());
    render::ShaderText("tonemap", true);  // the pack is asked: the file is watched from now on

    LogCapture log;
    Touch("tonemap.glsl");
    packs::CheckPackFiles();  // within 500 ms of the load: not looked at yet
    EXPECT_EQ(log.CountContaining("changed, reloading"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(520));
    packs::CheckPackFiles();
    EXPECT_EQ(log.CountContaining("tonemap.glsl changed, reloading"), 1);

    render::ShaderText("tonemap", true);
    fs::remove(folder_.path() / "shaders/p/tonemap.glsl");
    std::this_thread::sleep_for(std::chrono::milliseconds(520));
    packs::CheckPackFiles();
    EXPECT_EQ(log.CountContaining("tonemap.glsl changed, reloading"), 2);

    // Without pipeline.ini the graph is gone: the original look.
    fs::remove(folder_.path() / "shaders/p/pipeline.ini");
    std::this_thread::sleep_for(std::chrono::milliseconds(520));
    packs::CheckPackFiles();
    EXPECT_EQ(log.CountContaining("cannot open"), 1);
    EXPECT_EQ(render::graph::PipelineText(), "");
}

// StartShaderPacks(true) reloads the texture in full and gives it a new GL name, different from
// the one recorded before.
TEST_F(PackLoading, ANewContextLoadsInFullWithoutDeletingOldNames) {
    Write("pipeline.ini", std::string(kMinimal) + "[texture.noise]\nfile = noise.png\n");
    WritePicture("noise.png", 2, 2);
    packs::StartShaderPacks(false);
    const GLuint before = packs::Packs().textures["noise"].name;
    LogCapture log;
    packs::StartShaderPacks(true);
    EXPECT_EQ(log.Count("shaders: texture noise (2x2)"), 1);
    EXPECT_NE(packs::Packs().textures["noise"].name, 0u);
    EXPECT_NE(packs::Packs().textures["noise"].name, before);  // the old name was forgotten, not reused
}

}  // namespace
