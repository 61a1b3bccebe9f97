// A dogfight over the demo map: N AI planes (half in group 8, half in
// group 9) on gun attacks against the other side's nearest plane, stepped
// through one second (60 fixed steps), against the same planes with their
// pilots off flying on fixed controls. N = 16 and 64. The closing lines
// give the ratio of processor time per step and, from a third timed run,
// the share of the piloted step spent in the game's FindNearest and in
// landscape queries (the plane's own probes included).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "framework/factory.h"
#include "game/ai/ai_pilot.h"
#include "game/landscape/itw_landscape.h"
#include "game/planes/itw_plane.h"
#include "game/planes/plane_core.h"
#include "gfx/core/world.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/game/planes/plane_scene.h"

namespace {

using Clock = std::chrono::steady_clock;
// Sixty fixed steps of kStep make one simulated second per iteration, so a benchmark's time per
// iteration divided by kSteps is the time of one step.
constexpr int kSteps = 60;
constexpr float kStep = 1.0f / 60.0f;

// Converts a steady_clock interval to seconds as a double, the unit of every accumulator here.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The game's lookups, timed when asked.
class TimedGame final : public plane_test::PlaneGame {
public:
    // While false, FindNearest forwards with no clock reads, so the two benchmark runs pay nothing
    // for the timing; only PrintShares switches it on.
    bool timing = false;
    // Sum of the wall-clock seconds spent in the base class's FindNearest while timing was on;
    // PrintShares zeroes it before its rounds.
    double findSeconds = 0;
    ITwObject* FindNearest(std::int32_t selector, const gfx::V3d* position) override {
        if (!timing) return PlaneGame::FindNearest(selector, position);
        const auto start = Clock::now();
        ITwObject* found = PlaneGame::FindNearest(selector, position);
        findSeconds += Seconds(Clock::now() - start);
        return found;
    }
};

// The landscape, its queries timed when asked.
class TimedLandscape final : public ITwLandscape {
public:
    // Wraps the loaded landscape; planes are given this wrapper, so their ray queries pass through
    // Timed before reaching the real one.
    explicit TimedLandscape(ITwLandscape* real) : real_(real) {}
    bool timing = false;
    double querySeconds = 0;
    // Hands back itself for whatever interface is asked for, and never fails.
    VeResult QueryInterface(std::uint32_t, void** out) override {
        *out = this;
        return kVeOk;
    }
    // The wrapper is owned by Fight's unique_ptr, so AddRef and Release return fixed counts and
    // free nothing.
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }
    // Loading, the world, drawing and fog forward untimed; only the three ray queries below count
    // towards querySeconds.
    VeResult Load(const char* name) override { return real_->Load(name); }
    VeResult End() override { return kVeOk; }
    VeResult LoadWorldDirect(const char* path) override { return real_->LoadWorldDirect(path); }
    gfx::World* GetWorld() override { return real_->GetWorld(); }
    VeResult Draw(gfx::Camera* camera) override { return real_->Draw(camera); }
    VeResult Reserved10() override { return kVeOk; }
    template <typename Query>
    auto Timed(Query query) -> decltype(query()) {
        if (!timing) return query();
        const auto start = Clock::now();
        auto result = query();
        querySeconds += Seconds(Clock::now() - start);
        return result;
    }
    VeResult RayNearest(const gfx::Line* segment, gfx::V3d* point) override {
        return Timed([&] { return real_->RayNearest(segment, point); });
    }
    VeResult RayTest(const gfx::Line* segment, TwGroundHit* hit) override {
        return Timed([&] { return real_->RayTest(segment, hit); });
    }
    float RayFraction(const gfx::Line* segment) override {
        return Timed([&] { return real_->RayFraction(segment); });
    }
    gfx::RGBA GetFogColour() override { return real_->GetFogColour(); }

private:

    // Not owned here: Fight ends and releases the real landscape itself.
    ITwLandscape* real_;
};

