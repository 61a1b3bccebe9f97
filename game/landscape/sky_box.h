#pragma once
// The landscape's five-sided sky box. See sky_box.cpp.

#include "game/landscape/map_settings.h"

namespace gfx {
struct Camera;
struct Texture;
}  // namespace gfx

namespace game {

constexpr float kSkyBoxHalfSize = 100.0f;

// Draws the faces that have textures as a cube around the camera,
// raised by `heightAdjust`, untinted and without fog or depth writes.
void DrawSkyBox(gfx::Camera* camera, gfx::Texture* const faces[kSkyFaceCount], float heightAdjust);

}  // namespace game
