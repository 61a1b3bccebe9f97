#pragma once
// Lights: their fields and small setters (creation is with the streams).

#include "gfx/core/object.h"
#include "gfx/core/types.h"

namespace gfx {

// Light types (also the light's object subtype).
enum LightType { kLightDirectional = 1, kLightAmbient = 2, kLightPoint = 0x80 };
// Light flags: the light reaches atomics, the world.
constexpr uint8_t kLightLightsAtomics = 1;
constexpr uint8_t kLightLightsWorld = 2;

struct Light {
    ObjectHeader object = {kTypeLight, 0, kLightLightsAtomics | kLightLightsWorld, 0, nullptr};
    float radius = 1.0f;
    RGBAReal colour = {1, 1, 1, 1};
    void* world = nullptr;  // the world it was added to
};

Light* CreateLight(int type);
void DestroyLight(Light* light);
// The alpha becomes 1.
Light* SetLightColor(Light* light, float r, float g, float b);
Light* SetLightRadius(Light* light, float radius);
float GetLightRadius(const Light* light);

}  // namespace gfx