// One fleet built once and reused by every run with the same count; Reset puts it back at its
// starting state before each timed second.
struct Fight {
    // A copy of the demo folder: whatever the game writes (its log) stays
    // out of the build's demo folder, which tests compare with its manifest.
    fixtures::TempFolder folder;
    // Switched to the copied folder for the life of the Fight, so what the game reads and writes
    // by relative path lies in the copy.
    std::unique_ptr<fixtures::WorkingFolder> cwd;
    TimedGame game;
    ITwLandscape* landscape = nullptr;
    // Must exist before the first NewPlane, which hands this wrapper to each plane as its
    // landscape; it is built after Load so it forwards to a loaded map.
    std::unique_ptr<TimedLandscape> timedLandscape;
    // Loaded once as "scout" and shared by every plane's record.
    ITwPlane* archetype = nullptr;
    std::vector<ITwPlane*> planes;
    // Each plane's starting matrix, index-aligned with planes, for Reset.
    std::vector<gfx::Matrix> starts;

    explicit Fight(int count) {
        std::filesystem::copy(std::filesystem::path(CORVUS_DEMO_DIR) / "game", folder.path(),
                              std::filesystem::copy_options::recursive);
        cwd = std::make_unique<fixtures::WorkingFolder>(folder.path());
        game.step = kStep;
        landscape = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
        // A missing map only prints a warning; the fight is still built.
        if (VeFailed(landscape->Load("vale"))) std::fprintf(stderr, "bench_ai_pilot: no demo map vale\n");
        timedLandscape = std::make_unique<TimedLandscape>(landscape);
        archetype = NewPlane();
        archetype->LoadByName("scout");
        const gfx::BBox box = *gfx::GetWorldBox(landscape->GetWorld());
        // The midpoint of the world box's two corners.
        const gfx::V3d centre = gfx::Scale(gfx::Add(box.inf, box.sup), 0.5f);
        for (int i = 0; i < count; ++i) {
            // Even indices are side 0 (group bit 1 << 8 = 256), odd ones side 1 (1 << 9 = 512), so
            // the sides alternate round the circle and each has count / 2 planes.
            const int side = i % 2;
            // Evenly spaced round a circle of radius 600, 350 above the centre: with count 16 and
            // i = 4 the angle is 2π·4/16 = π/2, giving pos = centre + (0, 350, 600) and at = (0,
            // 0, −1), straight at the centre.
            const float angle = 6.2831853f * float(i) / float(count);
            TwPlaneInstanceRecord record;
            record.identifier = i + 1;
            record.archetype = archetype;
            record.endurance = 1e9f;  // a fight that goes on
            record.groups = 1 << (8 + side);
            record.typeFlags = kTypeFlagPlane;
            record.highSpeed = 100;
            record.matrix.pos = {centre.x + 600 * std::cos(angle), centre.y + 350, centre.z + 600 * std::sin(angle)};
            record.matrix.at = {-std::cos(angle), 0, -std::sin(angle)};  // towards the centre
            // Right is up × at, which keeps the plane level.
            record.matrix.right = gfx::Cross({0, 1, 0}, record.matrix.at);
            record.goals[0].type = 112;
            // Side 0 gets −9 and side 1 gets −8: the other side's group number, negated.
            record.goals[0].target = -(8 + (1 - side));
            record.goalCount = 1;
            ITwPlane* plane = NewPlane();
            plane->Init(&record);
            game.Enlist(plane);
            planes.push_back(plane);
            starts.push_back(record.matrix);
        }
    }
    // Planes are ended and released before the archetype their records point to, and the landscape
    // last; the TimedLandscape is freed afterwards by its unique_ptr.
    ~Fight() {
        for (ITwPlane* plane : planes) {
            plane->End();
            plane->Release();
        }
        archetype->End();
        archetype->Release();
        landscape->End();
        landscape->Release();
    }

    // Every plane, the archetype included, is an AI plane whose queries go through the timing
    // wrapper and whose world is the real landscape's.
    ITwPlane* NewPlane() {
        ITwPlane* plane = CreateInstanceAs<ITwPlane>(kClassTwAiPlane, kIidTwAiPlane);
        plane->SetProperty(kPropLandscape, static_cast<ITwLandscape*>(timedLandscape.get()));
        plane->SetProperty(kPropWorld, landscape->GetWorld());
        return plane;
    }

