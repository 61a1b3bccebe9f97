#pragma once
// The modern look's state, shared by its files (not by its users: see
// modern_look.h).

#include "render/gl/api.h"
#include "render/modern/cascades.h"
#include "render/modern/environment.h"
#include "render/modern/lightning.h"
#include "render/modern/sky_lights.h"

namespace render {
struct FrameBlock;
}

namespace render::modern {

// The six colours without sky tables: light, sky ambient, ground ambient,
// sun, moon, cloud light.
constexpr float kDefaultSkyColours[6][3] = {{1, 1, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

struct ShadowState {
    int count = 0;  // cascades drawn this frame's pass set up; 0: no maps
    float splits[kMaxCascades] = {};
    Cascade cascades[kMaxCascades];
    int mapSize = 0;
    float fadeStart = 0, fadeEnd = 0;
    bool drawnThisFrame = false;
    long long frame = 0;
    bool haveLight = false;
    Direction lastLight;
    bool forceFull = true;
    int cascadesDrawn = 0;  // in the last frame, for tests and the profile

    // The far map.
    bool farDrawnLastFrame = false, farRanThisFrame = false;
    bool farValid = false;
    float farCentre[3] = {};
    float farRadius = 0;
    float farMatrix[16] = {};
    int farAge = 0;
    float farCamera[3] = {}, farForward[3] = {0, 0, -1};
    Direction farLight;
    bool environmentChanged = true;
    long long farRedraws = 0;
};

struct ModernState {
    bool installed = false;
    Environment environment;
    bool missionBegun = false;
    SkyLights lights;
    double seconds = 0;
    Flash flash;
    float colours[6][3] = {};
    ShadowState shadows;
    float camera[3] = {};
};

ModernState& Modern();

// The frame block's members the graph leaves to the modern look.
void CompleteFrameBlock(FrameBlock& block, bool scenePass);
// The variables it owns for the frame ("shadows", "clouds").
bool ModernVariable(std::string_view lowerName, double& value);
// The shadow views of the graph's scene passes (shadow_maps.cpp).
void DrawShadowView(bool far, int width, int height, const float view[16], const float projection[16],
                    float nearDistance);

}  // namespace render::modern
