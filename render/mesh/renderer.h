#pragma once
// Mesh drawing in the original look: the rendering layer's atomics drawn
// through GPU meshes with their materials and lights, recorded and replayed
// (instanced) for a render graph, the GPU objects behind rasters, the
// anti-aliasing and presenting. See render.cpp for the overview.

#include <cstdint>
#include <functional>
#include <vector>

#include "render/mesh/types.h"

struct SDL_Window;

namespace gfx {
struct Atomic;
struct Camera;
struct Raster;
}  // namespace gfx

namespace render {

struct RenderTarget;

// Installs the raster-creation hooks and the default atomic renderer, and
// attaches GPU meshes to geometry; idempotent. Call before any geometry
// exists.
void InstallMeshRenderer();

// The default atomic render callback.
gfx::Atomic* RenderAtomic(gfx::Atomic* atomic);

// Draws one part of a GPU mesh, or records it while mesh recording is on.
// `lights` null: unlit. `key` names the object for its last frame's matrix
// (0: none).
void DrawMesh(const GpuMesh* mesh, int part, const float world[16], const DrawParams& params, const LightSet* lights,
              uint64_t key);

// Recording for a render graph: draws in between are kept, not drawn.
void BeginMeshRecording();
std::vector<MeshCommand> EndMeshRecording();
bool MeshRecording();
// Objects whose world matrix differs from their last frame's, in the
// current (or last) recording.
int ChangedObjectCount();
// Pass kind 0 scene, 1 depth, 2 shadow. Equal consecutive draws become one
// instanced draw unless CORVUS_NOINSTANCE is set (read on the first replay,
// again after RereadSwitches).
void ReplayMeshCommands(const std::vector<MeshCommand>& commands, int passKind);
// A run of a recording (immediate draws recorded in between replay at their
// place among the mesh commands).
void ReplayMeshCommands(const MeshCommand* commands, size_t count, int passKind);
// The mesh draws kept so far in the current recording.
size_t RecordedMeshCommandCount();

// 0 off, 1 FXAA, 2, 4 or 8 samples: CORVUS_AA, else [port] antialias of
// corvus_re.ini; read once.
int AntiAliasing();
// The rule applied to a setting's text (any case).
int ParseAntiAliasing(const char* text);
// Smooths a target's picture in place through "fxaa".
void ApplyFxaa(RenderTarget* target);
// Gives every shared camera target the multisampling now wanted.
void UpdateScreenMultisampling();

// Draws the raster's render target over the whole window with "copy",
// calls afterPresent with the drawable size (the window's framebuffer still
// bound), swaps and updates the screen multisampling.
void PresentRaster(SDL_Window* window, gfx::Raster* raster,
                   const std::function<void(int drawableWidth, int drawableHeight)>& afterPresent);

// Around a camera's 3D scene: the modern pipeline when it draws, else the
// camera's raster; FXAA and the pack's post chain at the end.
void BeginScene3D(gfx::Camera* camera, const float clearColour[4]);
void EndScene3D(gfx::Camera* camera);

}  // namespace render