    // Every plane back at its start, flying level at cruise on fixed controls.
    void Reset(bool piloted) {
        // Restoring matrix and flight body each time makes piloted and unpiloted runs start from
        // the same positions, since both use the same Fight.
        for (std::size_t i = 0; i < planes.size(); ++i) {
            planes[i]->SetProperty(kPropMatrix, &starts[i]);
            game::FlightBody& body = game::PlaneCoreOf(planes[i])->Body();
            body.state = game::kPlaneFlying;
            body.speed = 70;
            body.throttle = 0.8f;
            body.bank = 0;
            body.pitch = 0;
            // The one difference between the two benchmarks: pilots on or off; with them off, each
            // plane keeps the controls just set.
            game::PilotOf(planes[i])->SetActive(piloted);
        }
    }

    void Second() {
        // Every plane is updated inside each step: 16 planes give 960 Update calls an iteration,
        // 64 give 3840.
        for (int step = 0; step < kSteps; ++step)
            for (ITwPlane* plane : planes) plane->Update();
    }
};

// Both fleets are statics built together on the first call, which RunFight makes before its timed
// loop; any count other than 16 gets the 64-plane fleet.
Fight& FightOf(int count) {
    static Fight small(16), large(64);
    return count == 16 ? small : large;
}

template <int kCount, bool kPiloted>
void RunFight(benchmark::State& state) {
    const bool piloted = kPiloted;
    Fight& fight = FightOf(kCount);
    for (auto _ : state) {
        // Reset is kept out of the time, so each iteration times only the 60 steps.
        state.PauseTiming();
        fight.Reset(piloted);
        state.ResumeTiming();
        fight.Second();
    }
    state.counters["planes"] = double(fight.planes.size());
}


// The piloted second again, with the lookups and queries timed.
void PrintShares(int count) {
    Fight& fight = FightOf(count);
    // Both sums are zeroed and timing switched on only for these rounds.
    fight.game.findSeconds = fight.timedLandscape->querySeconds = 0;
    fight.game.timing = fight.timedLandscape->timing = true;
    double total = 0;
    // Total counts only Second, with Reset outside the interval and the lookup timers inside it,
    // so each share is part of the same wall time: 0.3 s of FindNearest in a total of 2.0 s prints
    // 15.0%.
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        fight.Reset(true);
        const auto start = Clock::now();
        fight.Second();
        total += Seconds(Clock::now() - start);
    }
    // Returns the Fight to untimed forwarding.
    fight.game.timing = fight.timedLandscape->timing = false;
    std::printf("ai pilot: N = %d: FindNearest %.1f%%, landscape queries %.1f%% of the piloted step\n", count,
                100 * fight.game.findSeconds / total, 100 * fight.timedLandscape->querySeconds / total);
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_Piloted/16", RunFight<16, true>, smoke, {.minTime = 1.0});
    bench::Register("BM_FlightModelAlone/16", RunFight<16, false>, smoke, {.minTime = 1.0});
    bench::Register("BM_Piloted/64", RunFight<64, true>, smoke, {.minTime = 1.0});
    bench::Register("BM_FlightModelAlone/64", RunFight<64, false>, smoke, {.minTime = 1.0});
    benchmark::Initialize(&argc, argv);
    // Processor time per iteration, as the shared machine calls for; PrintShares measures
    // steady_clock wall time instead.
    bench::TimeReporter reporter(bench::TimeReporter::Clock::Processor);  // the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int count : {16, 64}) {
        const std::string suffix = "/" + std::to_string(count);
        // Both times must be positive for the ratio; piloted / kSteps turns the time of one
        // simulated second into that of one step.
        const double piloted = reporter.Time("BM_Piloted" + suffix), alone = reporter.Time("BM_FlightModelAlone" + suffix);
        if (piloted > 0 && alone > 0)
            std::printf("ai pilot: N = %d: one fixed step piloted takes %.2f x the flight model alone (%.3f ms a step)\n",
                        count, piloted / alone, piloted / kSteps);
        // The extra timed rounds run only outside smoke mode.
        if (!smoke) PrintShares(count);
    }
    benchmark::Shutdown();
    return 0;
}
