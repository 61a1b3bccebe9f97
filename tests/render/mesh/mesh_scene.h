/*
 * A shared fixture for the mesh GL tests. REQUIRE_MESH_RENDERER fails a test early unless the
 * renderer and the mesh renderer started once for the whole process. Scene owns a camera raster
 * with the camera bound to it, resets the render state, begins a camera update and clears the
 * picture; its destructor undoes these steps in reverse. Placed owns one atomic on its own frame
 * and draws it through the atomic's render callback. Sum and FacingQuad are small picture and
 * geometry helpers.
 */
#pragma once
// A started renderer with the mesh renderer installed, a camera looking
// along +z into a 64 x 48 camera raster, and atomics made in code.

#include <cstdlib>
#include <vector>

#include "gfx/core/camera.h"
#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "render/mesh/renderer.h"
#include "render/gl/render_state.h"
#include "tests/render/mesh/mesh_fixture.h"
#include "tests/render/renderer_fixture.h"
#include "tests/fixtures/environment.h"

namespace meshtest {

// The static is initialised only once. The && short-circuits, so InstallMeshRenderer runs only
// when RendererForTests succeeds, and the comma then yields true. Later calls return the cached
// result without trying again.
inline bool MeshRendererForTests() {
    static bool ready = RendererForTests() && (render::InstallMeshRenderer(), true);
    return ready;
}
// This is an ASSERT, so a failing check returns from the calling test right away.
#define REQUIRE_MESH_RENDERER() ASSERT_TRUE(meshtest::MeshRendererForTests()) << "no OpenGL 3.3 core context or renderer"

constexpr int kWidth = 64, kHeight = 48;

struct Scene {
    // These members are created in declaration order, before the constructor body binds them
    // together.
    gfx::Raster* raster = gfx::CreateRaster(kWidth, kHeight, 0, gfx::kRasterCamera);
    gfx::Camera* camera = gfx::CreateCamera();
    gfx::Frame* frame = gfx::CreateFrame();

    Scene() {
        gfx::SetCameraRaster(camera, raster);
        gfx::SetFrame(&camera->object, frame);
        gfx::SetCameraFarClip(camera, 100);
        // Resetting the render state stops settings such as zTest or zWrite from leaking in from
        // an earlier test.
        render::CurrentRenderState() = render::RenderState();
        // The camera update is begun before Clear and stays open for the test's draws until the
        // destructor ends it.
        gfx::BeginCameraUpdate(camera);
        Clear();
    }
    ~Scene() {
        // The update is ended and the target unbound before the camera and the raster it draws
        // into are destroyed.
        gfx::EndCameraUpdate(camera);
        render::SetRenderTarget(nullptr);
        gfx::DestroyCamera(camera);
        gfx::DestroyFrame(frame);
        gfx::DestroyRaster(raster);
        render::CurrentRenderState() = render::RenderState();
    }
    void Clear() {
        const gfx::RGBA black = {0, 0, 0, 255};
        gfx::ClearCamera(camera, &black, gfx::kClearImage | gfx::kClearZ);
    }
    // The whole picture, RGBA rows top first.
    std::vector<uint8_t> Pixels() const {
        // 64 x 48 x 4 = 12288 bytes. The size_t cast is applied before the multiplication.
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        render::ReadPixels(0, 0, kWidth, kHeight, rgba.data());
        return rgba;
    }
};

// Adds R, G and B and skips alpha, so one pixel contributes at most 765. A fully white 64 x 48
// picture sums to 2,350,080.
inline long Sum(const std::vector<uint8_t>& rgba) {
    long sum = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return sum;
}

// An atomic on its own frame at a position; owns the frame.
struct Placed {
    gfx::Atomic* atomic = gfx::CreateAtomic();
    gfx::Frame* frame = gfx::CreateFrame();

    Placed(gfx::Geometry* geometry, gfx::V3d position) {
        gfx::SetAtomicGeometry(atomic, geometry);
        gfx::SetFrame(&atomic->object, frame);
        MoveTo(position);
    }
    ~Placed() {
        // The atomic is destroyed before the frame it is attached to.
        gfx::DestroyAtomic(atomic);
        gfx::DestroyFrame(frame);
    }
    void MoveTo(gfx::V3d position) {
        // The new position is written into the frame's matrix, and UpdateFrame is needed for the
        // change to reach the atomic's world matrix.
        gfx::GetFrameMatrix(frame)->pos = position;
        gfx::UpdateFrame(frame);
    }
    // Calls the atomic's own render callback. This is the path that a mesh recording captures.
    void Render() { gfx::GetAtomicRenderCallback(atomic)(atomic); }
};

// A 4 x 4 unit quad facing the camera (normal -z), centred on the origin.
inline gfx::Geometry* FacingQuad(uint32_t flags) {
    // Corners at plus or minus 2 in x and y, on z = 0, indexed as two triangles.
    gfx::Geometry* quad = MakeGeometry({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}, {0, 1, 2, 0, 2, 3},
                                       gfx::kGeometryPositions | flags);
    // Normals are filled only when requested. They point along -z, towards a camera that looks
    // along +z.
    if (flags & gfx::kGeometryNormals) quad->morphTargets[0].normals.assign(4, gfx::V3d{0, 0, -1});
    return quad;
}


}  // namespace meshtest
