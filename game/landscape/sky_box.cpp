#include "game/landscape/sky_box.h"

#include <cstdint>
#include <iterator>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/immediate.h"
#include "gfx/core/matrix.h"
#include "gfx/core/render_state.h"
#include "gfx/core/texture.h"

namespace game {
namespace {

// Each face as its corner at texture (0, 0) and the directions in which
// u and v grow, on the unit cube. Side faces run their u as the demo and
// the original pictures do: along the horizon, seen from inside.
struct FaceLayout {
    gfx::V3d origin, u, v;
};
constexpr FaceLayout kFaces[kSkyFaceCount] = {
    {{-1, 1, 1}, {2, 0, 0}, {0, -2, 0}},    // front, +z
    {{-1, 1, -1}, {0, 0, 2}, {0, -2, 0}},   // left, -x
    {{1, 1, -1}, {-2, 0, 0}, {0, -2, 0}},   // back, -z
    {{1, 1, 1}, {0, 0, -2}, {0, -2, 0}},    // right, +x
    {{-1, 1, -1}, {2, 0, 0}, {0, 0, 2}},    // up, +y
};

constexpr int kSkyStates[] = {gfx::kStateZWriteEnable, gfx::kStateZTestEnable, gfx::kStateFogEnable,
                                gfx::kStateTextureAddress, gfx::kStateVertexAlphaEnable};

}  // namespace

void DrawSkyBox(gfx::Camera* camera, gfx::Texture* const faces[kSkyFaceCount], float heightAdjust) {
    if (!camera || !camera->object.frame) return;
    const gfx::V3d eye = gfx::GetFrameWorldMatrix(camera->object.frame)->pos;
    const gfx::V3d centre = {eye.x, eye.y + heightAdjust, eye.z};
    uintptr_t saved[std::size(kSkyStates)] = {};
    for (std::size_t i = 0; i < std::size(kSkyStates); ++i) gfx::GetRenderState(kSkyStates[i], &saved[i]);
    gfx::SetRenderState(gfx::kStateZWriteEnable, 0);
    gfx::SetRenderState(gfx::kStateZTestEnable, 0);
    gfx::SetRenderState(gfx::kStateFogEnable, 0);
    gfx::SetRenderState(gfx::kStateVertexAlphaEnable, 0);
    gfx::SetRenderState(gfx::kStateTextureAddress, int(gfx::kAddressClamp));
    static const std::uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int face = 0; face < kSkyFaceCount; ++face) {
        if (!faces[face]) continue;
        const FaceLayout& f = kFaces[face];
        auto corner = [&](float s, float t) {
            const gfx::V3d unit = gfx::Add(f.origin, gfx::Add(gfx::Scale(f.u, s), gfx::Scale(f.v, t)));
            return gfx::Im3DVertex{gfx::Add(centre, gfx::Scale(unit, kSkyBoxHalfSize)), {0, 0, 0}, 0xFFFFFFFFu, s, t};
        };
        const gfx::Im3DVertex quad[4] = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
        gfx::SetRenderState(gfx::kStateTextureRaster, static_cast<const void*>(gfx::GetTextureRaster(faces[face])));
        if (gfx::Im3DTransform(quad, 4, nullptr)) {
            gfx::Im3DRenderIndexedPrimitive(3, kQuad, 6);
            gfx::Im3DEnd();
        }
    }
    gfx::SetRenderState(gfx::kStateTextureRaster, static_cast<const void*>(nullptr));
    for (std::size_t i = 0; i < std::size(kSkyStates); ++i)
        gfx::SetRenderState(kSkyStates[i], std::uint32_t(saved[i]));
}

}  // namespace game
