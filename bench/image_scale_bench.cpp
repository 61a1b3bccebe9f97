// The menus' scaled copy: a 640 x 480 menu picture (565) drawn onto a
// 1920 x 1080 menu image through its display transform (3 x 2.25, bilinear
// sampling), first with the cache emptied before every copy, then from the
// cache, where only the source hash and the write are left. The last line
// gives the uncached copy's time as a multiple of the cached one's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "gfx/core/raster.h"
#include "platform/images/copy.h"
#include "platform/images/object.h"
#include "platform/images/side_tables.h"

namespace {

using namespace port::images;

struct Scene {
    PortImage* picture = MakeImage(640, 480, 0x40110);
    PortImage* screen = MakeImage(1920, 1080, 0x40110);
    VeRect at = {0, 0, 640, 480};

    Scene() {
        // Ramps with a checker: every pixel differs from its neighbours.
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const gfx::RGBA c = {std::uint8_t(x * 255 / 639), std::uint8_t(y * 255 / 479),
                                     std::uint8_t((x / 16 + y / 16) % 2 ? 220 : 30), 255};
                const std::uint16_t pixel = std::uint16_t(gfx::PackColour(c, gfx::kFormat565));
                std::memcpy(picture->pixels() + std::size_t(y) * std::size_t(picture->pitch()) + std::size_t(x) * 2,
                            &pixel, 2);
            }
        }
        SetDisplayTransform(screen, {3.0f, 2.25f, 0, 0});
    }
};

Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

void BM_ScaledCopyUncached(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        ClearScaledCopyCache();
        benchmark::DoNotOptimize(scene.screen->CopyFrom(&scene.at, scene.picture, nullptr));
    }
}

void BM_ScaledCopyCached(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.screen->CopyFrom(&scene.at, scene.picture, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(scene.screen->CopyFrom(&scene.at, scene.picture, nullptr));
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_ScaledCopyUncached", BM_ScaledCopyUncached, smoke, {.minTime = 2.0});
    bench::Register("BM_ScaledCopyCached", BM_ScaledCopyCached, smoke, {.minTime = 2.0});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double uncached = reporter.Time("BM_ScaledCopyUncached"), cached = reporter.Time("BM_ScaledCopyCached");
    if (uncached > 0 && cached > 0)
        std::printf("scaled copy 640x480 to 1920x1080: uncached takes %.2fx the cached copy's time\n",
                    uncached / cached);
    benchmark::Shutdown();
    return 0;
}
