// The frame block's members that the modern look owns. The graph has
// filled the camera, jitter, viewport and pass flags; this adds the light,
// sky colours, fog, wind, clouds, grading hues, lightning and shadows.
// Where each value sits is told to pack authors in AUTHORING.txt.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/gl/frame_block.h"
#include "render/modern/modern_look.h"
#include "render/modern/modern_state.h"
#include "render/settings/graphics_settings.h"

namespace render::modern {

namespace {

// This is set by SetLocalLightSource; while it is null, no local lights are added to the block.
LocalLightSource g_localLights = nullptr;

// The w component carries a scalar that is unrelated to the direction, chosen separately for each
// vector.
void Put(float out[4], Direction d, float w) {
    out[0] = d.x;
    out[1] = d.y;
    out[2] = d.z;
    out[3] = w;
}

// Element 3 is not written, so each caller sets it or keeps what the block held.
void PutColour(float out[4], const float colour[3]) {
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
}

void FillShadows(FrameBlock& block, const ShadowState& shadows) {
    // When shadows are off, only the parameters and flags are written, and the matrices keep their
    // earlier contents.
    const bool on = shadows.count > 0 && shadows.drawnThisFrame;
    block.shadowParams[0] = shadows.fadeStart;
    block.shadowParams[1] = shadows.fadeEnd;
    // This is the inverse map size; for example, 2048 gives about 0.000488.
    block.shadowParams[2] = shadows.mapSize > 0 ? 1.0f / float(shadows.mapSize) : 0.0f;
    block.shadowParams[3] = on ? 1.0f : 0.0f;
    block.misc[2] = on ? 1.0f : 0.0f;
    if (!on) return;
    for (int i = 0; i < kMaxCascades; ++i) {
        // Cascades beyond the count copy the last one and never begin.
        const int from = std::min(i, shadows.count - 1);
        std::memcpy(block.shadowMatrix[i], shadows.cascades[from].biasedViewProjection, sizeof block.shadowMatrix[i]);
        block.cascadeEnd[i] = i < shadows.count ? shadows.splits[i] : 1e9f;
        block.cascadeTexel[i] = shadows.cascades[from].texelWorld;
    }
    // The far entry packs the centre's x and z, the radius, and 1 as its flag. It is written only
    // while the far map is valid.
    if (shadows.farValid) {
        std::memcpy(block.farShadowMatrix, shadows.farMatrix, sizeof block.farShadowMatrix);
        block.farShadow[0] = shadows.farCentre[0];
        block.farShadow[1] = shadows.farCentre[2];
        block.farShadow[2] = shadows.farRadius;
        block.farShadow[3] = 1;
    }
}

}  // namespace

void SetLocalLightSource(LocalLightSource source) { g_localLights = source; }

void CompleteFrameBlock(FrameBlock& block, bool scenePass) {
    ModernState& state = Modern();
    const Environment& environment = state.environment;
    const GraphicsSettings& settings = CurrentGraphicsSettings();
    // The camera position flows from the block back into the shared state.
    for (int i = 0; i < 3; ++i) state.camera[i] = block.cameraPos[i];
    block.cameraForward[3] = float(state.seconds);

    // The light's w is 1 when the moon lights the scene.
    Put(block.lightDir, state.lights.light, state.lights.moonLights ? 1.0f : 0.0f);
    Put(block.sunDir, state.lights.sun, float(settings.Value(GraphicsKey::Exposure)));
    Put(block.moonDir, state.lights.moon, float(environment.moonPhase));
    PutColour(block.lightColor, state.colours[0]);
    block.lightColor[3] = float(settings.Value(GraphicsKey::LightScale));
    PutColour(block.skyAmbient, state.colours[1]);
    PutColour(block.groundAmbient, state.colours[2]);
    block.groundAmbient[3] = float(settings.debugView);
    PutColour(block.sunColor, state.colours[3]);
    PutColour(block.moonColor, state.colours[4]);
    // The sixth colour goes to clip[1..3], leaving clip[0] as the graph set it.
    PutColour(block.clip + 1, state.colours[5]);
    // Raising to 2.2 turns the 0..1 colour roughly linear, so 0.5 becomes about 0.218. Clamping at
    // zero keeps pow from producing NaN on a negative base.
    for (int i = 0; i < 3; ++i) block.fogColor[i] = std::pow(std::max(environment.fogColour[i], 0.0f), 2.2f);
    block.fogColor[3] = float(environment.fogBlend);

    // The wind is reduced to a unit direction, so (3, 4) becomes (0.6, 0.8). No wind points along
    // +x.
    const double windLength = std::hypot(environment.wind[0], environment.wind[1]);
    block.wind[0] = windLength > 0 ? float(environment.wind[0] / windLength) : 1.0f;
    block.wind[1] = windLength > 0 ? float(environment.wind[1] / windLength) : 0.0f;
    // A wind strength of 0.5 gives 3.
    block.wind[2] = float(1.0 + 4.0 * environment.windStrength);
    block.wind[3] = float(environment.windStrength);

    const bool cloudLayer = CloudLayerOn(environment, settings.On(GraphicsKey::Clouds));
    block.cloudLayer[0] = float(environment.clouds);
    block.cloudLayer[1] = float(environment.cloudBase);
    block.cloudLayer[2] = float(environment.cloudTop);
    // The raw cloud values are always written, and this flag alone says whether the layer is
    // drawn.
    block.cloudLayer[3] = cloudLayer ? 1.0f : 0.0f;
    block.cloudShape[0] = float(environment.cloudDensity);
    block.cloudShape[1] = float(environment.cloudScale);
    block.cloudShape[2] = float(environment.haze);
    block.cloudShape[3] = float(settings.Value(GraphicsKey::AmbientScale));

    // Hues in degrees become turns, so 120 gives about 0.333.
    block.albedoGrade[0] = float(settings.Value(GraphicsKey::GreenHue) / 360.0);
    block.albedoGrade[1] = float(settings.Value(GraphicsKey::GreenSaturation));
    block.albedoGrade[2] = float(settings.Value(GraphicsKey::FoliageHue) / 360.0);
    block.albedoGrade[3] = float(settings.Value(GraphicsKey::FoliageSaturation));
    block.mapBounds[0] = environment.mapMinX;
    block.mapBounds[1] = environment.mapMinZ;
    block.mapBounds[2] = environment.mapMaxX;
    block.mapBounds[3] = environment.mapMaxZ;

    block.lightning[0] = state.flash.position[0];
    block.lightning[1] = state.flash.position[1];
    block.lightning[2] = state.flash.position[2];
    block.lightning[3] = state.flash.intensity;
    // Element 0 is cleared on every frame before the local light source, which receives the block,
    // runs.
    block.localInfo[0] = 0;
    block.localInfo[1] = state.flash.intensity;
    block.localInfo[2] = settings.On(GraphicsKey::Water) ? 1.0f : 0.0f;
    block.localInfo[3] = settings.On(GraphicsKey::Foliage) ? 1.0f : 0.0f;
    if (g_localLights) g_localLights({block.cameraPos[0], block.cameraPos[1], block.cameraPos[2]}, block);
    // Shadow data is written only for the scene pass.
    if (scenePass) FillShadows(block, state.shadows);
}

}  // namespace render::modern
