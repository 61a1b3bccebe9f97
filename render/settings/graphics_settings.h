#pragma once
// The modern look's graphics settings: one record for the run, read when
// the graphics start and again after every shader-pack reload. Each value
// comes, later ones winning, from the built-in default, the [graphics]
// section of corvus_re.ini, an option of the active pack with the key's
// name, CORVUS_TONEMAP, CORVUS_GFX_OFF and CORVUS_GFX_DEBUG; the whole
// modern look is on when the active pack is built on it, unless CORVUS_GFX
// says otherwise. The render graph sees every value as a variable of the
// same name. See graphics_settings.cpp for the table.

#include <functional>
#include <string_view>

namespace render {

enum class GraphicsKey {
    Taa, Sky, Shadows, ShadowSize, ShadowDistance, Ssao, SsaoRadius, SsaoStrength, Bloom, BloomStrength,
    Tonemap, Exposure, Saturation, Contrast, Warmth, GreenHue, GreenSaturation, FoliageHue, FoliageSaturation,
    SplitTone, Vignette, Water, Foliage, LightScale, AmbientScale, Clouds, CloudSteps, CloudHalfRes, AutoMasks,
    Count
};

enum class ToneMap { None = 0, Aces = 1, Agx = 2 };

struct GraphicsSettings {
    bool modern = false;
    int debugView = 0;  // CORVUS_GFX_DEBUG: ao 1, shadow 2, normal 3, light 4, ssr 5
    double values[int(GraphicsKey::Count)] = {};

    double Value(GraphicsKey key) const { return values[int(key)]; }
    bool On(GraphicsKey key) const { return values[int(key)] != 0; }
};

// The active pack's option of a name (lower case), when it has one.
using PackOptionLookup = std::function<bool(std::string_view name, double& value)>;

// Reads the record again and logs "graphics: modern ...". `packIsModern`:
// a pack is active and its base is the modern look.
const GraphicsSettings& ReadGraphicsSettings(const PackOptionLookup& packOptions, bool packIsModern);
const GraphicsSettings& CurrentGraphicsSettings();

// A setting by its key name (lower case), as the render graph's variables
// see it; "debug" is the debug view. False for other names.
bool GraphicsVariable(std::string_view name, double& value);

// The tone map's name for the log ("none", "aces", "agx").
const char* ToneMapName(int tonemap);

}  // namespace render
