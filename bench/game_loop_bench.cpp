// A generated mission on the demo map, 100 AI planes and 1,200 ground
// objects: the game's 1/60 s simulation step (mean and worst, against the
// 16.7 ms frame), and the mission's load against a plain read of the files
// it opens (the map, the object and plane folders, the cockpit pictures),
// with the shares of the world, the models and the textures read alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "framework/factory.h"
#include "game/game_object/itw_game.h"
#include "game/registration/class_registration.h"
#include "game/settings/mission_start.h"
#include "gfx/core/clump.h"
#include "gfx/core/stream.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "platform/images/texture_reader.h"
#include "platform/input/input_event.h"
#include "render/gl/renderer.h"
#include "tests/fixtures/gl_context.h"
#include "tests/fixtures/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The mission number: the generated mission.ini goes to missions/25/ and start.mission asks for
// it.
constexpr int kMission = 25;
constexpr int kPlanes = 100, kGroundObjects = 1200;
// The timer device given in start and named by every tick event the benchmark sends; the two must
// match.
constexpr std::uint16_t kBenchTimer = 0x0103;
// The 60-per-second frame, about 16.667 ms, that step times are set against.
constexpr double kFrameMs = 1000.0 / 60.0;

// The demo airfield's surroundings: everything stands within this square.
constexpr float kLow = 800, kHigh = 3200;

// A fixed seed gives the same mission each run; positions fall in the kLow..kHigh square.
std::string GeneratedMission() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(kLow, kHigh), height(300, 700), heading(-1, 1);
    std::string text = "[map]\nmap=vale\noffset=0 0 0\n[mission]\ntimelimit=100000\n[archetypes]\n"
                       "ground=hangar tent tree\nair=scout raider\n";
    const char* const ground[] = {"hangar", "tent", "tree"};
    // Ground objects cycle hangar, tent, tree, with ids 1 to 1200 at height 300; even indices get
    // groups 256, odd ones 128.
    for (int i = 0; i < kGroundObjects; ++i)
        text += "[ground" + std::to_string(i) + "]\nname=" + ground[i % 3] + "\nid=" + std::to_string(i + 1) +
                "\npos=" + std::to_string(across(random)) + " 300 " + std::to_string(across(random)) + "\ngroups=" +
                std::to_string(i % 2 ? 128 : 256) + "\n";
    // Planes alternate scout (even, groups 256) and raider (odd, groups 512), with ids 5000 to
    // 5099 clear of the ground ids and heights from 300 to 700.
    for (int i = 0; i < kPlanes; ++i) {
        text += "[air" + std::to_string(i) + "]\nname=" + (i % 2 ? "raider" : "scout") + "\nid=" +
                std::to_string(5000 + i) + "\npos=" + std::to_string(across(random)) + " " +
                std::to_string(height(random)) + " " + std::to_string(across(random)) + "\ngroups=" +
                (i % 2 ? "512" : "256") + "\n";
        // Only the first plane is the player.
        if (i == 0) text += "player=1\n";
    }
    return text;
}

struct DemoMission {
    // First member, so the GL context exists before anything else is built; the constructor aborts
    // if it or the renderer cannot start.
    fixtures::GLContext context{640, 480};
    fixtures::TempFolder folder;
    std::unique_ptr<fixtures::WorkingFolder> cwd;
    ITwGame* game = nullptr;
    game::MissionStartRecord start;

    DemoMission() {
        if (!context.ok() || !render::StartRenderer()) std::abort();
        // The demo folder is copied and its mission file written before switching into the copy.
        fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", folder.path(), fs::copy_options::recursive);
        folder.Write("missions/" + std::to_string(kMission) + "/mission.ini", GeneratedMission());
        cwd = std::make_unique<fixtures::WorkingFolder>(folder.path());
        port::images::InstallTextureImageReader();
        gfx::SetTextureReader(&gfx::ReadTextureFromImage);
        // Game classes are registered before the game instance is created from its class id.
        RegisterGameClasses(nullptr);
        game = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
        start.width = 640;
        start.height = 480;
        start.mission = kMission;
        start.timerDevice = kBenchTimer;
    }
};

