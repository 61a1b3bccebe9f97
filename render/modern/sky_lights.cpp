/*
 * Places the sun and moon from the environment's day, hour, latitude and north turn, and picks the
 * frame's light. The moon's hour lags the sun's by moonPhase × 12 hours and uses the opposite
 * declination. Without a set time the fixed directions and the game's light colour stay.
 */
#include "render/modern/sky_lights.h"

#include <algorithm>
#include <cmath>

namespace render::modern {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;
constexpr double kAxialTilt = 0.4091052;  // 23.44 degrees
// Below this the sun has set and the moon lights; shadows need the light a
// little higher than that, or they stretch across the whole map.
constexpr float kSunsetHeight = -0.02f;
constexpr float kShadowHeight = 0.02f;

}  // namespace

// The declination is lowest on day 355 and highest around day 172, where (172 + 10) × 2π / 365 ≈ π
// gives about +0.409.
double SolarDeclination(double day) { return -kAxialTilt * std::cos((day + 10.0) * 2.0 * kPi / 365.0); }

Direction CelestialDirection(double hours, double declination, double latitude, double north) {
    const double phi = latitude * kRadians;
    // The sun moves 15 degrees per hour from noon; the clamp keeps rounding from pushing asin
    // outside −1..1.
    const double hourAngle = (hours - 12.0) * 15.0 * kRadians;
    const double altitude =
        std::asin(std::clamp(std::cos(declination) * std::cos(phi) * std::cos(hourAngle) +
                                 std::sin(declination) * std::sin(phi),
                             -1.0, 1.0));
    // Adding π and the map's north turn sets where azimuth 0 points; y is up.
    const double azimuth = std::atan2(std::sin(hourAngle),
                                      std::cos(hourAngle) * std::sin(phi) - std::tan(declination) * std::cos(phi)) +
                           kPi + north * kRadians;
    return {float(std::sin(azimuth) * std::cos(altitude)), float(std::sin(altitude)),
            float(std::cos(azimuth) * std::cos(altitude))};
}

SkyLights ComputeSkyLights(const Environment& environment) {
    SkyLights lights;
    if (environment.timeSet) {
        const double declination = SolarDeclination(environment.day);
        lights.sun = CelestialDirection(environment.time, declination, environment.latitude, environment.north);
        lights.moon = CelestialDirection(environment.time - environment.moonPhase * 12.0, -declination,
                                         environment.latitude, environment.north);
        lights.gameLight = false;
    }
    // Written as a negation so a NaN sun height also hands the light to the moon.
    lights.moonLights = !(lights.sun.y > kSunsetHeight);
    lights.light = lights.moonLights ? lights.moon : lights.sun;
    lights.shadows = lights.light.y > kShadowHeight;
    return lights;
}

}  // namespace render::modern
