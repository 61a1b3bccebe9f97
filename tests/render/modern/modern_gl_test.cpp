// The modern look on llvmpipe: the sky tables are computed once for a
// still sun, again when the exposure changes and after the pack's programs
// were dropped (a reload), their six colours are read back (non-finite ones
// leave the defaults); and the frame block read back from the GPU holds the
// environment's values after a graph frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "render/gl/frame_block.h"
#include "render/gl/functions.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/gl/shaders.h"
#include "render/graph/render_graph.h"
#include "render/modern/modern_look.h"
#include "render/modern/modern_state.h"
#include "render/modern/sky_tables.h"
#include "render/settings/graphics_settings.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/render/renderer_fixture.h"

namespace {

namespace modern = render::modern;

// Colour i of the six row: (i / 10, exposure, 0.5).
const char kSkyTable[] = "#version 330 core\nuniform float uLight;\nuniform vec3 uScales;\nout vec4 fragColor;\n"
                         "void main() { fragColor = uLight > 0.5 ? vec4(floor(gl_FragCoord.x) / 10.0, uScales.z, 0.5, 1.0)"
                         " : vec4(0.2, 0.4, 0.8, 1.0); }\n";
// uLight − uLight is zero at run time, so every channel becomes 1/0 and the read-back colours are
// not finite.
const char kBrokenSkyTable[] = "#version 330 core\nuniform float uLight;\nout vec4 fragColor;\n"
                               "void main() { float zero = uLight - uLight; fragColor = vec4(1.0 / zero); }\n";
// kSky and kShow only have to build; kShow is the show pass that writes into the destination in
// the frame block test.
const char kSky[] = "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n";
const char kShow[] = "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";

// The shader provider looks names up here. The tests replace or erase sky_table and then clear the
// shader cache so that the next build sees the change.
std::map<std::string, std::string> g_shaders;
// The clock handed to SetClock. It starts at 100, a step moves it by 3 s, and the frame block test
// expects it in cameraForward[3].
double g_now = 100;
double Now() { return g_now; }
// Only read through the settings callback, so a new value takes effect once ReadSettings runs
// again.
double g_exposure = 0;

class ModernLookGl : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_RENDERER();
        fixtures::SetVariable("CORVUS_GFX", "1");
        fixtures::SetVariable("CORVUS_TIME", "12");
        g_exposure = 0;
        ReadSettings();
        g_shaders = {{"sky_table", kSkyTable}, {"sky", kSky}, {"show", kShow}};
        // Returning false for an unknown name is how a pack without sky_table is simulated.
        render::SetShaderProvider([](const char* name, std::string& text) {
            auto it = g_shaders.find(name);
            if (it == g_shaders.end()) return false;
            text = it->second;
            return true;
        });
        render::SetShaderPackMode(true);
        // The cache is cleared after the provider and pack mode are set, so no program built by an
        // earlier test is reused.
        render::ClearShaderCache();
        modern::InstallModernLook();
        modern::SetClock(&Now);
        // Starts every test with no sky table, so the first BeginMission has to draw one.
        modern::ReleaseSkyObjects();
    }
    void TearDown() override {
        modern::ReleaseSkyObjects();
        modern::SetClock(nullptr);
        render::graph::ReleaseGpuObjects();
        render::graph::SetPipelineText("");
        render::SetShaderProvider(nullptr);
        render::SetShaderPackMode(false);
        render::ClearShaderCache();
        fixtures::SetVariable("CORVUS_GFX", nullptr);
        fixtures::SetVariable("CORVUS_TIME", nullptr);
        // Reading with no reader returns the graphics settings to what they were before SetUp fed
        // in the exposure.
        render::ReadGraphicsSettings(nullptr, false);
    }
    // The reader answers only "exposure" and returns false for every other name, so this reader
    // supplies nothing else.
    static void ReadSettings() {
        render::ReadGraphicsSettings(
            [](std::string_view name, double& value) {
                if (name != "exposure") return false;
                value = g_exposure;
                return true;
            },
            false);
    }
};

// kSkyTable writes floor(gl_FragCoord.x)/10 into red. Pixel column i has x = i + 0.5, so colour
// 3's red is 0.3. Blue is always 0.5, and green is uScales.z, which carries the exposure.
TEST_F(ModernLookGl, SkyTablesOnlyWhenTheirInputsChange) {
    modern::BeginMission(1, "test", nullptr);
    const long long first = modern::SkyTableDraws();
    EXPECT_GE(first, 1);
    ASSERT_NE(modern::ModernSkyTable(), 0u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(modern::Modern().colours[i][0], i / 10.0f, 1e-5) << "colour " << i;
        EXPECT_NEAR(modern::Modern().colours[i][2], 0.5f, 1e-5) << "colour " << i;
    }
    struct Step {
        const char* what;
        void (*change)();
        long long more;
    };
    // Each step lists how many extra table draws it may cause. Three seconds on, the time of day
    // is unchanged, so no draw is expected; a new exposure or dropped programs each cost exactly
    // one.
    const Step steps[] = {
        {"a still sun", [] {}, 0},
        {"a few seconds later, the same time of day", [] { g_now += 3; }, 0},
        {"the exposure changes", [] { g_exposure = 0.25, ReadSettings(); }, 1},
        {"the pack's programs were dropped", [] { modern::DropSkyPrograms(); }, 1},
        {"still again", [] {}, 0},
    };
    long long before = first;
    for (const Step& step : steps) {
        step.change();
        modern::UpdateFrame();
        EXPECT_EQ(modern::SkyTableDraws() - before, step.more) << step.what;
        // Resetting the baseline makes each step count only its own draws.
        before = modern::SkyTableDraws();
    }
    // Green of colour 0 now reads 0.25, so the exposure reached the table through uScales.z.
    EXPECT_NEAR(modern::Modern().colours[0][1], 0.25f, 1e-5) << "the new exposure reached the colours";
}