// One mission shared by all six benchmarks, built on first use, which falls before any timed loop.
DemoMission& Shared() {
    static DemoMission mission;
    return mission;
}

// Wall-clock milliseconds of each timed step, filled by BM_SimulationStep and summarised by main
// after the runs.
std::vector<double> g_stepMs;
// Mean thread processor milliseconds per step from the same run.
double g_stepCpuMs = 0;

// This thread's processor time: on a loaded machine the wall clock also
// counts other programs.
double ThreadCpuMs() {
    // Seconds and nanoseconds combined into milliseconds: 2 s and 500,000,000 ns give 2500.0.
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

void BM_SimulationStep(benchmark::State& state) {
    DemoMission& mission = Shared();
    // The mission stays started through the timed steps and is ended at the close.
    if (VeFailed(mission.game->Start(&mission.start))) {
        state.SkipWithError("the generated mission does not start");
        return;
    }
    // One 1/60 s step per frame once the two variable first frames are past.
    const InputEvent tick{kBenchTimer, port::input::kTimerTick, 0, 17};
    // Three untimed warm-up frames carry 17 in the event's last field; the timed frames carry 16.
    for (int i = 0; i < 3; ++i) {
        mission.game->HandleEvent(&tick);
        mission.game->Update();
    }
    const InputEvent step{kBenchTimer, port::input::kTimerTick, 0, 16};
    // Cleared so only this run's steps are summarised.
    g_stepMs.clear();
    const double cpuBefore = ThreadCpuMs();
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        // Each iteration is one step, the tick event then the update; its wall time is kept
        // separately so the worst step can be found.
        mission.game->HandleEvent(&step);
        mission.game->Update();
        g_stepMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    }
    // The loop's whole processor time divided by its step count; 600 iterations cover 600 steps,
    // ten simulated seconds.
    g_stepCpuMs = g_stepMs.empty() ? 0 : (ThreadCpuMs() - cpuBefore) / double(g_stepMs.size());
    // Ended so BM_LoadMission starts from a game with no mission running.
    mission.game->End();
}

void BM_LoadMission(benchmark::State& state) {
    DemoMission& mission = Shared();
    for (auto _ : state) {
        // Only Start is timed; End runs paused, even after a failed start.
        if (VeFailed(mission.game->Start(&mission.start))) state.SkipWithError("the generated mission does not start");
        state.PauseTiming();
        mission.game->End();
        state.ResumeTiming();
    }
}

// Every file of the folders the load reads from.
std::vector<fs::path> LoadedFiles(const std::vector<std::string>& folders, const std::string& extension = {}) {
    std::vector<fs::path> files;
    for (const std::string& folder : folders)
        for (const auto& entry : fs::recursive_directory_iterator(Shared().folder.path() / folder))
            if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
                files.push_back(entry.path());
    return files;
}

// The folders a mission load reads from, relative to the copied folder.
const std::vector<std::string> kLoadFolders = {"maps/vale", "objects/ground", "objects/planes", "objects/ordinance",
                                               "objects/particles", "Ui"};

void BM_PlainReadOfTheLoadedFiles(benchmark::State& state) {
    const std::vector<fs::path> files = LoadedFiles(kLoadFolders);
    // One buffer kept across files and iterations; each file is read whole into it.
    std::vector<char> buffer;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            total += buffer.size();
        }
        // The total keeps the reads from being optimised away.
        benchmark::DoNotOptimize(total);
    }
}

void BM_ReadWorldAlone(benchmark::State& state) {
    const std::vector<fs::path> worlds = LoadedFiles({"maps/vale"}, ".bsp");
    for (auto _ : state)
        for (const fs::path& file : worlds) {
            gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, file.string().c_str());
            // A world is read only if the stream opened and FindChunk found a world chunk; the
            // stream is closed and the world destroyed each time, so every iteration reads afresh.
            gfx::World* world = stream && gfx::FindChunk(stream, gfx::kChunkWorld, nullptr, nullptr) ? gfx::ReadWorld(stream) : nullptr;
            if (stream) gfx::CloseStream(stream);
            if (world) gfx::DestroyWorld(world);
        }
}

