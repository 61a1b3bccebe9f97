// Bullet tracers: one camera-facing quad per bullet in flight, from its
// position (blended between the last two steps unless it jumped) along its
// flight, all sent in one indexed draw with ordnance 0's sprite.

#include <algorithm>
#include <iterator>

#include "game/game_object/itw_game.h"
#include "game/weapons/weapons_state.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/render_state.h"
#include "gfx/core/texture.h"

namespace game {
namespace {

// Tracer length is the larger of 20 and 150 step lengths; at 1/60 s steps that is 2.5, so 20.
constexpr float kTracerMinLength = 20.0f;
constexpr float kTracerLengthPerStep = 150.0f;
constexpr std::uint32_t kTracerColour = 0xC4FFFFFFu;
// These states are saved before drawing and restored afterwards.
constexpr int kTracerStates[] = {gfx::kStateZWriteEnable, gfx::kStateVertexAlphaEnable, gfx::kStateSourceBlend,
                                 gfx::kStateDestinationBlend};

gfx::V3d TracerUnit(gfx::V3d v) {
    gfx::V3d out;
    gfx::NormalizeVector(&out, &v);
    return out;
}

}  // namespace

// Weight 0 gives the previous position and 1 the current one. E.g. previous (0,0,0), now (100,0,0)
// and weight 0.25 give (25,0,0).
gfx::V3d TracerPosition(const PreviousPosition& previous, gfx::V3d now, float weight) {
    if (!previous.valid) return now;
    const gfx::V3d moved = gfx::Sub(now, previous.position);
    // Squared lengths are compared, so no square root is needed; a move over 200 units draws at
    // the current position.
    if (gfx::Dot(moved, moved) > kNoInterpolationDistance * kNoInterpolationDistance) return now;
    return gfx::Add(previous.position, gfx::Scale(moved, weight));
}

int DrawTracers(WeaponsState& state, gfx::Camera* camera, float weight) {
    if (!camera) camera = gfx::GetCurrentCamera();
    // Without a camera frame or any ordnance kinds nothing is drawn.
    if (!camera || !camera->object.frame || state.kindCount == 0) return 0;
    const gfx::V3d eye = gfx::GetFrameWorldMatrix(camera->object.frame)->pos;
    // The bullet kind's size is the half-width, so quads are twice that wide.
    const float halfWidth = state.kinds[kOrdnanceBullet].size;
    const float length = std::max(kTracerMinLength, StepLength(state.game) * kTracerLengthPerStep);
    weight = std::clamp(weight, 0.0f, 1.0f);

    int count = 0;
    for (std::size_t i = 0; i < state.slots.size(); ++i) {
        Projectile& bullet = state.slots[i];
        // Covers bullets and flak.
        if (!bullet.IsBullet()) continue;
        const gfx::Matrix* m = ProjectileMatrix(bullet);
        const gfx::V3d start = TracerPosition(state.previous[i], m->pos, weight);
        const gfx::V3d end = gfx::Add(start, gfx::Scale(m->at, length));
        // The side vector is perpendicular to both the flight and the line to the eye, so the quad
        // faces the camera.
        const gfx::V3d side = gfx::Scale(TracerUnit(gfx::Cross(m->at, gfx::Sub(eye, start))), halfWidth);
        // Quads are packed by count rather than slot, so the first count quads of the index buffer
        // built at construction cover them.
        gfx::Im3DVertex* v = &state.tracerVertices[std::size_t(count) * 4];
        const gfx::V3d normal = {0, 0, 0};
        v[0] = {gfx::Sub(start, side), normal, kTracerColour, 0, 0};
        v[1] = {gfx::Add(start, side), normal, kTracerColour, 0, 1};
        v[2] = {gfx::Add(end, side), normal, kTracerColour, 1, 1};
        v[3] = {gfx::Sub(end, side), normal, kTracerColour, 1, 0};
        ++count;
    }
    // Nothing to draw leaves the render state untouched.
    if (count == 0) return 0;

    uintptr_t saved[std::size(kTracerStates)] = {};
    for (std::size_t i = 0; i < std::size(kTracerStates); ++i) gfx::GetRenderState(kTracerStates[i], &saved[i]);
    gfx::SetRenderState(gfx::kStateZWriteEnable, 0);
    gfx::SetRenderState(gfx::kStateVertexAlphaEnable, 1);
    gfx::SetRenderState(gfx::kStateSourceBlend, int(gfx::kBlendSourceAlpha));
    gfx::SetRenderState(gfx::kStateDestinationBlend, int(gfx::kBlendInverseSourceAlpha));
    gfx::Texture* sprite = state.kinds[kOrdnanceBullet].sprite;
    // A kind with no sprite draws untextured.
    gfx::SetRenderState(gfx::kStateTextureRaster, static_cast<const void*>(sprite ? gfx::GetTextureRaster(sprite) : nullptr));
    // Each quad uses six indices; the draw and Im3DEnd run only if the transform succeeds.
    if (gfx::Im3DTransform(state.tracerVertices.data(), count * 4, nullptr)) {
        gfx::Im3DRenderIndexedPrimitive(3, state.tracerIndices.data(), count * 6);
        gfx::Im3DEnd();
    }
    // The texture is cleared, then the four saved states are restored.
    gfx::SetRenderState(gfx::kStateTextureRaster, static_cast<const void*>(nullptr));
    for (std::size_t i = 0; i < std::size(kTracerStates); ++i)
        gfx::SetRenderState(kTracerStates[i], std::uint32_t(saved[i]));
    return count;
}

}  // namespace game
