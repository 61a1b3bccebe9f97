// The modern look's entry points: installation, the mission's environment
// and the per-frame sun, moon, time and lightning. See modern_look.h.

#include "render/modern/modern_look.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/core/world.h"
#include "render/gl/renderer.h"
#include "render/graph/render_graph.h"
#include "render/mesh/scene_hooks.h"
#include "render/modern/dev_switches.h"
#include "render/modern/modern_state.h"
#include "render/modern/sky_tables.h"
#include "render/settings/graphics_settings.h"
#include "startup/log.h"

namespace render::modern {

namespace {

constexpr int kShoreSize = 2048;
constexpr float kShoreDistance = 256;

// The start is taken at the first call, so the clock reads 0 then and counts up from there.
double SteadySeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Clock g_clock = &SteadySeconds;

// A material is water only when the scene hooks map it to a pack material of category 1; missing
// hooks or no pack material mean land.
bool IsWater(const gfx::Material* material) {
    const SceneHooks& hooks = GetSceneHooks();
    const PackMaterial* pack = hooks.packMaterial ? hooks.packMaterial(material) : nullptr;
    return pack && pack->category == 1;
}

// With no world, or when the mask can't be built, the graph gets an empty texture, so an earlier
// mission's shore never stays.
void MakeShoreTexture(gfx::World* world) {
    std::vector<uint8_t> mask;
    if (world && gfx::BuildShoreMask(world, &IsWater, kShoreSize, kShoreDistance, mask))
        graph::SetShoreTexture(mask.data(), kShoreSize, kShoreSize);
    else
        graph::SetShoreTexture(nullptr, 0, 0);
}

}  // namespace

ModernState& Modern() {
    static ModernState state;
    return state;
}

// Only the first call does anything. The default colours are set before the hooks, so a frame
// drawn before any sky table sees sensible colours.
void InstallModernLook() {
    ModernState& state = Modern();
    if (state.installed) return;
    state.installed = true;
    std::memcpy(state.colours, kDefaultSkyColours, sizeof state.colours);
    graph::ModernHooks hooks;
    hooks.completeFrameBlock = &CompleteFrameBlock;
    hooks.variable = &ModernVariable;
    hooks.drawShadowView = &DrawShadowView;
    hooks.skyTable = &ModernSkyTable;
    hooks.skyDrawn = &SkyDrawnThisFrame;
    graph::SetModernHooks(hooks);
    InstallMaskFallback();
}

// Flags the shadow state so the next scene pass redraws every cascade and the far map for the new
// environment. It then runs UpdateFrame so lights and flash match the mission before the first
// frame.
void BeginMission(int missionNumber, const std::string& mapName, gfx::World* world) {
    ModernState& state = Modern();
    state.environment =
        ComposeEnvironment(missionNumber, mapName, ReadEnvironmentTexts(missionNumber, mapName), ExtentOf(world));
    state.missionBegun = true;
    state.shadows.environmentChanged = true;
    state.shadows.forceFull = true;
    MakeShoreTexture(world);
    ApplyDevCamera();
    UpdateFrame();
}

void UpdateFrame() {
    ModernState& state = Modern();
    const double seconds = g_clock();
    // A non-finite clock reading counts as time 0.
    state.seconds = std::isfinite(seconds) ? seconds : 0.0;
    SetTime(float(state.seconds));
    state.lights = ComputeSkyLights(state.environment);
    // The key light is the first sky colour from the last table computation; the tables are
    // updated only at the end of this function, so a change shows in the tint one frame later.
    const float* key = state.colours[0];
    if (state.lights.gameLight) SetTintLight(1, 1, 1);
    else SetTintLight(key[0], key[1], key[2]);

    LightningInput lightning;
    lightning.time = state.seconds;
    lightning.strength = state.environment.lightning;
    lightning.cloudLayer = CloudLayerOn(state.environment, CurrentGraphicsSettings().On(GraphicsKey::Clouds));
    lightning.cloudBase = state.environment.cloudBase;
    lightning.cloudTop = state.environment.cloudTop;
    std::memcpy(lightning.camera, state.camera, sizeof lightning.camera);
    state.flash = LightningFlash(lightning);
    UpdateSkyTables();
}

void SetClock(Clock clock) { g_clock = clock ? clock : &SteadySeconds; }

const Environment& CurrentEnvironment() { return Modern().environment; }
const SkyLights& CurrentSkyLights() { return Modern().lights; }
double CurrentSeconds() { return Modern().seconds; }

// Expects the name already in lower case; any other name returns false and leaves value untouched.
// "clouds" stays 0 until a mission has begun.
bool ModernVariable(std::string_view lowerName, double& value) {
    const ModernState& state = Modern();
    const GraphicsSettings& settings = CurrentGraphicsSettings();
    if (lowerName == "shadows") {
        value = settings.On(GraphicsKey::Shadows) && state.lights.shadows ? 1.0 : 0.0;
        return true;
    }
    if (lowerName == "clouds") {
        value = state.missionBegun && CloudLayerOn(state.environment, settings.On(GraphicsKey::Clouds)) ? 1.0 : 0.0;
        return true;
    }
    return false;
}

}  // namespace render::modern