void BM_ReadModelsAlone(benchmark::State& state) {
    const std::vector<fs::path> models = LoadedFiles({"objects/ground", "objects/planes", "objects/ordinance"}, ".dff");
    for (auto _ : state)
        for (const fs::path& file : models) {
            gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, file.string().c_str());
            // Likewise for the .dff models of the three object folders, read as clumps.
            gfx::Clump* clump = stream && gfx::FindChunk(stream, gfx::kChunkClump, nullptr, nullptr) ? gfx::ReadClump(stream) : nullptr;
            if (stream) gfx::CloseStream(stream);
            if (clump) gfx::DestroyClump(clump);
        }
}

void BM_ReadTexturesAlone(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> pictures;  // search path, name
    for (const std::string& folder : kLoadFolders)
        for (const fs::path& file : LoadedFiles({folder}))
            if (file.extension() == ".bmp" || file.extension() == ".jpg" || file.extension() == ".png")
                pictures.push_back({fs::relative(file.parent_path(), Shared().folder.path()).string() + "/",
                                    file.stem().string()});
    for (auto _ : state)
        for (const auto& [path, name] : pictures) {
            // The search path is set per picture before ReadTexture looks the name up; each
            // texture is destroyed at once.
            gfx::SetImagePath(path.c_str());
            if (gfx::Texture* texture = gfx::ReadTexture(name.c_str(), nullptr)) gfx::DestroyTexture(texture);
        }
    gfx::SetImagePath("");
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    // 600 steps, ten seconds of game; the loads take 3 iterations each; all are timed on the wall
    // clock.
    bench::Register("BM_SimulationStep", BM_SimulationStep, smoke, {.iterations = 600, .realTime = true});
    bench::Register("BM_LoadMission", BM_LoadMission, smoke, {.iterations = 3, .realTime = true});
    bench::Register("BM_PlainReadOfTheLoadedFiles", BM_PlainReadOfTheLoadedFiles, smoke, {.iterations = 3, .realTime = true});
    bench::Register("BM_ReadWorldAlone", BM_ReadWorldAlone, smoke, {.iterations = 3, .realTime = true});
    bench::Register("BM_ReadModelsAlone", BM_ReadModelsAlone, smoke, {.iterations = 3, .realTime = true});
    bench::Register("BM_ReadTexturesAlone", BM_ReadTexturesAlone, smoke, {.iterations = 3, .realTime = true});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed only when the step benchmark recorded steps.
    if (!g_stepMs.empty()) {
        double sum = 0;
        for (double ms : g_stepMs) sum += ms;
        const double mean = sum / double(g_stepMs.size());
        // A mean of 4.200 ms prints as 25.2 % of the 16.667 ms frame.
        const double worst = *std::max_element(g_stepMs.begin(), g_stepMs.end());
        std::printf("game loop: %d planes and %d ground objects; a 1/60 s step takes %.3f ms on average (%.1f %% of the "
                    "16.7 ms frame) and %.3f ms at worst (%.1f %%) over %zu steps; processor time %.3f ms a step "
                    "(%.1f %%)\n",
                    kPlanes, kGroundObjects, mean, 100 * mean / kFrameMs, worst, 100 * worst / kFrameMs, g_stepMs.size(),
                    g_stepCpuMs, 100 * g_stepCpuMs / kFrameMs);
    }
    const double load = reporter.Time("BM_LoadMission"), plain = reporter.Time("BM_PlainReadOfTheLoadedFiles");
    // Each share divides a read-alone time by the whole load, so the three need not add up to 100
    // %.
    if (load > 0 && plain > 0)
        std::printf("mission load: %.1f x a plain read of the files it opens; the world alone is %.0f %% of the load, "
                    "the models %.0f %%, the textures %.0f %%\n",
                    load / plain, 100 * reporter.Time("BM_ReadWorldAlone") / load,
                    100 * reporter.Time("BM_ReadModelsAlone") / load, 100 * reporter.Time("BM_ReadTexturesAlone") / load);
    benchmark::Shutdown();
    return 0;
}
