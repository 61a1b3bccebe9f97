// The rendering layer (namespace gfx, log lines "RW:"): a RenderWare-3-style
// object model that the game is written against, drawn by the renderer's
// OpenGL base (render/, below this library).
//
//   - extension: every object kind has a registry of extensions through
//     which other parts attach their data (the raster's own RasterData is
//     one);
//   - matrix, frame: matrices in RenderWare's row layout and the frame
//     hierarchy with world matrices computed on demand;
//   - camera: view window, clip planes, frustum; a camera update hands the
//     view and projection to the renderer and targets the camera's raster;
//   - raster (raster_pixels, raster_gpu): pictures in RenderWare formats
//     with a lockable copy, and the renderer's texture or render target
//     behind each;
//   - texture, tex_dictionary, material, light: named, reference-counted
//     textures in dictionaries, materials and lights;
//   - render_state, immediate: render states in RenderWare 3.0 numbering,
//     and immediate 2D and 3D drawing from the game's vertex layouts;
//   - random: the layer's random generator.
//
// Users create and destroy frames, cameras and rasters explicitly; textures
// and materials are reference counted. The current camera, texture
// dictionary, world and raster context are process-wide. Everything runs on
// the main thread, with the OpenGL context. Binary streams with geometry,
// atomics and clumps (stream.cpp, clump.cpp), BSP worlds with their queries
// and frame interpolation (world.cpp, intersect.cpp, interpolate.cpp) and
// the display build on these files.

#include "gfx/core/camera.h"
#include "gfx/core/clump.h"
#include "gfx/core/extension.h"
#include "gfx/core/frame.h"
#include "gfx/core/light.h"
#include "gfx/core/material.h"
#include "gfx/core/raster.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"

namespace gfx {

size_t CoreObjectSize(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Frame: return sizeof(Frame);
    case ObjectKind::Camera: return sizeof(Camera);
    case ObjectKind::Light: return sizeof(Light);
    case ObjectKind::Raster: return sizeof(Raster);
    case ObjectKind::Texture: return sizeof(Texture);
    case ObjectKind::TexDictionary: return sizeof(TexDictionary);
    case ObjectKind::Material: return sizeof(Material);
    case ObjectKind::Geometry: return sizeof(Geometry);
    case ObjectKind::Atomic: return sizeof(Atomic);
    case ObjectKind::Clump: return sizeof(Clump);
    case ObjectKind::World: return sizeof(World);
    default: return 0;
    }
}

}  // namespace gfx
