#pragma once
// The baseline of the sprite benchmarks: triangles drawn from one prebuilt
// vertex buffer through immediate 3D drawing, each iteration finished on
// the GPU, so the sprite code's ratio shows only its own cost.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "gfx/core/camera.h"
#include "gfx/core/immediate.h"
#include "render/gl/functions.h"

namespace bench {

inline void TimePrebuiltTriangles(benchmark::State& state, gfx::Camera* camera, const gfx::Im3DVertex* vertices,
                                  const std::uint16_t* indices, int count) {
    gfx::BeginCameraUpdate(camera);
    for (auto _ : state) {
        gfx::Im3DTransform(vertices, count, nullptr);
        gfx::Im3DRenderIndexedPrimitive(3, indices, count);
        gfx::Im3DEnd();
        render::gl.Finish();
    }
    gfx::EndCameraUpdate(camera);
}

}  // namespace bench
