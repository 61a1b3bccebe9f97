// Drawing particle systems: each live particle within the camera's far clip
// becomes one triangle facing the camera, sent with its system's texture
// and blend pair as one indexed triangle list.
//
// With A and B the camera's right and up vectors times the particle's size,
// the corners P - A + 3B, P - A - B and P + 3A - B carry texture
// coordinates that map the square P +- A +- B onto the picture's unit
// square. The rest of the triangle samples outside the picture; a
// transparent border there keeps it invisible whatever the picture's edge
// pixels hold (clamping to the edge would smear an opaque edge over it).

#include <cstdint>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/matrix.h"
#include "gfx/core/render_state.h"
#include "gfx/core/texture.h"
#include "render/particles/particle_system.h"

namespace render {
namespace {

constexpr int kTriangleList = 3;

std::uint32_t Argb(gfx::RGBA c) {
    return std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b);
}

// The render states particle drawing changes, restored afterwards.
constexpr int kSavedStates[] = {gfx::kStateZWriteEnable, gfx::kStateVertexAlphaEnable, gfx::kStateSourceBlend,
                                gfx::kStateDestinationBlend, gfx::kStateTextureAddress};

}  // namespace

int DrawParticleSystems(std::vector<std::unique_ptr<ParticleSystem>>& systems, gfx::Camera* camera) {
    if (!camera) camera = gfx::GetCurrentCamera();
    if (!camera || !camera->object.frame || systems.empty()) return 0;
    const gfx::Matrix* view = gfx::GetFrameWorldMatrix(camera->object.frame);
    const gfx::V3d eye = view->pos;
    const float farClip = gfx::GetCameraFarClip(camera);
    const float farSquared = farClip * farClip;

    uintptr_t saved[std::size(kSavedStates)] = {};
    for (std::size_t i = 0; i < std::size(kSavedStates); ++i) gfx::GetRenderState(kSavedStates[i], &saved[i]);
    gfx::SetRenderState(gfx::kStateZWriteEnable, 0);
    gfx::SetRenderState(gfx::kStateVertexAlphaEnable, 1);
    gfx::SetRenderState(gfx::kStateTextureAddress, int(gfx::kAddressBorder));

    int drawn = 0;
    for (auto& system : systems) {
        int count = 0;
        gfx::Im3DVertex* out = system->vertices.data();
        for (Particle* particle = system->live; particle; particle = particle->next) {
            const gfx::V3d p = particle->position;
            const gfx::V3d d = gfx::Sub(p, eye);
            if (gfx::Dot(d, d) > farSquared) continue;
            const gfx::V3d a = gfx::Scale(view->right, particle->size);
            const gfx::V3d b = gfx::Scale(view->up, particle->size);
            const std::uint32_t colour = Argb(particle->colour);
            const gfx::V3d normal = gfx::Scale(view->at, -1);
            out[0] = {gfx::Add(gfx::Sub(p, a), gfx::Scale(b, 3)), normal, colour, -1, 1};
            out[1] = {gfx::Sub(gfx::Sub(p, a), b), normal, colour, 1, 1};
            out[2] = {gfx::Sub(gfx::Add(p, gfx::Scale(a, 3)), b), normal, colour, 1, -1};
            out += 3;
            ++count;
        }
        if (count == 0) continue;
        gfx::SetRenderState(gfx::kStateTextureRaster,
                            static_cast<const void*>(system->desc.texture ? gfx::GetTextureRaster(system->desc.texture) : nullptr));
        gfx::SetRenderState(gfx::kStateSourceBlend, system->desc.sourceBlend);
        gfx::SetRenderState(gfx::kStateDestinationBlend, system->desc.destinationBlend);
        if (gfx::Im3DTransform(system->vertices.data(), count * 3, nullptr)) {
            gfx::Im3DRenderIndexedPrimitive(kTriangleList, system->indices.data(), count * 3);
            gfx::Im3DEnd();
        }
        drawn += count;
    }
    gfx::SetRenderState(gfx::kStateTextureRaster, static_cast<const void*>(nullptr));
    for (std::size_t i = 0; i < std::size(kSavedStates); ++i)
        gfx::SetRenderState(kSavedStates[i], std::uint32_t(saved[i]));
    return drawn;
}

}  // namespace render
