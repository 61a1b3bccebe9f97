// The weapons with a full ring: 512 projectiles (400 bullets, 56 bombs, 56
// rockets) fired over a flat map holding 1,200 objects and stepped through
// one second of game time (60 sub-steps), against the same segment queries
// made directly on the world: each bullet's ten-second path once, and each
// bomb's and rocket's step segment 60 times, against the ground and the
// objects. The closing line gives the ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "framework/factory.h"
#include "game/landscape/itw_landscape.h"
#include "game/weapons/itw_weapons.h"
#include "game/weapons/tw_weapons.h"
#include "gfx/core/intersect.h"
#include "gfx/core/world.h"
#include "tests/game/game_scene.h"
#include "tests/game/stand_in_game.h"

namespace {

// 400 + 56 + 56 = 512 shots; each timed iteration steps them through kSteps = 60 sub-steps, one
// second of game time.
constexpr int kObjects = 1200;
constexpr int kBullets = 400, kBombs = 56, kRockets = 56;
constexpr int kSteps = 60;

// kind is what Fire receives: 0 (bullet) for the first 400 shots, 1 (bomb) for the next 56, 2
// (rocket) for the rest.
struct Shot {
    int kind;
    gfx::Matrix launch;
};

// The flat game folder is written and made the working folder before the landscape loads "flat";
// the weapons get the landscape's world and the landscape itself, and each object is a 3-unit cube
// clump at height 3 with endurance 1e9.
struct Setup {
    fixtures::TempFolder folder;
    std::unique_ptr<fixtures::WorkingFolder> cwd;
    fixtures::StandInGame game;
    ITwLandscape* landscape = nullptr;
    ITwWeapons* weapons = nullptr;
    std::vector<ITwObject*> objects;
    std::vector<Shot> shots;

