#pragma once
// The [appearance] section of a map's map.ini. See map_settings.cpp.

#include <string>

#include "framework/ive_property.h"
#include "gfx/core/types.h"

namespace game {

enum SkyFace { kSkyFront, kSkyLeft, kSkyBack, kSkyRight, kSkyUp, kSkyFaceCount };

struct MapSettings {
    std::string bsp;  // world file name without folder and extension
    std::string sky[kSkyFaceCount];  // picture names; empty when not given
    float heightAdjust = 0;
    bool hasFogColour = false;
    gfx::RGBA fogColour = {0, 0, 0, 255};
};

// kVeFail when the sheet has no [appearance] section or it names no bsp.
// A fogcolour without four numbers counts as absent; numbers are kept
// within 0 .. 255.
VeResult ReadMapSettings(IVeProperty* sheet, MapSettings* out);

// A property sheet loaded from a game file (Storage, any case, backslashes);
// null when the file cannot be opened. The caller releases it.
IVeProperty* LoadPropertyFile(const char* path);

// A key's text, or empty when absent.
std::string PropertyText(IVeProperty* sheet, const char* key);
// A key as a float, `fallback` when absent or not a number.
float PropertyFloat(IVeProperty* sheet, const char* key, float fallback);

}  // namespace game
