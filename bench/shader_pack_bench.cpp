// The Daylight pack: an option change (a reload that keeps the textures)
// against a full load, on llvmpipe. Both rebuild every program from the
// pack's texts, which is most of the time; the ratio shows what keeping the
// pictures saves.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/daylight_pack.h"
#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "packs/shader_packs.h"
#include "render/gl/renderer.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/gl_context.h"
#include "tests/fixtures/temp_folder.h"

namespace {

struct Setup {
    fixtures::GLContext context{640, 480};
    fixtures::TempFolder folder;
    bool ok = false;
    Setup() {
        if (!context.ok() || !render::StartRenderer()) return;
        ok = bench::StartDaylightPack(folder);
    }
};

Setup& Pack() {
    static Setup* setup = new Setup;
    return *setup;
}

void BM_OptionChange(benchmark::State& state) {
    if (!Pack().ok) return state.SkipWithError("no OpenGL context or no pack");
    double grade = 0;
    for (auto _ : state) packs::SetPackOption("grade", grade = 1 - grade, false);
}

void BM_FullLoad(benchmark::State& state) {
    if (!Pack().ok) return state.SkipWithError("no OpenGL context or no pack");
    for (auto _ : state) packs::ReloadPack(false);
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_OptionChange", BM_OptionChange, smoke, {.iterations = 20, .realTime = true});
    bench::Register("BM_FullLoad", BM_FullLoad, smoke, {.iterations = 20, .realTime = true});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double option = reporter.Time("BM_OptionChange"), full = reporter.Time("BM_FullLoad");
    if (option > 0 && full > 0)
        std::printf("shader packs: an option change takes %.2fx the time of a full load (%.1f ms against %.1f ms)\n",
                    option / full, option, full);
    benchmark::Shutdown();
    return 0;
}
