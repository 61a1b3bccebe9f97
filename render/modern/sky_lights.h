#pragma once
// Where the sun and the moon stand for a time of day, and which of them
// lights the frame. Pure arithmetic on the environment; the modern look
// calls it every frame.

#include "render/modern/environment.h"

namespace render::modern {

struct Direction {
    float x = 0, y = 0, z = 0;
};

// Without a time of day the light comes from here (up and to one side).
constexpr Direction kFixedSun = {-0.57735f, 0.57735f, -0.57735f};

// The sun's declination (radians) on a day of the year.
double SolarDeclination(double day);

// The unit vector towards a body at `hours` with `declination` (radians),
// seen from `latitude` with the map's north turned by `north` (degrees).
Direction CelestialDirection(double hours, double declination, double latitude, double north);

struct SkyLights {
    Direction sun = kFixedSun;
    Direction moon = {-kFixedSun.x, -kFixedSun.y, -kFixedSun.z};
    Direction light = kFixedSun;  // the sun while it is up, else the moon
    bool moonLights = false;
    bool shadows = true;  // the light stands high enough to cast them
    bool gameLight = true;  // no time of day: the game's own light colour
};

SkyLights ComputeSkyLights(const Environment& environment);

}  // namespace render::modern
