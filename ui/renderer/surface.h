#pragma once
// Drawing surfaces and the parameter sets that make them. See surface.cpp
// and surface_params.cpp.

#include "ui/renderer/interfaces.h"

namespace ui {

// What a validated parameter set asks for.
struct SurfaceRequest {
    std::uint8_t type = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t format = 0;
    bool depthRaster = false;
    std::uint8_t fallbackOrder = 0;
    bool exactSize = false;
};

// A new surface over a raster made for the request; kVeFail when no raster
// can be made (or the type has none), kVeOutOfMemory without memory.
VeResult MakeSurface(const SurfaceRequest& request, IPortImage** out);

// A new parameter set with the creation values, holding one reference.
VeResult MakeSurfaceParams(IVeRwSurfaceParams** out);

}  // namespace ui