TEST_F(ModernLookGl, WithoutSkyProgramsOrWithNonFiniteColoursTheDefaultsStay) {
    struct Case {
        const char* what;
        const char* skyTable;
        const char* logged;
        bool table;
    };
    // Without sky_table nothing is built and ModernSkyTable stays 0. With the broken program the
    // table exists, but its colours are refused. Either way the colours must equal
    // kDefaultSkyColours exactly.
    const Case cases[] = {
        {"no sky_table", nullptr, "graphics: the pack has no sky and sky_table programs that build; no modern sky",
         false},
        {"colours that are not finite", kBrokenSkyTable,
         "graphics: the pack's sky_table gave colours that are not finite; the default colours stay", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sky objects are released and the cache cleared, so this case's BeginMission builds
        // from the changed g_shaders.
        modern::ReleaseSkyObjects();
        if (c.skyTable) g_shaders["sky_table"] = c.skyTable;
        else g_shaders.erase("sky_table");
        render::ClearShaderCache();
        LogCapture log;
        modern::BeginMission(1, "test", nullptr);
        modern::UpdateFrame();
        // Each message must appear exactly once for the mission's start and first frame.
        EXPECT_EQ(log.Count(c.logged), 1) << log.All();
        EXPECT_EQ(modern::ModernSkyTable() != 0, c.table);
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(modern::Modern().colours[i][k], modern::kDefaultSkyColours[i][k]);
    }
}

TEST_F(ModernLookGl, FrameBlockReadBackHoldsTheEnvironment) {
    fixtures::TempFolder folder;
    // The working folder is switched so that BeginMission(2, "test") reads these two files. The
    // wind "0 −2" should arrive normalised as (0, −1). The fog colour 255 0 0 becomes (1, 0),
    // which the 2.2 power leaves as it is.
    folder.Write("environment.ini", "[environment]\nclouds = 0.25\ncloudbase = 300\ncloudtop = 800\nwind = 0 -2\n"
                                    "latitude = 0\nday = 80\n");
    folder.Write("maps/test/map.ini", "[appearance]\nfogcolour = 255 0 0 255\n");
    fixtures::WorkingFolder working(folder.path());
    modern::BeginMission(2, "test", nullptr);
    render::RenderTarget* destination = render::MakeRenderTarget(8, 8, false);
    ASSERT_NE(destination, nullptr);
    render::graph::SetDestination(destination->framebuffer, 8, 8);
    // A scene pass clears and draws into the 8-pixel target a, then the show pass writes kShow
    // into the destination.
    render::graph::SetPipelineText("[target.a]\nsize = 8\n[pass.main]\ntype = scene\noutput = a\nclear = game\n"
                                   "[pass.show]\nfragment = show\noutput = destination\n");
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float clear[4] = {0, 0, 0, 1};
    ASSERT_TRUE(render::graph::BeginFrame(8, 8, view, projection, clear));
    render::graph::RunPasses(0.1f, clear);

    GLint buffer = 0;
    using GetIndexed = void (*)(GLenum, GLuint, GLint*);
    using GetBufferSubData = void (*)(GLenum, GLintptr, GLsizeiptr, void*);
    // Both GL entry points are fetched by name. The buffer bound at uniform-buffer index 0 is the
    // frame block, and 0 there means no block was bound.
    reinterpret_cast<GetIndexed>(fixtures::GLProc("glGetIntegeri_v"))(GL_UNIFORM_BUFFER_BINDING, 0, &buffer);
    ASSERT_NE(buffer, 0);
    render::FrameBlock block{};
    render::gl.BindBuffer(GL_UNIFORM_BUFFER, GLuint(buffer));
    // Copies exactly sizeof(FrameBlock) bytes, so the C++ struct's layout must match the block the
    // shaders use.
    reinterpret_cast<GetBufferSubData>(fixtures::GLProc("glGetBufferSubData"))(GL_UNIFORM_BUFFER, 0, sizeof block,
                                                                                &block);
    const modern::SkyLights& lights = modern::CurrentSkyLights();
    EXPECT_GT(block.lightDir[1], 0.99f) << "equator, equinox, noon";
    // Exact equality shows that the block copies the sky lights' sun height unchanged.
    EXPECT_EQ(block.lightDir[1], lights.sun.y);
    EXPECT_EQ(block.lightDir[3], 0.0f) << "the sun lights";
    EXPECT_FLOAT_EQ(block.fogColor[0], 1.0f);
    EXPECT_FLOAT_EQ(block.fogColor[1], 0.0f);
    EXPECT_FLOAT_EQ(block.cloudLayer[0], 0.25f);
    EXPECT_FLOAT_EQ(block.cloudLayer[1], 300.0f);
    EXPECT_FLOAT_EQ(block.cloudLayer[2], 800.0f);
    EXPECT_FLOAT_EQ(block.cloudLayer[3], 1.0f);
    EXPECT_FLOAT_EQ(block.wind[0], 0.0f);
    EXPECT_FLOAT_EQ(block.wind[1], -1.0f) << "normalised";
    EXPECT_FLOAT_EQ(block.cameraForward[3], float(g_now)) << "the modern look's time";
    // Colour 0's red from kSkyTable is 0/10, so the light colour's red is 0 here.
    EXPECT_FLOAT_EQ(block.lightColor[0], modern::Modern().colours[0][0]) << "the sky table's light colour";
    // The graph's GPU objects go first, then the render target is unbound before it is deleted.
    render::graph::ReleaseGpuObjects();
    render::SetRenderTarget(nullptr);
    render::DeleteRenderTarget(destination);
}

}  // namespace
