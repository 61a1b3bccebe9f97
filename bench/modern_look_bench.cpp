// The modern look's CPU work per frame (sun and moon, lightning, its part of
// the frame block, the cascades' splits and four light matrices) against
// the render graph's RunPasses for the Daylight pack at 640 x 480 on
// llvmpipe, both as processor time in one run. The scene is empty, so the
// passes' time is the graph's least: the ratio is an upper bound (goal:
// under 10 %).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "bench/daylight_pack.h"
#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "packs/shader_packs.h"
#include "render/gl/frame_block.h"
#include "render/gl/functions.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/graph/render_graph.h"
#include "render/modern/modern_look.h"
#include "render/modern/modern_state.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/gl_context.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace modern = render::modern;
// The size of the GL context, the render target and the graph's destination; the projection's
// aspect correction is derived from it as well.
constexpr int kWidth = 640, kHeight = 480;

// State both benchmarks share, built once by Scene(). Any failing step returns early with ok still
// false, and each benchmark then skips with an error before touching GL.
struct Setup {
    fixtures::GLContext context{kWidth, kHeight};
    fixtures::TempFolder folder;
    render::RenderTarget* destination = nullptr;
    // An identity rotation with the translation (-20, -60, -300) in elements 12 to 14, where a
    // column-major OpenGL matrix keeps it.
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -20, -60, -300, 1};
    float projection[16] = {};
    bool ok = false;
    Setup() {
        if (!context.ok() || !render::StartRenderer()) return;
        fixtures::SetVariable("CORVUS_TIME", "15");
        fixtures::SetVariable("CORVUS_LIGHTNING", "1");
        destination = render::MakeRenderTarget(kWidth, kHeight, false);
        if (!bench::StartDaylightPack(folder) || !destination) return;
        render::graph::SetDestination(destination->framebuffer, kWidth, kHeight);
        modern::BeginMission(1, "bench", nullptr);
        // A standard OpenGL perspective: f = 1 / tan(0.36) ≈ 2.657, so element 0 ≈ 2.657 x 480 /
        // 640 ≈ 1.993; with near 1 and far 3000, element 10 = -3001 / 2999 ≈ -1.0007 and element
        // 14 = -6000 / 2999 ≈ -2.0007.
        const float f = 1 / std::tan(0.36f), nearClip = 1, farClip = 3000;
        projection[0] = f * kHeight / kWidth;
        projection[5] = f;
        projection[10] = -(farClip + nearClip) / (farClip - nearClip);
        projection[11] = -1;
        projection[14] = -2 * farClip * nearClip / (farClip - nearClip);
        ok = true;
    }
};

Setup& Scene() {
    // Allocated on first use and never destroyed, so the context and targets are still there for
    // every benchmark and are not torn down by static destructors at exit.
    static Setup* setup = new Setup;
    return *setup;
}

void BM_RunPasses(benchmark::State& state) {
    Setup& scene = Scene();
    if (!scene.ok) return state.SkipWithError("no OpenGL context or no pack");
    const float clear[4] = {0.3f, 0.4f, 0.5f, 1};
    for (auto _ : state) {
        float projection[16];
        // A fresh copy each frame, so nothing BeginFrame does with its projection argument reaches
        // scene.projection, which BM_ModernLookFrame reads.
        std::copy(std::begin(scene.projection), std::end(scene.projection), projection);
        if (render::graph::BeginFrame(kWidth, kHeight, scene.view, projection, clear))
            render::graph::RunPasses(1, clear);
    }
    // Waits once for the queued GPU work, so it does not spill into the next benchmark.
    render::gl.Finish();
}

void BM_ModernLookFrame(benchmark::State& state) {
    Setup& scene = Scene();
    if (!scene.ok) return state.SkipWithError("no OpenGL context or no pack");
    modern::ModernState& look = modern::Modern();
    double seconds = 0;
    for (auto _ : state) {
        // Simulated time at 60 frames a second: after 60 iterations the lightning input sees 1 s.
        seconds += 1.0 / 60;
        look.seconds = seconds;
        look.lights = modern::ComputeSkyLights(look.environment);
        modern::LightningInput lightning;
        lightning.time = seconds;
        lightning.strength = look.environment.lightning;
        lightning.cloudLayer = true;
        lightning.cloudBase = look.environment.cloudBase;
        lightning.cloudTop = look.environment.cloudTop;
        look.flash = modern::LightningFlash(lightning);
        modern::ShadowState& shadows = look.shadows;
        // Four split distances between 1 and 2500; slice i then runs from split i - 1 to split i,
        // the first from 1, the same near distance.
        modern::CascadeSplits(1, 2500, 0.85f, 4, shadows.splits);
        for (int i = 0; i < 4; ++i) {
            modern::CascadeInput input;
            input.view = scene.view;
            input.projection = scene.projection;
            input.sliceNear = i == 0 ? 1 : shadows.splits[i - 1];
            input.sliceFar = shadows.splits[i];
            input.light = look.lights.light;
            input.tileSize = 1024;
            shadows.cascades[i] = modern::ComputeCascade(input);
        }
        shadows.count = 4;
        shadows.drawnThisFrame = true;
        // Zeroed each iteration, so the block holds only what CompleteFrameBlock writes;
        // DoNotOptimize keeps the call from being dropped.
        render::FrameBlock block{};
        modern::CompleteFrameBlock(block, true);
        benchmark::DoNotOptimize(block);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_RunPasses", BM_RunPasses, smoke, {.iterations = 60});
    bench::Register("BM_ModernLookFrame", BM_ModernLookFrame, smoke, {.iterations = 20000});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter(bench::TimeReporter::Clock::Processor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double passes = reporter.Time("BM_RunPasses"), look = reporter.Time("BM_ModernLookFrame");
    // Example: 0.05 ms of look work against 1.000 ms of passes prints 5.00 %.
    if (passes > 0 && look > 0)
        std::printf("modern look: its CPU work per frame is %.2f %% of RunPasses' (%.4f ms against %.3f ms)\n",
                    100 * look / passes, look, passes);
    benchmark::Shutdown();
    return 0;
}
