// The game's seven particle systems full (750 particles), refilled,
// updated by the game's update functions and drawn each iteration into a
// 640 x 480 camera, against the same 750 triangles drawn from one prebuilt
// buffer; the closing line gives the ratio and the number of allocations
// the particle loop made (a counting operator new), which must be 0.
// Needs the GL context fixture (SDL_VIDEODRIVER=offscreen without a display).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/counting_allocator.h"
#include "bench/prebuilt_triangles.h"
#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "game/particles/particle_updates.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/immediate.h"
#include "gfx/core/raster.h"
#include "render/gl/functions.h"
#include "render/gl/renderer.h"
#include "tests/fixtures/gl_context.h"

namespace {

// The sum of the counts in kCapacities: 50 + 50 + 300 + 100 + 100 + 100 + 50 = 750.
constexpr int kTotal = 750;
// Pairs of particle system id and how many records Refill emits into it; the id also picks the
// record type Refill builds.
constexpr int kCapacities[][2] = {{1, 50}, {9, 50}, {4, 300}, {5, 100}, {7, 100}, {8, 100}, {3, 50}};

struct Setup {
    fixtures::GLContext context{640, 480};
    gfx::Raster* raster = nullptr;
    gfx::Camera* camera = nullptr;
    render::IVeRwParticles* particles = nullptr;
    // Passed by address to SetParticleContext; Setup lives in a function-local static, so the
    // address stays valid for the whole run.
    float step = 1.0f / 60.0f;
    std::vector<gfx::Im3DVertex> prebuilt;
    std::vector<std::uint16_t> indices;

    Setup() {
        // Aborts rather than skipping: neither benchmark has anything to time without the camera
        // and the particle systems.
        if (!context.ok() || !render::StartRenderer()) std::abort();
        raster = gfx::CreateRaster(640, 480, 0, gfx::kRasterCamera);
        camera = gfx::CreateCamera();
        gfx::SetCameraRaster(camera, raster);
        gfx::SetFrame(&camera->object, gfx::CreateFrame());
        gfx::SetCameraFarClip(camera, 1000);
        IVeUnknown* unknown = nullptr;
        render::CreateRwParticles(nullptr, &unknown);
        particles = static_cast<render::IVeRwParticles*>(unknown);
        game::AddGameParticleSystems(particles);
        game::SetParticleContext(&step, particles);
        // Three vertices per particle, 2250 in all, laid on a 90 x 25 grid at z = 100: x = i % 90
        // - 45 runs from -45 to 44 and y = i / 90 % 25 - 12 from -12 to 12. Each index names its
        // own vertex, so every three in a row make one triangle, and 2250 fits the 16-bit indices.
        for (int i = 0; i < kTotal * 3; ++i) {
            const float x = float(i % 90) - 45, y = float(i / 90 % 25) - 12;
            prebuilt.push_back({{x, y, 100}, {0, 0, -1}, 0x80FFFFFFu, float(i % 3), float(i % 2)});
            indices.push_back(std::uint16_t(i));
        }
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// Every pool filled again (recycling what is there) with long-lived records.
void Refill(render::IVeRwParticles* particles) {
    // Static because system 5's records keep a pointer to it after Refill returns.
    static game::SmokeParticle smokeTemplate = {};
    for (const auto& system : kCapacities)
        for (int i = 0; i < system[1]; ++i) {
            // Twenty particles per row, two units apart: x from -20 to 18, and y from -5 upwards;
            // system 4's 300 reach row 14, y = 23.
            const gfx::V3d at = {float(i % 20) * 2 - 20, float(i / 20) * 2 - 5, 100};
            // Systems 1 and 9 get fade records, 5 and 7 clod records (5 with the smoke template, 7
            // with a debris life), and 3, 4 and 8 smoke records.
            if (system[0] == 1 || system[0] == 9) {
                game::FadeParticle p = {};
                p.head = {0, at, 1, {255, 255, 255, 128}, nullptr};
                p.life = 100;
                p.fade = 1;
                particles->Emit(system[0], &p.head);
            } else if (system[0] == 5 || system[0] == 7) {
                game::ClodParticle p = {};
                p.head = {0, {at.x, at.y + 200, at.z}, 1, {255, 255, 255, 255}, nullptr};
                if (system[0] == 5) p.smoke = &smokeTemplate;
                else p.debris.life = 100;
                particles->Emit(system[0], &p.head);
            } else {
                game::SmokeParticle p = {};
                p.head = {0, at, 1, {255, 255, 255, 255}, nullptr};
                p.colour = {1, 1, 1, 1};
                particles->Emit(system[0], &p.head);
            }
        }
}

void BM_ParticleSystems(benchmark::State& state) {
    Setup& setup = Shared();
    Refill(setup.particles);  // the pools are full from here on
    gfx::BeginCameraUpdate(setup.camera);
    // The renderer makes its immediate-drawing buffers at the first draw.
    setup.particles->Draw(setup.camera);
    // Counting starts only after that first draw, so the buffers it makes are not counted; from
    // here every allocation in the loop adds to the total main reports.
    bench::CountAllocations(true);
    for (auto _ : state) {
        Refill(setup.particles);
        setup.particles->Update();
        setup.particles->Draw(setup.camera);
        // Each iteration waits for the GPU, so with real time the measured time includes drawing,
        // as the baseline's does.
        render::gl.Finish();
    }
    bench::CountAllocations(false);
    gfx::EndCameraUpdate(setup.camera);
    state.counters["sprites"] = render::LastDrawnSpriteCount(setup.particles);
}

void BM_PrebuiltTriangles(benchmark::State& state) {
    Setup& setup = Shared();
    bench::TimePrebuiltTriangles(state, setup.camera, setup.prebuilt.data(), setup.indices.data(), int(setup.indices.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    // Real time rather than CPU time, so the GPU waits inside each iteration count.
    bench::Register("BM_ParticleSystems", BM_ParticleSystems, smoke, {.minTime = 1.0, .realTime = true});
    bench::Register("BM_PrebuiltTriangles", BM_PrebuiltTriangles, smoke, {.minTime = 1.0, .realTime = true});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double systems = reporter.Time("BM_ParticleSystems"), prebuilt = reporter.Time("BM_PrebuiltTriangles");
    if (systems > 0 && prebuilt > 0)
        std::printf("particles: %d sprites refilled, updated and drawn in %.2f x the time of the same triangles from "
                    "one prebuilt buffer; %ld allocations in the particle loop\n",
                    render::LastDrawnSpriteCount(Shared().particles), systems / prebuilt, bench::AllocationsCounted());
    benchmark::Shutdown();
    // Any counted allocation makes the process exit with 1.
    return bench::AllocationsCounted() == 0 ? 0 : 1;
}
