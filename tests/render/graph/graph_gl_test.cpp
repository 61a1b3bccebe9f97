// The render graph on llvmpipe: passes drawn into small targets and read
// back through a fullscreen pass into "destination".

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/gl/shaders.h"
#include "render/graph/graph_reports.h"
#include "render/graph/render_graph.h"
#include "render/settings/graphics_settings.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/render/renderer_fixture.h"

// llvmpipe keeps what it compiles for sampling 3D textures where the leak
// checker of the sanitizer builds cannot see it; this test program never
// closes its context, so those blocks would be reported as lost.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

namespace {

namespace graph = render::graph;

// Fragment texts the provider hands out by name; a pass's "fragment =" names one of them. "frame"
// writes u_frame × u_gain / 255 into red, so with u_gain 10 the shown red byte is ten times the
// frame value.
const std::map<std::string, std::string> kShaders = {
    {"show", "#version 330 core\nuniform sampler2D u_src;\nin vec2 v_tex;\nout vec4 fragColor;\n"
             "void main() { fragColor = vec4(texture(u_src, v_tex).rgb, 1.0); }\n"},
    {"layer", "#version 330 core\nuniform float u_layer;\nout vec4 fragColor;\n"
              "void main() { fragColor = vec4(u_layer, 0.0, 0.0, 1.0); }\n"},
    {"volume", "#version 330 core\nuniform sampler3D u_vol;\nuniform float u_z;\nout vec4 fragColor;\n"
               "void main() { fragColor = vec4(texture(u_vol, vec3(0.5, 0.5, u_z)).r, 0.0, 0.0, 1.0); }\n"},
    {"frame", "#version 330 core\nuniform float u_frame;\nuniform float u_gain;\nout vec4 fragColor;\n"
              "void main() { fragColor = vec4(u_frame * u_gain / 255.0, 0.0, 0.0, 1.0); }\n"},
    {"history", "#version 330 core\nuniform sampler2D u_prev;\nuniform float u_prev_on;\nout vec4 fragColor;\n"
                "void main() { fragColor = vec4(texture(u_prev, vec2(0.5)).r, u_prev_on, 0.0, 1.0); }\n"},
};

class RenderGraph : public ::testing::Test {
protected:
    // CORVUS_GFX is set to 1 before the settings are read, turning the modern look on; pack mode
    // makes the graph's fragment names resolve through kShaders.
    void SetUp() override {
        ASSERT_TRUE(RendererForTests());
        fixtures::SetVariable("CORVUS_GFX", "1");
        render::ReadGraphicsSettings(nullptr, false);
        render::SetShaderProvider([](const char* name, std::string& text) {
            auto it = kShaders.find(name);
            if (it == kShaders.end()) return false;
            text = it->second;
            return true;
        });
        render::SetShaderPackMode(true);
        render::ClearShaderCache();
        graph::ForgetReports();
        destination_ = render::MakeRenderTarget(8, 8, false);
        // The graph's "destination" output draws into this 8 x 8 target, which Shown reads back.
        graph::SetDestination(destination_->framebuffer, 8, 8);
    }
    void TearDown() override {
        // GPU objects are released while the destination still exists, and the pipeline text is
        // emptied so the next test starts with no graph.
        graph::ReleaseGpuObjects();
        graph::SetPipelineText("");
        render::SetRenderTarget(nullptr);
        render::DeleteRenderTarget(destination_);
        render::SetShaderProvider(nullptr);
        render::SetShaderPackMode(false);
        render::ClearShaderCache();
        fixtures::SetVariable("CORVUS_GFX", nullptr);
    }

    // One frame; false when the graph did not draw it.
    bool Frame() {
        float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float clear[4] = {1, 0, 0, 1};
        // The red clear colour is what "clear = game" paints the scene with; when BeginFrame
        // refuses, RunPasses is skipped and the graph draws nothing.
        if (!graph::BeginFrame(8, 8, view, projection, clear)) return false;
        graph::RunPasses(0.1f, clear);
        return true;
    }
    Pixel Shown() {
        render::SetRenderTarget(destination_);
        // The centre pixel of the 8 x 8 destination.
        return ReadPixel(4, 4);
    }

    render::RenderTarget* destination_ = nullptr;
};

// Each graph below starts with a scene target and a main scene pass; BrokenGraphs shows that a
// graph without one is refused. With nothing else drawn, the scene holds only the red clear.
constexpr char kMain[] = "[target.scene]\nformat = rgba8\nsize = 8\n"
                         "[pass.main]\ntype = scene\noutput = scene\nclear = game\n";

TEST_F(RenderGraph, CopyPassBlitsIntoItsOutput) {
    graph::SetPipelineText(std::string(kMain) +
                           "[target.copy]\nformat = rgba8\nsize = 4\n"
                           "[pass.copy]\ntype = copy\ninput = scene\noutput = copy\n"
                           "[pass.show]\nfragment = show\ninput.u_src = copy\noutput = destination\n");
    // Red passes through scene, copy and show unchanged.
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(Shown(), {255, 0, 0, 255}, 3)) << Shown();
}

TEST_F(RenderGraph, LayeredTargetsDrawEachLayerWithItsCoordinate) {
    graph::SetPipelineText(std::string(kMain) +
                           "[target.vol]\nformat = rgba8\nsize = 2\nlayers = 4\nfilter = nearest\n"
                           "[pass.fill]\nfragment = layer\noutput = vol\n"
                           "[pass.show]\nfragment = volume\ninput.u_vol = vol\nu_z = 0.875\noutput = destination\n");
    ASSERT_TRUE(Frame());
    // z 0.875 × 4 layers = 3.5 falls in layer 3, so that layer's u_layer was 0.875, and 0.875 ×
    // 255 ≈ 223.
    EXPECT_TRUE(Near(Shown(), {223, 0, 0, 255}, 2)) << Shown();  // layer 3 of 4: 3.5 / 4
}

