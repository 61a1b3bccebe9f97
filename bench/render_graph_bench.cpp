// The render graph's own cost: a 12-pass graph at 64 x 64 (a scene pass,
// ten fullscreen passes in a chain through two ping-pong targets with a
// history target among them, and the pass into "destination") run through
// RunPasses, against the same draws issued directly from the graph's own
// framebuffers, programs and textures. CPU time per frame; the last lines
// give the ratio (goal: at most 1.3) and how many GL objects were made
// after the first frame (goal: none).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "render/gl/functions.h"
#include "render/gl/immediate.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/gl/shaders.h"
#include "render/gl/state.h"
#include "render/graph/graph_state.h"
#include "render/graph/render_graph.h"
#include "render/settings/graphics_settings.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/gl_context.h"

namespace {

namespace graph = render::graph;
constexpr int kSide = 64;

// Samples u_src one texel off the fragment's coordinate and scales the result by u_gain.
const char kFilter[] = "#version 330 core\nuniform sampler2D u_src;\nuniform vec2 u_texel;\nuniform float u_gain;\n"
                       "in vec2 v_tex;\nout vec4 fragColor;\n"
                       "void main() { fragColor = texture(u_src, v_tex + u_texel) * u_gain; }\n";

// Builds twelve passes: main draws the scene into a; f0 to f9 alternate a to b and b to a, except
// that f5 writes the history target h and f6 reads h instead of a; f9 leaves the result in a,
// which show copies into destination.
std::string TwelvePasses() {
    std::string text = "[target.a]\nsize = 64\n[target.b]\nsize = 64\n[target.h]\nsize = 64\nhistory = 1\n"
                       "[pass.main]\ntype = scene\noutput = a\nclear = game\n";
    for (int i = 0; i < 10; ++i) {
        const char* from = i % 2 ? "b" : "a";
        const char* to = i == 5 ? "h" : i % 2 ? "a" : "b";
        text += "[pass.f" + std::to_string(i) + "]\nfragment = filter\ninput.u_src = " + (i == 6 ? "h" : from) +
                "\noutput = " + to + "\nu_gain = $bloomstrength * 25\nif = $bloom\n";
    }
    return text + "[pass.show]\nfragment = filter\ninput.u_src = a\noutput = destination\nu_gain = 1\n";
}

struct Setup {
    fixtures::GLContext context{kSide, kSide};
    render::RenderTarget* destination = nullptr;
    bool ok = false;
    Setup() {
        if (!context.ok() || !render::StartRenderer()) return;
        fixtures::SetVariable("CORVUS_GFX", "1");
        render::ReadGraphicsSettings(nullptr, false);
        // The only shader the pipeline text names; any other name gets false.
        render::SetShaderProvider([](const char* name, std::string& text) {
            if (std::string(name) != "filter") return false;
            text = kFilter;
            return true;
        });
        render::SetShaderPackMode(true);
        destination = render::MakeRenderTarget(kSide, kSide, false);
        graph::SetDestination(destination->framebuffer, kSide, kSide);
        graph::SetPipelineText(TwelvePasses());
        ok = destination != nullptr;
    }
};

Setup& Scene() {
    static Setup* setup = new Setup;
    return *setup;
}

// Serves as the view matrix and, copied, as the projection.
float g_identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void GraphFrame() {
    float projection[16];
    // A fresh copy each frame, so whatever BeginFrame does with its projection argument never
    // changes g_identity, which is also the view.
    std::copy(std::begin(g_identity), std::end(g_identity), projection);
    const float clear[4] = {0.2f, 0.3f, 0.4f, 1};
    if (graph::BeginFrame(kSide, kSide, g_identity, projection, clear)) graph::RunPasses(0.1f, clear);
}

// Returns the name GL hands out for a new texture and deletes that texture at once, so the probe
// itself leaves no object behind.
GLuint NewName() {
    GLuint name = 0;
    render::gl.GenTextures(1, &name);
    render::gl.DeleteTextures(1, &name);
    return name;
}

// Stays -1 unless BM_GraphPasses ran; main prints the count only then.
int g_objectsAfterFirstFrame = -1;

void BM_GraphPasses(benchmark::State& state) {
    if (!Scene().ok) return state.SkipWithError("no OpenGL context");
    // The first frame, outside the loop, makes the graph's objects, so the probe below counts only
    // what later frames make.
    GraphFrame();
    render::gl.Finish();
    // Names come in order from Mesa: a gap between two probes is an object
    // the frames in between made.
    const GLuint before = NewName();
    for (auto _ : state) GraphFrame();
    render::gl.Finish();
    // Example: the probe before returns 40; if the frames made nothing, the one after returns 41
    // and the result is 0; had they made two objects, it would return 43 and give 2.
    g_objectsAfterFirstFrame = int(NewName() - before) - 1;
}

void BM_DirectDraws(benchmark::State& state) {
    if (!Scene().ok) return state.SkipWithError("no OpenGL context");
    using render::gl;
    // Builds the graph, so graph::State() holds the passes, framebuffers and programs copied
    // below.
    GraphFrame();
    const graph::Graph& built = graph::State().graph;
    struct Draw {
        GLuint framebuffer, program, texture;
        GLint texel, gain;
    };
    std::vector<Draw> draws;
    for (const graph::Pass& pass : built.passes) {
        if (pass.type != graph::PassType::Fullscreen) continue;
        // A pass's first input's first source names its texture; a pass without inputs falls back
        // to target a, and a name with no target binds texture 0.
        const std::string source = pass.inputs.empty() ? "a" : pass.inputs[0].sources[0];
        const graph::Target* target = graph::State().graph.FindTarget(source);
        // The show pass writes into the destination target's framebuffer; every other fullscreen
        // pass into its own.
        draws.push_back({pass.outputs[0] == "destination" ? Scene().destination->framebuffer : pass.framebuffer,
                         pass.program, target ? target->textures[0] : 0, gl.GetUniformLocation(pass.program, "u_texel"),
                         gl.GetUniformLocation(pass.program, "u_gain")});
    }
    // The first pass in the text is main, the scene pass; the loop stands in for it with a clear
    // of its framebuffer.
    const GLuint sceneFramebuffer = built.passes[0].framebuffer;
    for (auto _ : state) {
        render::BindFramebufferCached(sceneFramebuffer);
        render::SetViewportCached(0, 0, kSide, kSide);
        gl.ClearColor(0.2f, 0.3f, 0.4f, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        render::SetDepthCached(false, GL_LEQUAL, false);
        // Each draw then issues three vertices with no vertex buffer bound.
        render::BindVertexArrayCached(render::EmptyVertexArray());
        for (const Draw& draw : draws) {
            render::BindFramebufferCached(draw.framebuffer);
            render::UseProgramCached(draw.program);
            render::BindTextureCached(1, draw.texture);
            // Every direct draw sets both uniforms each time, with a gain of 1 for all passes.
            gl.Uniform2f(draw.texel, 1.0f / kSide, 1.0f / kSide);
            gl.Uniform1f(draw.gain, 1.0f);
            gl.DrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    // Waits once for the queued GPU work before the next benchmark.
    gl.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_GraphPasses", BM_GraphPasses, smoke, {.minTime = 2.0});
    bench::Register("BM_DirectDraws", BM_DirectDraws, smoke, {.minTime = 2.0});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter(bench::TimeReporter::Clock::Processor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double graphTime = reporter.Time("BM_GraphPasses"), direct = reporter.Time("BM_DirectDraws");
    // Example: 0.26 ms through the graph against 0.20 ms direct prints 1.30x.
    if (graphTime > 0 && direct > 0)
        std::printf("render graph: 12 passes at 64x64 take %.2fx the CPU time of the same draws issued directly\n",
                    graphTime / direct);
    if (g_objectsAfterFirstFrame >= 0)
        std::printf("render graph: %d GL objects made after the first frame\n", g_objectsAfterFirstFrame);
    benchmark::Shutdown();
    return 0;
}
