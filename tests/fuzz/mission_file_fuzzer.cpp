// mission.ini from anywhere, read over an in-memory sheet with archetype
// defaults stubbed: no crash, hang or leak, and the lists stay within their
// capacities. The same bytes as a ground.ini: at most six stage models,
// sound paths that fit, a finite endurance whose stages stay in range,
// and vehicle armaments the guns can use.

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "game/ground/ground_damage.h"
#include "game/ground/ground_model.h"
#include "game/missions/mission_file.h"
#include "tests/fuzz/fuzz_component.h"

namespace {

float StubEndurance(game::ArchetypeList, int, void*) { return 1.0f; }
float StubHighSpeed(int, void*) { return 50.0f; }

bool FittingSound(const std::string& path) { return path.size() <= 31 && path.rfind("Sound\\", 0) == 0; }

void ReadAsGroundIni(IVeProperty* sheet) {
    game::GroundArchetypeData ground;
    std::vector<std::string> models;
    game::ReadGroundSettings(sheet, &ground, &models);
    if (models.size() > std::size_t(game::kMaxGroundStages) || !std::isfinite(ground.endurance)) std::abort();
    for (const std::string* sound : {&ground.hitSound, &ground.explosionSound, &ground.breakageSound})
        if (!FittingSound(*sound)) std::abort();
    const int stages = int(models.size());
    for (float share : {0.0f, 0.5f, 1.0f, 2.0f, 1e30f}) {
        const int stage = game::GroundStage(share * ground.endurance, ground.endurance, stages);
        if (stage < 0 || (stages > 0 && stage >= stages)) std::abort();
    }
    game::VehicleArchetypeData vehicle;
    game::ReadVehicleSettings(sheet, &vehicle);
    if (!(vehicle.fireRate > 0 && vehicle.fireRate <= game::kMaxVehicleFireRate)) std::abort();
    if (!(vehicle.fireOn >= 0) || !(vehicle.burstCycle >= vehicle.fireOn)) std::abort();
    if (!FittingSound(vehicle.gunSound) || !FittingSound(vehicle.altGunSound)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IVeProperty* sheet = FuzzPropertySheet(data, size);

    game::MissionHeader header;
    if (!VeFailed(game::ReadMissionHeader(sheet, &header))) {
        if (header.groundArchetypes.size() > 64 || header.airArchetypes.size() > 32 || header.vehicleArchetypes.size() > 32)
            std::abort();
        for (int players = 1; players <= 2; ++players) {
            game::MissionPlacements placements;
            game::ReadMissionPlacements(sheet, header, players, {StubEndurance, StubHighSpeed, nullptr}, &placements);
            if (placements.ground.size() > 1200 || placements.air.size() > 100 || placements.vehicles.size() > 100) std::abort();
            for (const auto& air : placements.air)
                if (air.goalCount < 0 || air.goalCount > 64 || air.archetypeIndex >= int(header.airArchetypes.size())) std::abort();
        }
    }
    ReadAsGroundIni(sheet);
    sheet->Release();
    return 0;
}
