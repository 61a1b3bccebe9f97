#pragma once
// The instance records a mission hands the objects it places: vehicles and
// planes extend the common record with their own fields.

#include <cstdint>

#include "game/objects/itw_object.h"
#include "game/planes/itw_plane.h"

struct TwVehicleInstanceRecord : TwInstanceRecord {
    std::int32_t targetGroup = 8;
    float turningAngle = 1.57f;
    float range = 300.0f;
};
