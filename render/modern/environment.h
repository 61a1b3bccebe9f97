#pragma once
// The environment of the current mission: time of day, place on the globe,
// clouds, wind, haze and lightning. Each key comes, later ones winning, from
// the built-in defaults, "environment.ini", the map's "map.ini" and the
// mission's "[environment]", then the switches CORVUS_TIME, CORVUS_CLOUDS
// and CORVUS_LIGHTNING. Every value is outside input: a number that is not
// finite is ignored with one log line, the others are clamped to what the
// sun, the clouds and the lightning can use.

#include <string>
#include <string_view>

namespace gfx {
struct World;
}

namespace render::modern {

struct Environment {
    bool timeSet = false;  // false: the game's own light and the fixed sun
    double time = 14;      // hours, 0..24
    double latitude = 50;  // degrees, -90..90
    double day = 172;      // of the year, 0..365
    double north = 0;      // degrees
    double clouds = 0.5;   // cover, 0..1
    double cloudBase = 420, cloudTop = 970;
    double cloudDensity = 1;
    double cloudScale = 1;  // at least 0.05
    double lightning = 0;   // 0..1
    double wind[2] = {0, 0};
    double windStrength = 0;
    double haze = 0.2;
    double fogBlend = 0;
    double moonPhase = 0.5;
    float fogColour[3] = {0.7f, 0.75f, 0.8f};
    // The map's extent along x and z.
    float mapMinX = 0, mapMaxX = 0, mapMinZ = 0, mapMaxZ = 0;
};

// What the world tells the environment: its lowest point (the cloud
// defaults hang above it) and its extent.
struct WorldExtent {
    float lowest = 0;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};
WorldExtent ExtentOf(gfx::World* world);

// The files' texts, each empty when the file is missing.
struct EnvironmentTexts {
    std::string environmentIni;
    std::string mapIni;
    std::string missionIni;
};

// The environment from the texts and the switches; logs "graphics: mission
// ...". `mapName` picks the "[map.NAME]" sections (any case).
Environment ComposeEnvironment(int missionNumber, std::string_view mapName, const EnvironmentTexts& texts,
                               const WorldExtent& extent);

// The texts of "environment.ini", "maps\NAME\map.ini" and
// "missions\N\mission.ini" from the game folder.
EnvironmentTexts ReadEnvironmentTexts(int missionNumber, std::string_view mapName);

// Whether the cloud layer exists: the clouds setting, some cover and a base
// below the top.
bool CloudLayerOn(const Environment& environment, bool cloudsSetting);

}  // namespace render::modern
