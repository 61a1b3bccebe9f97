#pragma once
// What a plane archetype reads from objects\planes\<name>\plane.ini: the
// flight values (property 26), the armament, the look and the sounds. See
// plane_settings.cpp.

#include <string>

#include "framework/ive_property.h"

namespace game {

// The 23 words of property 26, in their order: 13 physics values, 6
// collision lengths, then the gun timing.
struct FlightValues {
    float mass = -1, diveSpeed = -1, highSpeed = -1, cruiseSpeed = -1, climbSpeed = -1, stallSpeed = -1, accel = -1;
    float highLift = -1, lowLift = -1, highRoll = -1, lowRoll = -1, highPitch = -1, lowPitch = -1;
    float frontLength = -1, backLength = -1, portLength = -1, starboardLength = -1, upLength = -1, downLength = -1;
    float fireRate = 10;      // bullets per second while the guns fire
    float fireInterval = 0.1f;  // 1 / fireRate
    float fireOn = 1;         // burst length, seconds
    float burstCycle = 1;     // fireOn + the pause between bursts
};
static_assert(sizeof(FlightValues) == 23 * 4);

enum PlaneSound : int {
    kSoundEngine,
    kSoundEngineDamaged,
    kSoundMachineGun,
    kSoundHit,
    kSoundAltHit,
    kSoundExplosion,
    kSoundRocket,
    kSoundBomb,
    kSoundSpiral,
    kPlaneSoundCount
};

struct PlaneSettings {
    FlightValues flight;
    bool hasEndurance = false;
    float endurance = 0;
    std::string model;   // appearance dff, empty when not given
    std::string shadow;  // appearance shadow, empty when not given
    float diffuse = 1, ambient = 1, specular = 1;
    std::string sounds[kPlaneSoundCount];  // "Sound\<file>", at most 31 characters
};

// kVeFail when a required section (physics, collision, armaments) is
// missing; `missing` then names it. Absent or junk numbers keep their
// defaults; a fire rate or burst length of -1 or below counts as absent,
// and so does a fire rate of 0, which would make the interval infinite.
VeResult ReadPlaneSettings(IVeProperty* sheet, PlaneSettings* out, const char** missing);

}  // namespace game
