#pragma once
// The render targets shared by the camera rasters of one size, and the
// screen multisampling applied to them. See raster_objects.cpp and
// anti_aliasing.cpp.

#include <vector>

namespace render {

struct RenderTarget;

std::vector<RenderTarget*> SharedCameraTargets();
// Gives one shared target the samples now wanted (logged when the count in
// use changes).
void ApplyScreenSamples(RenderTarget* target);

}  // namespace render
