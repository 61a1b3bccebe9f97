#pragma once
// The instance records a mission hands the objects it places: vehicles and
// planes extend the common record with their own fields.

#include <cstdint>

#include "game/objects/itw_object.h"

inline constexpr int kMaxPlaneGoals = 64;

// One entry of a plane's goal list; the AI pilot gives the types meaning.
struct TwPlaneGoal {
    std::int32_t type = 0;
    gfx::V3d position = {0, 0, 0};
    std::int32_t targetId = 0;
    float realValue = 0;
    std::int32_t intValue = 0;
};

struct TwVehicleInstanceRecord : TwInstanceRecord {
    std::int32_t targetGroup = 8;
    float turningAngle = 1.57f;
    float range = 300.0f;
};

enum TwOrdnanceType : std::int32_t { kOrdnanceNone = 0, kOrdnanceBombs = 1, kOrdnanceRockets = 2 };

struct TwAirInstanceRecord : TwInstanceRecord {
    float highSpeed = 0;
    std::int32_t ordnanceType = kOrdnanceNone;
    std::int32_t ordnanceCount = 0;
    TwPlaneGoal goals[kMaxPlaneGoals] = {};
    std::int32_t goalCount = 0;
};
