#pragma once
// ITwGroundObject (interface 38, ground objects and vehicles): the common
// game-object operations plus loading an archetype by name, as the mission
// makes its archetypes.

#include "game/missions/instance_records.h"
#include "game/objects/itw_object.h"

struct ITwGroundObject : ITwObject {
    // Reads objects\ground\<name>\ground.ini and its models; kVeFail
    // without an intact model.
    virtual VeResult LoadByName(const char* name) = 0;
    virtual VeResult Reserved15() = 0;
};

// The ground object property that is set down on the ground when written.
inline constexpr std::int32_t kPropGroundPosition = kPropPosition;
