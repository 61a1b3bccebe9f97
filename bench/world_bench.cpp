// BSP worlds at landscape size: a generated world of 294,912 triangles
// (16 x 16 sectors of 24 x 24 squares) read through the stream layer
// against a plain read of the same file into memory; then 100,000 random
// segments (up to 200 units long, as shots and sight lines are) through the
// world line query against a brute-force test of every triangle. The brute
// force takes every 20th segment (all 100,000 would take the better part of
// an hour on a loaded machine) and checks, segment by segment, that the
// query finds the same hits; the ratio compares the time per segment. The
// closing lines give both ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "gfx/core/intersect.h"
#include "gfx/core/stream.h"
#include "gfx/core/world.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/fixtures/temp_folder.h"

namespace {

constexpr int kSegments = 100000;
// The brute force checks segments 0, 20, 40, ... 99980, which is 5000 of them.
constexpr int kBruteStride = 20;

struct Setup {
    fixtures::TempFolder folder;
    std::string path;
    gfx::World* world = nullptr;
    std::vector<gfx::Line> segments;
    Setup() {
        path = (folder.path() / "land.bsp").string();
        // The landscape is written to a temporary file once, so every read benchmark parses the
        // same bytes.
        fixtures::WriteBinaryFile(path, fixtures::WriteWorld(fixtures::LandscapeWorld(16, 16, 24)));
        world = Read();
        // The fixed seed gives the same segments on every run, so the hit counts and digests can
        // be compared between runs.
        std::mt19937 random(2024);
        const gfx::BBox box = world->box;
        // Start points span the world box in x and z; in y they reach 10 below the box and 30
        // above it.
        std::uniform_real_distribution<float> x(box.inf.x, box.sup.x), y(box.inf.y - 10, box.sup.y + 30),
            z(box.inf.z, box.sup.z), step(-200, 200);
        for (int i = 0; i < kSegments; ++i) {
            const gfx::V3d start = {x(random), y(random), z(random)};
            // The end point moves up to 200 in x and z but only up to 50 in y, because the y step
            // is divided by 4.
            segments.push_back({start, {start.x + step(random), start.y + step(random) / 4, start.z + step(random)}});
        }
    }
    gfx::World* Read() const {
        gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
        // Returns null when no world chunk is found; the stream is closed either way.
        gfx::World* read = gfx::FindChunk(stream, gfx::kChunkWorld, nullptr, nullptr) ? gfx::ReadWorld(stream) : nullptr;
        gfx::CloseStream(stream);
        return read;
    }
};

Setup& Shared() {
    // Built on first use and kept until exit, so the temporary folder and the world outlive every
    // benchmark.
    static Setup setup;
    return setup;
}

// Hits per segment as (sector, polygon) pairs folded into one number.
uint64_t g_queryDigest = 0;
size_t g_queryHits = 0, g_bruteHits = 0, g_differing = 0;

gfx::Intersection* CountHit(gfx::Intersection* primitive, gfx::Sector* sector, gfx::CollisionTriangle* triangle, float,
                            void* data) {
    auto* digest = static_cast<uint64_t*>(data);
    *digest = *digest * 1000003u + uint64_t(sector - sector->world->sectors.data()) * 65536u + uint64_t(triangle->index);
    ++g_queryHits;
    return primitive;
}

void BM_ReadWorld(benchmark::State& state) {
    for (auto _ : state) {
        gfx::World* world = Shared().Read();
        benchmark::DoNotOptimize(world);
        // Each world that is read is destroyed in the same iteration, so repeated iterations do
        // not pile up worlds.
        gfx::DestroyWorld(world);
    }
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream file(Shared().path, std::ios::binary);
        // The baseline reads the whole file into a string, with no parsing.
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_LineQueries(benchmark::State& state) {
    Setup& setup = Shared();
    for (auto _ : state) {
        // Reset at the start of each of the 3 iterations, so the values left at the end describe a
        // single pass over the segments.
        g_queryDigest = 0;
        g_queryHits = 0;
        for (const gfx::Line& line : setup.segments) {
            gfx::Intersection primitive;
            primitive.type = gfx::kIntersectLine;
            primitive.line = line;
            gfx::ForAllWorldIntersections(setup.world, &primitive, &CountHit, &g_queryDigest);
        }
    }
}

void BM_BruteForce(benchmark::State& state) {
    Setup& setup = Shared();
    for (auto _ : state) {
        g_bruteHits = 0;
        g_differing = 0;
        for (size_t i = 0; i < setup.segments.size(); i += kBruteStride) {
            const gfx::Line& line = setup.segments[i];
            uint64_t digest = 0;
            for (const gfx::Sector& sector : setup.world->sectors)
                for (size_t p = 0; p < sector.polygons.size(); ++p) {
                    const gfx::WorldPolygon& polygon = sector.polygons[p];
                    float distance;
                    if (!gfx::LineHitsTriangle(line, sector.positions[polygon.vertex[0]],
                                               sector.positions[polygon.vertex[1]], sector.positions[polygon.vertex[2]],
                                               &distance))
                        continue;
                    // Builds a digest the same way CountHit does, using the polygon's position in
                    // its sector as the triangle number.
                    digest = digest * 1000003u + uint64_t(&sector - setup.world->sectors.data()) * 65536u + uint64_t(p);
                    ++g_bruteHits;
                }
            // Timing is paused so that the checking query is not charged to the brute force.
            state.PauseTiming();
            uint64_t queried = 0;
            gfx::Intersection primitive;
            primitive.type = gfx::kIntersectLine;
            primitive.line = line;
            gfx::ForAllWorldIntersections(setup.world, &primitive, &CountHit, &queried);
            // The comparison yields true or false, which adds 1 or 0 to the count of differing
            // segments.
            g_differing += queried != digest;
            state.ResumeTiming();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_ReadWorld", BM_ReadWorld, smoke, {.minTime = 2.0});
    bench::Register("BM_PlainRead", BM_PlainRead, smoke, {.minTime = 2.0});
    bench::Register("BM_LineQueries", BM_LineQueries, smoke, {.iterations = 3});
    bench::Register("BM_BruteForce", BM_BruteForce, smoke, {.iterations = 1});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.Time("BM_ReadWorld"), plain = reporter.Time("BM_PlainRead");
    const double query = reporter.Time("BM_LineQueries"), brute = reporter.Time("BM_BruteForce");
    if (read > 0 && plain > 0) std::printf("world read: %.1f x a plain read of the file\n", read / plain);
    if (query > 0 && brute > 0) {
        // The brute-force time is divided by the number of segments it actually tested: (100000 +
        // 19) / 20 = 5000.
        const double perQuery = query / kSegments, perBrute = brute / ((kSegments + kBruteStride - 1) / kBruteStride);
        std::printf("line queries: %.1f x faster than brute force per segment (%zu hits in the brute-force share; "
                    "%zu segments differ)\n",
                    perBrute / perQuery, g_bruteHits, g_differing);
        // A mismatch makes the process exit with 1, and this return skips benchmark::Shutdown.
        if (g_differing) return 1;
    }
    benchmark::Shutdown();
    return 0;
}
