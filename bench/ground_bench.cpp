// Ground objects and vehicles on the flat map: 1,200 ground objects and
// 100 vehicles with 50 planes of group 8 circling in range. One fixed step
// of their updates (the vehicles aim, fire bursts and launch into recording
// weapons; the weapons' own update is not part of it) against the common
// object update of as many plain objects; and a step in which 100 objects
// change stage (a model clone swapped in) against a plain step of the same
// objects. The closing lines give the ratios.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "tests/game/ground/ground_scene.h"

namespace {

constexpr int kGroundObjects = 1200, kVehicles = 100, kPlanes = 50, kStageChanges = 100;
constexpr float kCentre = 500, kCircle = 150, kPlaneHeight = 80;

struct Setup {
    fixtures::GroundScene scene;
    std::vector<std::unique_ptr<fixtures::AimTargetObject>> planes;
    std::vector<ITwGroundObject*> placed;  // ground objects first, then vehicles
    std::vector<ITwObject*> plain;
    float angle = 0;

    Setup() {
        scene.WriteObject("hut", "[appearance]\ndff=hut.dff\ndamagedff1=hut1.dff\ndamagedff2=hut2.dff\n",
                          {"hut.dff", "hut1.dff", "hut2.dff"});
        scene.WriteObject("gun", "[appearance]\ndff=gun.dff\n[armaments]\nfirerate=10\nfireon=1\nfireoff=1\n", {"gun.dff"}, true);
        game::UseGroundEffects(nullptr);  // the real service, silent without a sound system
        ITwGroundObject* hut = scene.Archetype("hut");
        ITwGroundObject* gun = scene.Archetype("gun", kClassTwAiGround);
        std::mt19937 random(26);
        std::uniform_real_distribution<float> across(20, 980), near(-100, 100);
        for (int i = 0; i < kGroundObjects; ++i) placed.push_back(scene.Place(hut, {across(random), 0, across(random)}));
        TwVehicleInstanceRecord fields;
        fields.turningAngle = 3.14f;
        for (int i = 0; i < kVehicles; ++i)
            placed.push_back(scene.Place(gun, {kCentre + near(random), 0, kCentre + near(random)}, kClassTwAiGround, &fields));
        for (int i = 0; i < kPlanes; ++i) {
            planes.push_back(std::make_unique<fixtures::AimTargetObject>(gfx::V3d{}));
            planes.back()->speed = 60;
            scene.game.groups[8].push_back(planes.back().get());
        }
        for (int i = 0; i < kGroundObjects + kVehicles; ++i) {
            ITwObject* object = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
            object->Init(nullptr);
            object->SetProperty(kPropWorld, scene.world);
            object->SetProperty(kPropModel, fixtures::CubeClump(2, {across(random), 2, across(random)}));
            plain.push_back(object);
        }
        MovePlanes();
    }
    ~Setup() {
        for (ITwObject* object : plain) {
            object->End();
            object->Release();
        }
    }

    // The planes a step further round their circle, heading along it.
    void MovePlanes() {
        angle += 0.01f;
        for (int i = 0; i < kPlanes; ++i) {
            const float a = angle + float(i) * 6.2832f / kPlanes;
            gfx::Matrix& m = planes[std::size_t(i)]->matrix;
            m.pos = {kCentre + kCircle * std::cos(a), kPlaneHeight + float(i % 5) * 10, kCentre + kCircle * std::sin(a)};
            m.at = {-std::sin(a), 0, std::cos(a)};
        }
    }
    long shots = 0, searches = 0;
    void StepPlaced() {
        for (ITwGroundObject* object : placed) object->Update();
        shots += long(scene.game.weapons.shots.size());
        scene.game.weapons.shots.clear();
        searches += long(scene.game.nearestAsked.size());
        scene.game.nearestAsked.clear();
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_GroundAndVehicleStep(benchmark::State& state) {
    Setup& setup = Shared();
    setup.shots = setup.searches = 0;
    for (auto _ : state) {
        setup.MovePlanes();
        setup.StepPlaced();
    }
    state.counters["shots/step"] = double(setup.shots) / double(state.iterations());
    state.counters["searches/step"] = double(setup.searches) / double(state.iterations());
}

void BM_CommonObjectStep(benchmark::State& state) {
    Setup& setup = Shared();
    for (auto _ : state) {
        setup.MovePlanes();
        for (ITwObject* object : setup.plain) object->Update();
    }
}

// Damage 20 of 30 shows stage 1; an endurance raised far above it shows
// stage 0 again: each step 100 objects swap their model.
void BM_StageChangeStep(benchmark::State& state) {
    Setup& setup = Shared();
    for (int i = 0; i < kStageChanges; ++i) setup.placed[std::size_t(i)]->Damage(20, 0);
    bool raised = false;
    for (auto _ : state) {
        raised = !raised;
        const float endurance = raised ? 1e6f : 30.0f;
        for (int i = 0; i < kStageChanges; ++i) {
            ITwGroundObject* object = setup.placed[std::size_t(i)];
            object->SetProperty(kPropEndurance, &endurance);
            object->Damage(0, 0);
        }
        setup.MovePlanes();
        setup.StepPlaced();
    }
}

void BM_PlainStep(benchmark::State& state) {
    Setup& setup = Shared();
    for (auto _ : state) {
        setup.MovePlanes();
        setup.StepPlaced();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    for (auto [name, function] : {std::pair{"BM_GroundAndVehicleStep", &BM_GroundAndVehicleStep},
                                  std::pair{"BM_CommonObjectStep", &BM_CommonObjectStep},
                                  std::pair{"BM_StageChangeStep", &BM_StageChangeStep}, std::pair{"BM_PlainStep", &BM_PlainStep}})
        bench::Register(name, function, smoke, {.minTime = 1.0});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter(bench::TimeReporter::Clock::Processor);  // the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Time("BM_GroundAndVehicleStep"), common = reporter.Time("BM_CommonObjectStep");
    const double changing = reporter.Time("BM_StageChangeStep"), still = reporter.Time("BM_PlainStep");
    if (ours > 0 && common > 0)
        std::printf("ground: a step of %d ground objects and %d vehicles (%d planes in range) takes %.2f x the common "
                    "object update of as many objects\n",
                    kGroundObjects, kVehicles, kPlanes, ours / common);
    if (changing > 0 && still > 0)
        std::printf("ground: a step in which %d objects change stage takes %.2f x a plain step\n", kStageChanges, changing / still);
    benchmark::Shutdown();
}
