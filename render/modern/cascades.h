#pragma once
// Shadow maps around the camera: the split distances of the cascades, each
// cascade's light matrices (snapped to whole texels so that standing edges
// do not shimmer as the camera moves), which cascades a frame draws, and
// when the one far map is drawn again. Pure arithmetic; shadow_maps.cpp
// does the drawing. Matrices are column-major.

#include "render/modern/sky_lights.h"

namespace render::modern {

constexpr int kMaxCascades = 4;
constexpr float kDefaultShadowDistance = 2500;

// The cascades' reach: `distance` when it is a finite number above the
// near distance, else the default (a negative one would make the split
// power NaN).
float CascadeDistance(double distance, float nearDistance);

// The far split of each of `count` cascades (1..4); the last is `distance`.
void CascadeSplits(float nearDistance, float distance, float lambda, int count, float splits[kMaxCascades]);

struct CascadeInput {
    const float* view = nullptr;        // the camera's
    const float* projection = nullptr;  // the camera's (perspective)
    float sliceNear = 0, sliceFar = 0;
    Direction light;  // towards the light
    int tileSize = 1024;
    float reach = 4000;  // depth kept towards the light for casters outside the slice
};

struct Cascade {
    float lightView[16] = {};
    float lightProjection[16] = {};
    float biasedViewProjection[16] = {};  // world to 0..1 map coordinates and depth
    float radius = 0;
    float texelWorld = 0;  // world size of one texel
};

Cascade ComputeCascade(const CascadeInput& input);
// The light's box of half size `radius` round `centre`, snapped to whole
// texels of a `tileSize` map, reaching `reach` further towards the light.
Cascade LightBox(const float centre[3], float radius, Direction light, int tileSize, float reach);

// Whether a frame draws a cascade: with alternate frames and three or more
// cascades, cascade 2 is drawn on even frames and 3 on odd ones unless a
// full update is due.
bool CascadeDue(int cascade, int count, bool alternate, bool fullUpdate, long long frame);

// When the far map is drawn again.
struct FarMapCheck {
    bool drawnLastFrame = false;  // the far pass ran in the previous frame
    bool forced = false;
    bool environmentChanged = false;
    int framesSinceDraw = 0;
    float cameraMoved = 0;  // distance since the map was drawn
    float radius = 1;       // the map's radius
    float viewDot = 1;      // of the view direction now and then
    bool objectsChanged = false;
    float lightMoved = 0;  // length of the light direction's change
};
constexpr int kFarMapMaxAge = 120;
bool FarMapNeedsRedraw(const FarMapCheck& check);

// The 0..1 bias: clip space to map coordinates.
void BiasMatrix(float out[16]);

}  // namespace render::modern
