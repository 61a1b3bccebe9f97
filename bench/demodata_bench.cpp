// Generating the demo game folder (the whole demodata program, and each of
// its parts in process) against `cp -r` of the finished folder, in one run:
// the ratio of the two and the share of the world, the models, the
// pictures, the sounds and the CD image.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/file_tree.h"
#include "tests/fixtures/iso_maker.h"
#include "tests/fixtures/temp_folder.h"
#include "tools/demodata/demo_cd.h"
#include "tools/demodata/demo_folder.h"
#include "tools/demodata/landscape.h"
#include "tools/demodata/models.h"
#include "tools/demodata/pictures.h"
#include "tools/demodata/sounds.h"

namespace fs = std::filesystem;

namespace {

// The finished demo folder: its game/ tree is the copy source and the CD image input, and its
// fonts feed the generator.
const fs::path kDemoRoot = CORVUS_DEMO_DIR;

// Runs the program once an iteration; "@WORK" at the start of an argument
// stands for a fresh temporary folder.
void RunProgram(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments) {
    // Only the child's run is timed; making the temporary folder is paused.
    for (auto _ : state) {
        state.PauseTiming();
        fixtures::TempFolder work;
        state.ResumeTiming();
        fixtures::ChildRun run;
        run.program = program;
        run.arguments = arguments;
        for (std::string& argument : run.arguments)
            if (argument.rfind("@WORK", 0) == 0) argument = work.str() + argument.substr(5);
        // A failing child marks the benchmark as errored instead of reporting its time.
        if (fixtures::RunChild(run).exitCode != 0) state.SkipWithError((program + " failed").c_str());
    }
}

void BM_Generate(benchmark::State& state) {
    RunProgram(state, CORVUS_DEMODATA_PROGRAM,
               {"--text", CORVUS_DEMO_TEXT, "--fonts", (kDemoRoot / "fonts").string(), "--out", "@WORK/game",
                "--manifest", "@WORK/game.manifest", "--cd", "@WORK"});
}

void BM_CopyFolder(benchmark::State& state) {
    const std::optional<fs::path> cp = fixtures::FindProgram("cp");
    // Without cp the benchmark errors out; the empty loop ends at once after SkipWithError.
    if (!cp) {
        state.SkipWithError("cp is not installed");
        for (auto _ : state) {
        }
        return;
    }
    RunProgram(state, cp->string(), {"-r", (kDemoRoot / "game").string(), "@WORK/game"});
}

// One part of the generator, writing into a folder that is thrown away.
void RunPart(benchmark::State& state, const std::function<void(demodata::DemoFolder&)>& part) {
    // The folder object is built outside the timed part, so each iteration times the part alone on
    // an empty folder.
    for (auto _ : state) {
        state.PauseTiming();
        fixtures::TempFolder work;
        demodata::DemoFolder folder(work.path() / "game");
        state.ResumeTiming();
        part(folder);
    }
}

void BM_World(benchmark::State& state) { RunPart(state, demodata::WriteLandscape); }
void BM_Models(benchmark::State& state) { RunPart(state, demodata::WriteModels); }
void BM_Pictures(benchmark::State& state) { RunPart(state, demodata::WritePictures); }
void BM_Sounds(benchmark::State& state) { RunPart(state, demodata::WriteSounds); }

void BM_CdImage(benchmark::State& state) {
    // The finished folder is read into memory once, outside the loop, so only writing the CD image
    // is timed.
    const std::map<std::string, std::string> files = fixtures::ReadFileTree(kDemoRoot / "game");
    for (auto _ : state) {
        state.PauseTiming();
        fixtures::TempFolder work;
        state.ResumeTiming();
        demodata::WriteDemoCd(files, work.path());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    // Every benchmark here depends on the finished folder, so the program stops when its manifest
    // is absent.
    if (!fs::exists(kDemoRoot / "game.manifest")) {
        std::fprintf(stderr, "bench_demodata: no demo folder in %s: build corvus_demo_data first\n", kDemoRoot.c_str());
        return 1;
    }
    // Five wall-clock iterations each: the generator and cp run as child processes, whose
    // processor time this process does not count.
    const bench::Length length = {.iterations = 5, .realTime = true};
    bench::Register("BM_Generate", BM_Generate, smoke, length);
    bench::Register("BM_CopyFolder", BM_CopyFolder, smoke, length);
    bench::Register("BM_World", BM_World, smoke, length);
    bench::Register("BM_Models", BM_Models, smoke, length);
    bench::Register("BM_Pictures", BM_Pictures, smoke, length);
    bench::Register("BM_Sounds", BM_Sounds, smoke, length);
    bench::Register("BM_CdImage", BM_CdImage, smoke, length);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double generate = reporter.Time("BM_Generate"), copy = reporter.Time("BM_CopyFolder");
    // Both must have reported a positive time.
    if (generate > 0 && copy > 0) std::printf("generation / cp -r of the folder: %.1f\n", generate / copy);
    const char* parts[] = {"BM_World", "BM_Models", "BM_Pictures", "BM_Sounds", "BM_CdImage"};
    double sum = 0;
    // Shares are of the five parts' sum, not of BM_Generate; part + 3 drops the "BM_" prefix, so
    // "BM_World" prints as "World".
    for (const char* part : parts) sum += reporter.Time(part);
    if (sum > 0)
        for (const char* part : parts) std::printf("share of %-12s %5.1f %%\n", part + 3, 100 * reporter.Time(part) / sum);
    return 0;
}
