#pragma once
// The modern look: the state the render graph's frames draw from beyond the
// graphics settings. Per mission the environment (environment.h) and the
// shore texture; per frame the time, the sun and moon (sky_lights.h), the
// key light, a lightning flash (lightning.h), the frame block's members
// that the graph leaves to it, the shadow cascades and far map
// (cascades.h, shadow_maps.cpp) and the sky tables a pack's sky shaders
// compute (sky_tables.cpp).
//
// Who calls it: the shader packs install it (InstallModernLook) and hand
// over the sky texts; the game's mission load calls BeginMission once the
// landscape's world exists; the game loop calls UpdateFrame once per
// displayed frame before its cameras begin their scenes; the render graph
// calls back through its ModernHooks while it runs the passes. corvus_view
// does the same for its model or map.
//
// What it owns: the sky table textures, framebuffers and programs, and the
// shore texture it hands to the graph (made again at each mission).

#include <string>

#include "gfx/core/types.h"

namespace gfx {
struct World;
}

namespace render {
struct FrameBlock;
}

namespace render::modern {

struct Environment;
struct SkyLights;

// Puts the modern look into the render graph's hooks and the rendering
// layer's camera and mask hooks. Once per run; later calls change nothing.
void InstallModernLook();

// The environment and shore texture of a mission: its number, the map's
// folder name under "maps" and the landscape's world (null: no world, no
// shore, cloud defaults over height 0).
void BeginMission(int missionNumber, const std::string& mapName, gfx::World* world);

// Once per displayed frame, before the scene: the time, the sun and moon,
// the key light (SetTintLight), u_time and the lightning flash.
void UpdateFrame();

// Who fills the frame block's local lights (the game's explosions and
// wrecks): their count into localInfo.x and the lights themselves, the
// nearest to the camera first. Null leaves none.
using LocalLightSource = int (*)(const gfx::V3d& camera, FrameBlock& block);
void SetLocalLightSource(LocalLightSource source);

using Clock = double (*)();
// Seconds since start; null puts the steady clock back. For tests that
// need a flash at a known moment.
void SetClock(Clock clock);

const Environment& CurrentEnvironment();
const SkyLights& CurrentSkyLights();
double CurrentSeconds();

}  // namespace render::modern
