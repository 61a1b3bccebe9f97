#pragma once
// ITwPlane: a plane's operations after the common object ones, the same
// for TwPlane (interface 42) and TwAiPlane (interface 35), and the record
// a mission places an air object with. See tw_plane.cpp.

#include <cstdint>

#include "game/objects/itw_object.h"

// Plane properties besides the common ones.
enum TwPlaneProperty : std::int32_t {
    kPlanePropControls = 25,  // the player's control record (44 words)
    kPlanePropCamera = 28,    // the attached ITwCamera, kept without a reference
};

enum TwFireKind : std::int32_t { kFireGuns = 1, kFireSecondary = 2 };
enum TwOrdnanceLoad : std::int32_t { kLoadNone = 0, kLoadBombs = 1, kLoadRockets = 2 };

// One goal of an AI plane's list (28 bytes); the AI pilot gives the types
// their meaning.
struct TwGoal {
    std::int32_t type = 0;
    gfx::V3d position = {0, 0, 0};
    std::int32_t target = 0;
    float real = 0;
    std::int32_t integer = 0;
};
static_assert(sizeof(TwGoal) == 28);

constexpr int kMaxPlaneGoals = 64;

// An air object's instance record: the common record (type flags 1024, a
// player's 1536) with top speed, secondary weapon and goals.
struct TwPlaneInstanceRecord : TwInstanceRecord {
    float highSpeed = 0;
    std::int32_t ordnanceType = kLoadNone;
    std::int32_t ordnanceCount = 0;
    TwGoal goals[kMaxPlaneGoals] = {};
    std::int32_t goalCount = 0;
};

struct ITwPlane : ITwObject {
    // Reads objects\planes\<name>\plane.ini and its models: the archetype.
    virtual VeResult LoadByName(const char* name) = 0;
    virtual VeResult DrawHud(gfx::Camera* camera) = 0;
    // kFireGuns or kFireSecondary, for the current step.
    virtual VeResult Fire(std::int32_t kind) = 0;
    virtual VeResult GetSoundInfo(void* record) = 0;
};
