// Smoke at full load: 40 bursts and 400 wreck columns in view at effects
// detail 2000, their puffs regenerated (DrawEffects) and drawn
// (FlushEffects) each iteration into a 640 x 480 camera, against the same
// triangles drawn from one prebuilt buffer. The closing line gives the
// ratio and the number of allocations made after ResetEffects (a counting
// operator new), which must be 0. Needs the GL context fixture
// (SDL_VIDEODRIVER=offscreen without a display).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/counting_allocator.h"
#include "bench/prebuilt_triangles.h"
#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "game/effects/effects_frame.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/immediate.h"
#include "gfx/core/raster.h"
#include "gfx/core/texture.h"
#include "render/gl/functions.h"
#include "render/gl/renderer.h"
#include "tests/fixtures/gl_context.h"

namespace {

constexpr int kDetail = 2000;

// A soft disc, as the game's smoke picture.
bool BenchPuffImage(const char*, const char*, const char*, gfx::TextureImage& image) {
    image.width = image.height = 32;
    image.hasAlpha = true;
    image.rgba.assign(32 * 32 * 4, 200);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float r = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16;
            image.rgba[std::size_t((y * 32 + x) * 4 + 3)] = std::uint8_t(std::clamp(1 - r, 0.0f, 1.0f) * 255);
        }
    return true;
}

struct Setup {
    fixtures::GLContext context{640, 480};
    gfx::Raster* raster = nullptr;
    gfx::Camera* camera = nullptr;
    std::vector<gfx::Im3DVertex> prebuilt;

    Setup() {
        if (!context.ok() || !render::StartRenderer()) std::abort();
        raster = gfx::CreateRaster(640, 480, 0, gfx::kRasterCamera);
        camera = gfx::CreateCamera();
        gfx::SetCameraRaster(camera, raster);
        gfx::SetFrame(&camera->object, gfx::CreateFrame());
        gfx::SetCameraViewWindow(camera, 1.0f, 0.75f);
        gfx::SetCameraFarClip(camera, 1000);
        gfx::SetTextureImageReader(&BenchPuffImage);
        gfx::SetTextureReader(&gfx::ReadTextureFromImage);
        game::ResetEffects(kDetail);
        for (int n = 0; n < 40; ++n) game::SmokeBurst({float(n % 8) * 20 - 70, -20, 150 + float(n / 8) * 40}, 1.5f);
        for (int n = 0; n < 400; ++n)
            game::WreckSmoke({float(n % 20) * 30 - 285, -60, 200 + float(n / 20) * 30}, 1.0f);
        // Old enough for full bursts and grown columns; the benchmark
        // frames add no age, so the load stays the same.
        game::BeginEffectsFrame();
        game::DrawEffects(camera, 1.0f);
        game::FlushEffects();
        game::BeginEffectsFrame();
        game::DrawEffects(camera, 0.0f);
        const game::SmokeSprites& sprites = game::PendingSmokeSprites();
        prebuilt.assign(sprites.vertices(), sprites.vertices() + sprites.vertexCount());
        game::FlushEffects();
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_EffectsFrame(benchmark::State& state) {
    Setup& setup = Shared();
    gfx::BeginCameraUpdate(setup.camera);
    // The renderer makes its immediate-drawing buffers at the first draw.
    game::DrawEffects(setup.camera, 0.0f);
    game::FlushEffects();
    bench::CountAllocations(true);
    for (auto _ : state) {
        game::BeginEffectsFrame();
        game::DrawEffects(setup.camera, 0.0f);
        game::FlushEffects();
        render::gl.Finish();
    }
    bench::CountAllocations(false);
    gfx::EndCameraUpdate(setup.camera);
    state.counters["vertices"] = double(setup.prebuilt.size());
}

void BM_PrebuiltSmokeTriangles(benchmark::State& state) {
    Setup& setup = Shared();
    const game::SmokeSprites& sprites = game::PendingSmokeSprites();  // its index list: 0, 1, 2, ...
    bench::TimePrebuiltTriangles(state, setup.camera, setup.prebuilt.data(), sprites.indices(), int(setup.prebuilt.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_EffectsFrame", BM_EffectsFrame, smoke, {.minTime = 1.0, .realTime = true});
    bench::Register("BM_PrebuiltSmokeTriangles", BM_PrebuiltSmokeTriangles, smoke, {.minTime = 1.0, .realTime = true});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double effects = reporter.Time("BM_EffectsFrame"), prebuilt = reporter.Time("BM_PrebuiltSmokeTriangles");
    if (effects > 0 && prebuilt > 0)
        std::printf("effects: 40 bursts and 400 columns at detail %d (%zu vertices) regenerated and drawn in %.2f x the "
                    "time of the same triangles from one prebuilt buffer; %ld allocations after ResetEffects\n",
                    kDetail, Shared().prebuilt.size(), effects / prebuilt, bench::AllocationsCounted());
    benchmark::Shutdown();
    return bench::AllocationsCounted() == 0 ? 0 : 1;
}
