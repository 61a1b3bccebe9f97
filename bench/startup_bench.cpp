// Start-up of the game to the main page's first presented frame against a
// bare SDL window with an OpenGL 3.3 context presented once, in one run, as
// whole processes on SDL's offscreen driver. The game starts on a fresh
// copy of the demo folder with CORVUS_MENU_PAGE (no title sequence) and an
// input script whose "quit" comes with the first frame, so each run is
// start-up, one menu frame and the shutdown; the baseline (bare_gl_window)
// is the same for an empty window. Each game run is checked afterwards for
// the main page and a presented frame in its log.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/temp_folder.h"

namespace fs = std::filesystem;

namespace {

fixtures::ChildRun Offscreen(const std::string& program) {
    fixtures::ChildRun run;
    run.program = program;
    run.environment["SDL_VIDEODRIVER"] = "offscreen";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    return run;
}

void BM_GameToMainPage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixtures::TempFolder work;
        const fs::path data = work.path() / "game";
        fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
        fixtures::ChildRun run = Offscreen(CORVUS_PORT_PROGRAM);
        run.environment["CORVUS_DATA"] = data.string();
        run.environment["CORVUS_MENU_PAGE"] = "Menus\\main.html";
        run.environment["CORVUS_INPUT_SCRIPT"] = work.Write("quit.txt", "0 quit\n").string();
        state.ResumeTiming();
        const fixtures::ChildResult result = fixtures::RunChild(run);
        state.PauseTiming();
        const std::string log = fixtures::ReadFile(data / "corvus_port.log");
        if (result.exitCode != 0 || log.find("Menus: start page Menus\\main.html") == std::string::npos ||
            log.find("Frame rate limits:") == std::string::npos)
            state.SkipWithError("corvus_port did not present the main page");
        state.ResumeTiming();
    }
}

void BM_BareGlWindow(benchmark::State& state) {
    for (auto _ : state)
        if (fixtures::RunChild(Offscreen(CORVUS_BARE_WINDOW_PROGRAM)).exitCode != 0)
            state.SkipWithError("bare_gl_window failed");
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    if (!fs::exists(fs::path(CORVUS_DEMO_DIR) / "game" / "corvus.ini")) {
        std::fprintf(stderr, "bench_startup: no demo folder in %s: build corvus_demo_data first\n", CORVUS_DEMO_DIR);
        return 1;
    }
    const bench::Length length = {.iterations = 10, .realTime = true};
    bench::Register("BM_GameToMainPage", BM_GameToMainPage, smoke, length);
    bench::Register("BM_BareGlWindow", BM_BareGlWindow, smoke, length);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double game = reporter.Time("BM_GameToMainPage"), bare = reporter.Time("BM_BareGlWindow");
    if (game > 0 && bare > 0) std::printf("start-up to the main page / bare OpenGL window: %.1f\n", game / bare);
    return 0;
}
