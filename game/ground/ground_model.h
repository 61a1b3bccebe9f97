#pragma once
// What a ground object's archetype reads from objects\ground\<name>\ground.ini:
// its stage models, endurance, soft flag and sound names; and setting an
// object down on the world's ground.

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

struct GroundArchetypeData {
    gfx::Clump* stages[kMaxGroundStages] = {};
    int stageCount = 0;
    float endurance = 30.0f;
    bool soft = false;
    std::string hitSound = "Sound\\BulletBuilding1.wav";
    std::string explosionSound = "Sound\\ExplosionSmall.wav";
    std::string breakageSound = "Sound\\ExplosionSmall.wav";
};

// The physics and sound keys (defaults where missing) and the names of the
// stage models: the intact one, then "deaddff" or damagedff1 ... 5.
void ReadGroundSettings(IVeProperty* sheet, GroundArchetypeData* out, std::vector<std::string>* modelNames);

// Loads objects\ground\<name>\ground.ini and its models; false (with the
// error log entry) without an intact model.
bool LoadGroundArchetype(const char* name, GroundArchetypeData* out);
void FreeGroundArchetype(GroundArchetypeData* data);

// The height of the world's ground under (x, z): the highest hit of a
// vertical segment through the world's whole box; `fallback` without a hit.
float GroundHeightAt(gfx::World* world, float x, float z, float fallback);

}  // namespace game