TEST_F(RenderGraph, OncePassesStopAfterTheirOutputsWereWritten) {
    graph::SetPipelineText(std::string(kMain) +
                           "[target.kept]\nformat = rgba8\nsize = 1\n"
                           "[pass.fill]\nfragment = frame\nu_gain = 10\nonce = 1\noutput = kept\n"
                           "[pass.show]\nfragment = show\ninput.u_src = kept\noutput = destination\n");
    ASSERT_TRUE(Frame());
    // A positive red byte shows the first frame's value was above 0.
    const int first = Shown().r;
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    EXPECT_GT(first, 0);
    // The same red after two more frames shows the once pass did not run again.
    EXPECT_EQ(Shown().r, first);
}

TEST_F(RenderGraph, HistoryFlipsOncePerFrameAndIsAvailableFromTheSecond) {
    graph::SetPipelineText(std::string(kMain) +
                           "[target.h]\nformat = rgba8\nsize = 1\nhistory = 1\n"
                           "[pass.write1]\nfragment = frame\nu_gain = 10\noutput = h\n"
                           "[pass.write2]\nfragment = frame\nu_gain = 10\noutput = h\n"
                           "[pass.show]\nfragment = history\ninput.u_prev = h.prev | builtin:white\n"
                           "output = destination\n");
    ASSERT_TRUE(Frame());
    const long long firstFrame = graph::Status().frame;
    // On the first frame there is no previous picture, so builtin:white gives red 255 and
    // u_prev_on gives green 0.
    EXPECT_TRUE(Near(Shown(), {255, 0, 0, 255}, 1)) << Shown();  // white, u_prev_on 0
    // From the second frame, h.prev holds the first frame's picture: red firstFrame × 10 and green
    // 255.
    ASSERT_TRUE(Frame());
    // Last frame's picture, written by both passes into one texture.
    EXPECT_TRUE(Near(Shown(), {int(firstFrame * 10), 255, 0, 255}, 2)) << Shown();
}

TEST_F(RenderGraph, UniformsReadSettingsAndOptions) {
    // With gain 3, "$gain * 2 /3" evaluates to 2, so red is the frame value times 2.
    graph::SetPackOption("gain", 3);
    graph::SetPipelineText(std::string(kMain) +
                           "[target.t]\nformat = rgba8\nsize = 1\n"
                           "[pass.fill]\nfragment = frame\nu_gain = $gain * 2 /3\noutput = t\n"
                           "[pass.show]\nfragment = show\ninput.u_src = t\noutput = destination\n");
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(Shown(), {int(graph::Status().frame * 2), 0, 0, 255}, 1)) << Shown();
    // Pack options are cleared here because TearDown does not clear them.
    graph::ClearPackOptions();
}

TEST_F(RenderGraph, BrokenGraphsFallBackAndADifferentTextRecovers) {
    LogCapture log;
    // A text with no main scene pass: both frames are refused, but the refusal is logged once.
    graph::SetPipelineText("[target.t]\n[pass.only]\nfragment = show\noutput = destination\n");
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame());
    EXPECT_EQ(log.Count("graphics: the pack's pipeline.ini has no main scene pass; the original look is drawn"), 1);
    EXPECT_TRUE(graph::Status().unusable);

    // A pass that does not build: the frame is drawn faithfully, reported once.
    graph::SetPipelineText(std::string(kMain) + "[pass.show]\nfragment = missing\noutput = destination\n");
    // The show pass names a missing shader. The frame is still drawn and each message appears once
    // over two frames; since no pass writes destination, it shows the game's clear.
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(log.Count("pipeline: [pass.show] no shader missing"), 1);
    EXPECT_EQ(log.Count("pipeline: no pass wrote destination; the frame is drawn in the original look"), 1);
    EXPECT_TRUE(Near(Shown(), {255, 0, 0, 255}, 1)) << Shown();  // the game's clear colour
}

TEST_F(RenderGraph, OffWithoutTheModernLookOrAnArea) {
    graph::SetPipelineText(std::string(kMain) + "[pass.show]\nfragment = show\ninput.u_src = scene\noutput = destination\n");
    fixtures::SetVariable("CORVUS_GFX", "0");
    // The settings are read again with CORVUS_GFX at 0, and BeginFrame then refuses.
    render::ReadGraphicsSettings(nullptr, true);
    EXPECT_FALSE(Frame());
    fixtures::SetVariable("CORVUS_GFX", "1");
    render::ReadGraphicsSettings(nullptr, false);
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A zero-width area is refused even with the modern look on.
    EXPECT_FALSE(graph::BeginFrame(0, 8, identity, identity, nullptr));
    EXPECT_TRUE(Frame());
}

TEST_F(RenderGraph, TargetsTooLargeAreRefusedOnce) {
    LogCapture log;
    // 8192 × 8192 × 512 texels at 16 bytes each for rgba32f make 512 GiB.
    graph::SetPipelineText(std::string(kMain) +
                           "[target.huge]\nsize = 8192\nlayers = 512\nformat = rgba32f\n"
                           "[pass.fill]\nfragment = layer\noutput = huge\n"
                           "[pass.show]\nfragment = show\ninput.u_src = scene\noutput = destination\n");
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    // Refused once over two frames; the fill pass is skipped while show still draws the scene's
    // red.
    EXPECT_EQ(log.CountContaining("is too large to allocate; its passes are skipped"), 1);
    EXPECT_TRUE(Near(Shown(), {255, 0, 0, 255}, 1)) << Shown();
}

}  // namespace
