#pragma once
// What a mission's "mission.ini" says: music, map, offset, safe height,
// goals and time limit, the archetype names and the placed objects. Pure
// reading over a property sheet; the mission (TwMission) creates the
// archetypes and objects from it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/missions/instance_records.h"
#include "game/missions/mission_goals.h"

struct IVeProperty;

namespace game {

inline constexpr int kMaxGroundArchetypes = 64;
inline constexpr int kMaxAirArchetypes = 32;
inline constexpr int kMaxVehicleArchetypes = 32;
inline constexpr int kMaxGroundInstances = 1200;
inline constexpr int kMaxAirInstances = 100;
inline constexpr int kMaxVehicleInstances = 100;
inline constexpr std::size_t kMaxArchetypeName = 31;
inline constexpr std::size_t kMaxMapName = 63;

struct MissionHeader {
    std::int32_t musicTrack = 0;
    std::string map;  // empty: no map key
    bool hasOffset = false;
    gfx::V3d offset = {0, 0, 0};
    float safeHeight = 70.0f;
    MissionGoals goals;
    std::vector<std::string> groundArchetypes, airArchetypes, vehicleArchetypes;
};

// kVeFail without a "map" section.
VeResult ReadMissionHeader(IVeProperty* sheet, MissionHeader* out);

// The archetypes' own defaults (endurance, high speed) for instances that
// name none, by list and index.
enum class ArchetypeList { Ground, Air, Vehicle };
struct ArchetypeDefaults {
    float (*endurance)(ArchetypeList list, int index, void* user) = nullptr;
    float (*highSpeed)(int airIndex, void* user) = nullptr;
    void* user = nullptr;
};

struct MissionPlacements {
    std::vector<TwInstanceRecord> ground;
    std::vector<TwVehicleInstanceRecord> vehicles;
    std::vector<TwPlaneInstanceRecord> air;
    std::int32_t highestId = 0;
};

// Reads the ground, air and vehicle instances in that order; instances
// whose name is missing or not in their archetype list are skipped.
// `players` above 1 makes every air object of the first `players`
// archetypes a player plane.
void ReadMissionPlacements(IVeProperty* sheet, const MissionHeader& header, int players, const ArchetypeDefaults& defaults,
                           MissionPlacements* out);

}  // namespace game
