/*
 * Works out cascaded shadow maps: where each cascade ends, the light matrices that cover one
 * cascade, which cascades a frame draws, and when the far map is redrawn. CascadeSplits blends a
 * logarithmic and a linear spread of split distances by `lambda`. ComputeCascade bounds a camera
 * slice with a sphere and hands its centre and radius to LightBox. LightBox builds a rotation-only
 * light view and an orthographic projection snapped to whole texels, then folds in BiasMatrix.
 * CascadeDue and FarMapNeedsRedraw are per-frame tests that share no state with the matrix code.
 */
#include "render/modern/cascades.h"

#include <algorithm>
#include <cmath>

#include "render/graph/matrix4.h"

namespace render::modern {

namespace {

struct V3 {
    double x, y, z;
};
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero-length vector yields +z instead of dividing by zero, so callers always get a unit vector.
V3 Normalised(V3 v) {
    const double length = std::sqrt(Dot(v, v));
    return length > 0 ? V3{v.x / length, v.y / length, v.z / length} : V3{0, 0, 1};
}

// A point of view space carried to the world by the inverse view matrix.
V3 ToWorld(const float inverseView[16], V3 p) {
    return {inverseView[0] * p.x + inverseView[4] * p.y + inverseView[8] * p.z + inverseView[12],
            inverseView[1] * p.x + inverseView[5] * p.y + inverseView[9] * p.z + inverseView[13],
            inverseView[2] * p.x + inverseView[6] * p.y + inverseView[10] * p.z + inverseView[14]};
}

}  // namespace

float CascadeDistance(double distance, float nearDistance) {
    // NaN fails both tests. For example, a distance of -5 with a near distance of 0.1 gives 2500.
    return std::isfinite(distance) && distance > nearDistance ? float(distance) : kDefaultShadowDistance;
}

void CascadeSplits(float nearDistance, float distance, float lambda, int count, float splits[kMaxCascades]) {
    count = std::clamp(count, 1, kMaxCascades);
    // The near distance is kept at 0.1 or more, so the ratio d / n in the power below stays finite
    // and positive.
    const double n = std::max(nearDistance, 0.1f), d = CascadeDistance(distance, float(n));
    for (int i = 1; i <= kMaxCascades; ++i) {
        const double part = double(i) / count;
        // With n = 1, d = 100, lambda = 0.5, count = 2 and i = 1, part is 0.5. The log term is 10
        // and the linear term is 50.5, so the split is 30.25. Slots at or above count are
        // overwritten just below.
        splits[i - 1] = float(lambda * n * std::pow(d / n, part) + (1 - lambda) * (n + (d - n) * part));
    }
    // The last split is set to exactly d, so rounding in pow cannot leave it short.
    splits[count - 1] = float(d);
    // Unused slots get 1e9 so that no real distance reaches them.
    for (int i = count; i < kMaxCascades; ++i) splits[i] = 1e9f;
}

void BiasMatrix(float out[16]) {
    std::fill(out, out + 16, 0.0f);
    // The diagonal of 0.5 and the translation of 0.5 map clip -1..1 to 0..1, as x * 0.5 + 0.5.
    out[0] = out[5] = out[10] = 0.5f;
    out[12] = out[13] = out[14] = 0.5f;
    out[15] = 1;
}

Cascade LightBox(const float centreIn[3], float radius, Direction light, int tileSize, float reach) {
    Cascade cascade;
    const V3 centre{centreIn[0], centreIn[1], centreIn[2]};
    const double r = radius;
    const V3 towardsLight = Normalised({light.x, light.y, light.z});
    // When the light is nearly vertical, a +y up would be almost parallel to forward and its cross
    // product would vanish, so +x is used instead.
    const V3 up = std::fabs(towardsLight.y) > 0.99 ? V3{1, 0, 0} : V3{0, 1, 0};
    const V3 forward = {-towardsLight.x, -towardsLight.y, -towardsLight.z};
    const V3 right = Normalised(Cross(forward, up));
    const V3 upward = Cross(right, forward);
    // The view turns only, its origin stays at the world's: snapping the
    // centre to whole texels then moves the map by whole texels.
    float* v = cascade.lightView;
    std::fill(v, v + 16, 0.0f);
    // The column-major element [column * 4 + row] receives each basis vector as a row. View x, y
    // and z are then dot products with right, upward and towardsLight.
    const V3 rows[3] = {right, upward, towardsLight};
    for (int row = 0; row < 3; ++row) {
        v[0 * 4 + row] = float(rows[row].x);
        v[1 * 4 + row] = float(rows[row].y);
        v[2 * 4 + row] = float(rows[row].z);
    }
    v[15] = 1;

    // A texel is the box's diameter over the map size. For example, r = 64 and tileSize = 1024
    // give 0.125 world units.
    const double texel = 2 * r / std::max(tileSize, 1);
    // The centre's light-space x and y are rounded to whole texels. For example, 10.3 / 0.125 =
    // 82.4 rounds to 82, which gives 10.25.
    const double cx = std::floor(Dot(right, centre) / texel + 0.5) * texel;
    const double cy = std::floor(Dot(upward, centre) / texel + 0.5) * texel;
    const double depth = Dot(forward, centre);  // along the light's rays
    // Near is pushed `reach` towards the light, so casters outside the sphere still fall inside
    // the depth range.
    const double nearDepth = depth - r - reach, farDepth = depth + r;
    float* o = cascade.lightProjection;
    std::fill(o, o + 16, 0.0f);
    o[0] = float(1 / r);
    o[5] = float(1 / r);
    o[12] = float(-cx / r);
    o[13] = float(-cy / r);
    // View z is minus the depth along the rays.
    o[10] = float(-2 / (farDepth - nearDepth));
    // Because view z equals -depth, a depth of nearDepth maps to clip -1 and farDepth maps to +1.
    o[14] = float(-(farDepth + nearDepth) / (farDepth - nearDepth));
    o[15] = 1;

    float viewProjection[16], bias[16];
    render::graph::MultiplyMatrices(o, v, viewProjection);
    BiasMatrix(bias);
    // The bias is applied last, so the product takes world points to 0..1 map coordinates.
    render::graph::MultiplyMatrices(bias, viewProjection, cascade.biasedViewProjection);
    cascade.radius = float(r);
    cascade.texelWorld = float(texel);
    return cascade;
}

Cascade ComputeCascade(const CascadeInput& input) {
    const float* p = input.projection;
    // For a standard perspective matrix, sx and sy are the slice's half width and half height per
    // unit of distance.
    const double sx = 1.0 / p[0], sy = 1.0 / p[5];
    float inverseView[16];
    render::graph::InvertMatrix(input.view, inverseView);
    V3 centre{0, 0, 0};
    // The eight corners of the slice lie at view z = -distance. Their average is the slice's
    // midpoint on the view axis, carried to the world.
    for (const double distance : {double(input.sliceNear), double(input.sliceFar)})
        for (const double xs : {-1.0, 1.0})
            for (const double ys : {-1.0, 1.0}) {
                const V3 corner = ToWorld(inverseView, {xs * sx * distance, ys * sy * distance, -distance});
                centre = {centre.x + corner.x / 8, centre.y + corner.y / 8, centre.z + corner.z / 8};
            }
    const double far = input.sliceFar, halfDepth = (input.sliceFar - input.sliceNear) / 2;
    // The far corners are the ones furthest from the midpoint, so this radius covers all eight
    // corners. It is rounded up to a whole unit, and 2 more are added.
    const double r = std::ceil(std::sqrt((sx * sx + sy * sy) * far * far + halfDepth * halfDepth)) + 2;

    const float centreOut[3] = {float(centre.x), float(centre.y), float(centre.z)};
    return LightBox(centreOut, float(r), input.light, input.tileSize, input.reach);
}

bool CascadeDue(int cascade, int count, bool alternate, bool fullUpdate, long long frame) {
    // Cascades 0 and 1 are drawn on every frame.
    if (!alternate || fullUpdate || count < 3 || cascade < 2) return true;
    // On frame 4 only cascade 2 is due, and on frame 5 only cascade 3.
    return (frame % 2 == 0) == (cascade == 2);
}

bool FarMapNeedsRedraw(const FarMapCheck& check) {
    if (!check.drawnLastFrame || check.forced || check.environmentChanged || check.framesSinceDraw >= kFarMapMaxAge)
        return true;
    // Within the first 8 frames after a draw, the soft reasons below never cause a redraw.
    if (check.framesSinceDraw < 8) return false;
    // For example, with a radius of 800, the camera must move more than 50 to count as moved.
    return check.cameraMoved > check.radius / 16 || check.viewDot < 0.97f || check.objectsChanged ||
           check.lightMoved > 0.002f;
}

}  // namespace render::modern