    Setup() {
        fixtures::WriteFlatGameFolder(folder);
        cwd = std::make_unique<fixtures::WorkingFolder>(folder.path());
        landscape = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
        landscape->Load("flat");
        weapons = CreateInstanceAs<ITwWeapons>(kClassTwWeapons, kIidTwWeapons);
        weapons->Init();
        weapons->SetProperty(kPropWorld, landscape->GetWorld());
        weapons->SetProperty(kPropLandscape, landscape);
        // A fixed seed gives the same objects and shots on every run, and both benchmarks share
        // this one scene.
        std::mt19937 random(21);
        std::uniform_real_distribution<float> across(20, 980), height(2, 30), heading(-1, 1);
        for (int i = 0; i < kObjects; ++i) {
            ITwObject* object = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
            object->Init(nullptr);
            object->SetProperty(kPropWorld, landscape->GetWorld());
            object->SetProperty(kPropModel, fixtures::CubeClump(3, {across(random), 3, across(random)}));
            const float endurance = 1e9f;
            object->SetProperty(kPropEndurance, &endurance);
            objects.push_back(object);
        }
        for (int i = 0; i < kBullets + kBombs + kRockets; ++i) {
            Shot shot;
            shot.kind = i < kBullets ? 0 : i < kBullets + kBombs ? 1 : 2;
            shot.launch = gfx::IdentityMatrix();
            // Bombs start 62 to 90 units up (60 plus 2 to 30); bullets and rockets 12 to 40 units
            // up.
            shot.launch.pos = {across(random), shot.kind == 1 ? 60 + height(random) : height(random) + 10, across(random)};
            // A random horizontal heading with a slight downward slant, -0.05 for rockets and
            // -0.02 for the others, before normalising.
            gfx::V3d at = {heading(random), shot.kind == 2 ? -0.05f : -0.02f, heading(random)};
            gfx::NormalizeVector(&shot.launch.at, &at);
            const gfx::V3d up = {0, 1, 0};
            // right = up x at, normalised; up = at x right is then already unit length, since at
            // and right are unit and perpendicular.
            shot.launch.right = gfx::Cross(up, shot.launch.at);
            gfx::NormalizeVector(&shot.launch.right, &shot.launch.right);
            shot.launch.up = gfx::Cross(shot.launch.at, shot.launch.right);
            shots.push_back(shot);
        }
    }
};

// Built on the first call from either benchmark and destroyed at exit.
Setup& Shared() {
    static Setup setup;
    return setup;
}

gfx::Intersection* CountAtomic(gfx::Intersection* primitive, gfx::Sector*, gfx::Atomic*, float, void* data) {
    ++*static_cast<long*>(data);
    return primitive;
}
gfx::Intersection* CountTriangle(gfx::Intersection* primitive, gfx::Sector*, gfx::CollisionTriangle*, float, void* data) {
    ++*static_cast<long*>(data);
    return primitive;
}

// One segment is tested against the world's triangles (the ground) and against its atomics (the
// objects); both callbacks add their hits to the same count.
void Query(gfx::World* world, const gfx::Line& line, long* hits) {
    gfx::Intersection primitive;
    primitive.type = gfx::kIntersectLine;
    primitive.line = line;
    gfx::ForAllWorldIntersections(world, &primitive, &CountTriangle, hits);
    gfx::ForAllAtomicIntersectionsInWorld(world, &primitive, &CountAtomic, hits);
}

void BM_WeaponsSecond(benchmark::State& state) {
    Setup& setup = Shared();
    for (auto _ : state) {
        // Reset clears the previous iteration's projectiles, so each iteration starts by firing
        // all 512 again.
        setup.weapons->Reset();
        for (const Shot& shot : setup.shots) setup.weapons->Fire(shot.kind, &shot.launch, nullptr, nullptr);
        for (int step = 0; step < kSteps; ++step) {
            // Positions are saved before each Update moves the projectiles.
            setup.weapons->KeepPreviousPositions();
            setup.weapons->Update();
        }
    }
    // Projectiles still in flight after the last iteration's second.
    state.counters["left"] = game::ProjectilesInFlight(setup.weapons);
}

void BM_DirectQueries(benchmark::State& state) {
    Setup& setup = Shared();
    gfx::World* world = setup.landscape->GetWorld();
    long hits = 0;
    for (auto _ : state) {
        for (const Shot& shot : setup.shots) {
            const gfx::V3d p = shot.launch.pos;
            if (shot.kind == 0) {
                // A bullet gets one straight segment, 4,200 units along its heading.
                Query(world, {p, gfx::Add(p, gfx::Scale(shot.launch.at, 4200))}, &hits);
                continue;
            }
            // Bombs and rockets get 60 straight segments of 150 / 60 = 2.5 units each, step k
            // running from p + 2.5k to p + 2.5(k + 1) along the heading, 150 units in all, with no
            // drop.
            const gfx::V3d d = gfx::Scale(shot.launch.at, 150.0f / 60);
            for (int step = 0; step < kSteps; ++step)
                Query(world, {gfx::Add(p, gfx::Scale(d, float(step))), gfx::Add(p, gfx::Scale(d, float(step + 1)))}, &hits);
        }
    }
    // Uses the hit count so that the queries cannot be optimised away.
    benchmark::DoNotOptimize(hits);
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    // Without realTime these two are measured in processor time, unlike the other benchmarks.
    bench::Register("BM_WeaponsSecond", BM_WeaponsSecond, smoke, {.minTime = 2.0});
    bench::Register("BM_DirectQueries", BM_DirectQueries, smoke, {.minTime = 2.0});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double weapons = reporter.Time("BM_WeaponsSecond"), direct = reporter.Time("BM_DirectQueries");
    // Printed only when both benchmarks ran without error, since Time returns 0 otherwise.
    if (weapons > 0 && direct > 0)
        std::printf("weapons: a full ring through one second over %d objects takes %.2f x the same segment "
                    "queries made directly\n",
                    kObjects, weapons / direct);
    benchmark::Shutdown();
    return 0;
}
