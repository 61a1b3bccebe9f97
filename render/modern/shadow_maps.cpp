// Drawing the shadow maps: the cascades into their tiles of one depth map
// and the far map, when a scene pass of the render graph views "cascades"
// or "far". The pass has bound its depth output; each drawn map replays the
// frame's shadow draw list from the light, then the camera is the game's
// again.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/gl/functions.h"
#include "render/gl/renderer.h"
#include "render/gl/state.h"
#include "render/graph/matrix4.h"
#include "render/graph/render_graph.h"
#include "render/mesh/renderer.h"
#include "render/modern/modern_state.h"
#include "render/settings/graphics_settings.h"

namespace render::modern {

namespace {

// A light direction change above this, as a Euclidean distance between unit vectors, redraws every
// cascade at once instead of only the due ones.
constexpr float kLightMoveForFullUpdate = 1e-4f;
constexpr float kFarLightMove = 0.002f;

float Distance(const float a[3], const float b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Both directions are unit vectors, so for small moves this is about the angle in radians.
float LightChange(Direction a, Direction b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// One map from the light into a square of the bound depth output.
void DrawFromLight(const Cascade& cascade, int x, int y, int size, const graph::ShadowValues& values) {
    SetViewportCached(x, y, size, size);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x, y, size, size);
    gl.ClearDepth(1);
    SetDepthWriteCached(true);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    SetCamera(cascade.lightView, cascade.lightProjection);
    SetDepthCached(true, GL_LEQUAL, true);
    SetBlendCached(false, GL_ONE, GL_ZERO);
    SetCullCached(false);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(values.offsetFactor, values.offsetUnits);
    graph::ReplayShadowDraws();
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.Disable(GL_SCISSOR_TEST);
}

// Cascades share one depth map. With two or more, each takes a half-size tile in a 2 × 2 grid: at
// size 2048 and three cascades the tiles are 1024, and cascade 2 sits at (0, 1024). With one
// cascade the whole map is used.
void DrawCascades(ShadowState& shadows, int size, const float view[16], const float projection[16],
                  float nearDistance, const graph::ShadowValues& values, Direction light) {
    const int count = std::clamp(values.cascades, 1, kMaxCascades);
    const float distance = CascadeDistance(values.distance, nearDistance);
    // Any forced redraw, first light, change of cascade count or map size, or light move draws all
    // cascades; otherwise CascadeDue may skip some, using the running frame counter.
    const bool fullUpdate = shadows.forceFull || !shadows.haveLight || shadows.count != count ||
                            shadows.mapSize != size || LightChange(light, shadows.lastLight) > kLightMoveForFullUpdate;
    CascadeSplits(nearDistance, distance, values.split, count, shadows.splits);
    const int tile = count >= 2 ? size / 2 : size;
    shadows.cascadesDrawn = 0;
    for (int i = 0; i < count; ++i) {
        if (!CascadeDue(i, count, values.alternate, fullUpdate, shadows.frame)) continue;
        CascadeInput input;
        input.view = view;
        input.projection = projection;
        // The first slice starts no closer than 0.1, even when the camera's near distance is
        // smaller.
        input.sliceNear = i == 0 ? std::max(nearDistance, 0.1f) : shadows.splits[i - 1];
        input.sliceFar = shadows.splits[i];
        input.light = light;
        input.tileSize = tile;
        input.reach = values.reach;
        shadows.cascades[i] = ComputeCascade(input);
        const int x = count >= 2 ? (i % 2) * tile : 0, y = count >= 2 ? (i / 2) * tile : 0;
        DrawFromLight(shadows.cascades[i], x, y, tile, values);
        ++shadows.cascadesDrawn;
    }
    shadows.count = count;
    shadows.mapSize = size;
    // Shadows fade out over the last fifth of the distance: at 200 they fade from 160 to 200.
    shadows.fadeStart = 0.8f * distance;
    shadows.fadeEnd = distance;
    shadows.lastLight = light;
    shadows.haveLight = true;
    shadows.forceFull = false;
    shadows.drawnThisFrame = true;
    ++shadows.frame;
}

// Redraws one map around the camera only when FarMapNeedsRedraw says so, or the far radius setting
// changed. farAge counts the frames since the last draw, and the camera, view direction and light
// of that draw are kept for the next check.
void DrawFarMap(ShadowState& shadows, int size, const float view[16], const graph::ShadowValues& values,
                Direction light, const float camera[3]) {
    float inverseView[16];
    graph::InvertMatrix(view, inverseView);
    // The camera looks down its −z axis, so its forward direction is the negated third column of
    // the inverse view.
    const float forward[3] = {-inverseView[8], -inverseView[9], -inverseView[10]};
    FarMapCheck check;
    check.drawnLastFrame = shadows.farDrawnLastFrame && shadows.farValid;
    check.forced = shadows.forceFull;
    check.environmentChanged = shadows.environmentChanged;
    check.framesSinceDraw = shadows.farAge;
    check.cameraMoved = Distance(camera, shadows.farCamera);
    // Before the first draw the radius is 0, so the check gets 1 in its place.
    check.radius = shadows.farRadius > 0 ? shadows.farRadius : 1;
    check.viewDot = forward[0] * shadows.farForward[0] + forward[1] * shadows.farForward[1] +
                    forward[2] * shadows.farForward[2];
    check.objectsChanged = ChangedObjectCount() > 0;
    check.lightMoved = LightChange(light, shadows.farLight);
    shadows.farRanThisFrame = true;
    ++shadows.farAge;
    if (!FarMapNeedsRedraw(check) && float(values.far) == shadows.farRadius) return;
    const Cascade far = LightBox(camera, float(values.far), light, size, values.reach);
    DrawFromLight(far, 0, 0, size, values);
    std::memcpy(shadows.farMatrix, far.biasedViewProjection, sizeof shadows.farMatrix);
    std::memcpy(shadows.farCentre, camera, sizeof shadows.farCentre);
    std::memcpy(shadows.farCamera, camera, sizeof shadows.farCamera);
    std::memcpy(shadows.farForward, forward, sizeof shadows.farForward);
    shadows.farRadius = float(values.far);
    shadows.farLight = light;
    shadows.farAge = 0;
    shadows.farValid = true;
    shadows.environmentChanged = false;
    ++shadows.farRedraws;
}

}  // namespace

// Skipped when the shadows setting is off or the light stands too low. Drawing from the light
// changes the camera and viewport, so both are put back to the pass's own afterwards.
void DrawShadowView(bool far, int width, int height, const float view[16], const float projection[16],
                    float nearDistance) {
    ModernState& state = Modern();
    if (!CurrentGraphicsSettings().On(GraphicsKey::Shadows) || !state.lights.shadows) return;
    const graph::ShadowValues values = graph::CurrentShadowValues();
    const int size = std::min(width, height);
    // A view smaller than 2 pixels on a side has no room for even one half-size tile.
    if (size < 2) return;
    float inverseView[16];
    graph::InvertMatrix(view, inverseView);
    // The camera's position is the translation column of the inverse view.
    const float camera[3] = {inverseView[12], inverseView[13], inverseView[14]};
    if (far) {
        // A far distance of 0 or less draws no far map.
        if (values.far > 0) DrawFarMap(state.shadows, size, view, values, state.lights.light, camera);
    } else {
        DrawCascades(state.shadows, size, view, projection, nearDistance, values, state.lights.light);
    }
    SetCamera(view, projection);
    SetViewportCached(0, 0, width, height);
}

}  // namespace render::modern
