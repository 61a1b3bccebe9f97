#pragma once
// What a ground object's archetype reads from objects\ground\<name>\ground.ini:
// its stage models, lighting, endurance, soft flag and sound names; what a
// vehicle reads first (gun sounds and armaments); and setting an object
// down on the world's ground.

#include <string>
#include <vector>

#include "gfx/core/clump.h"
#include "gfx/core/matrix.h"

struct IVeProperty;
namespace gfx {
struct World;
}

namespace game {

inline constexpr int kMaxGroundStages = 6;
inline constexpr float kDefaultGroundEndurance = 30.0f;

struct GroundArchetypeData {
    gfx::Clump* stages[kMaxGroundStages] = {};
    int stageCount = 0;
    float endurance = kDefaultGroundEndurance;
    bool soft = false;
    float diffuse = 1, ambient = 1, specular = 1;
    std::string hitSound = "Sound\\BulletBuilding1.wav";
    std::string explosionSound = "Sound\\ExplosionSmall.wav";
    std::string breakageSound = "Sound\\ExplosionSmall.wav";
};

// The vehicle part of ground.ini; the armaments a file omits (or gives as
// -1 or junk) are the values used without a record.
struct VehicleArchetypeData {
    std::string gunSound = "Sound\\MachineGunShot2.wav";
    std::string altGunSound = "Sound\\MachineGunShot1.wav";
    float fireRate = 10;   // bullets per second, at most kMaxVehicleFireRate
    float fireOn = 1;      // burst length, seconds
    float burstCycle = 1;  // burst plus pause, seconds
};
inline constexpr float kMaxVehicleFireRate = 600;

// The physics, lighting and sound keys (defaults where missing or junk)
// and the names of the stage models: the intact one, then "deaddff" or
// damagedff1 ... 5.
void ReadGroundSettings(IVeProperty* sheet, GroundArchetypeData* out, std::vector<std::string>* modelNames);
void ReadVehicleSettings(IVeProperty* sheet, VehicleArchetypeData* out);

// Loads objects\ground\<name>\ground.ini and its models; false (with the
// error log entry) without an intact model.
bool LoadGroundArchetype(const char* name, GroundArchetypeData* out);
// The vehicle keys of the same file; false (with "Couldn't open AI file "
// in the error log) when it cannot be opened.
bool LoadVehicleArchetype(const char* name, VehicleArchetypeData* out);
void FreeGroundArchetype(GroundArchetypeData* data);

// The height of the world's ground under (x, z): the highest hit of a
// vertical segment through the world's whole box; `fallback` without a hit.
float GroundHeightAt(gfx::World* world, float x, float z, float fallback);

}  // namespace game
