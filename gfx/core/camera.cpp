// Cameras. A camera update makes the camera current, hands its view and
// projection to the renderer and makes its raster the render target; the
// layer keeps RenderWare's conventions: the camera looks along its frame's
// "at" vector and its x axis points to the left of the picture, so the view
// matrix is the frame's inverse with the right vector reversed.

#include "gfx/core/camera.h"

#include <cmath>

#include "gfx/core/extension.h"
#include "gfx/core/frame.h"
#include "gfx/core/matrix.h"
#include "gfx/core/raster.h"
#include "render/gl/render_state.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "startup/log.h"

namespace gfx {

namespace {

// A window or raster whose width/height ratio is within kRatioTolerance of this counts as 4:3.
constexpr float kFourThirds = 4.0f / 3.0f;
constexpr float kRatioTolerance = 0.01f;

// The camera between BeginCameraUpdate and EndCameraUpdate; DestroyCamera clears it so it cannot
// outlive its camera.
Camera* g_current = nullptr;
// Set from the camera at BeginCameraUpdate and left in place by EndCameraUpdate.
void* g_currentWorld = nullptr;
void (*g_override)(Camera*) = nullptr;

// A 4:3 view window on a raster of another shape widens with the raster.
void ApplyWideScreen(Camera* camera) {
    // Zero sizes or a zero window height return early, so neither ratio divides by zero.
    const Raster* raster = camera->raster;
    if (!raster || raster->width <= 0 || raster->height <= 0 || camera->viewWindow.y == 0) return;
    float windowRatio = camera->viewWindow.x / camera->viewWindow.y;
    float rasterRatio = float(raster->width) / float(raster->height);
    // Example: window 1 x 0.75 (ratio 1.333) on a 1280x720 raster (ratio 1.778) becomes 1.333 x
    // 0.75. A window already widened is no longer within tolerance of 4:3, so calling this again
    // at each update changes nothing.
    if (std::fabs(windowRatio - kFourThirds) <= kRatioTolerance &&
        std::fabs(rasterRatio - kFourThirds) > kRatioTolerance)
        camera->viewWindow.x = camera->viewWindow.y * rasterRatio;
}

// The normal of the plane through a, b, c is flipped away from `inside`, so every frustum plane
// faces outward; the distance term is normal·a.
Plane PlaneThrough(V3d a, V3d b, V3d c, V3d inside) {
    V3d normal;
    V3d cross = Cross(Sub(b, a), Sub(c, a));
    NormalizeVector(&normal, &cross);
    if (Dot(normal, Sub(inside, a)) > 0) normal = Scale(normal, -1);
    return {normal, Dot(normal, a)};
}

// Window corners are built in camera space at depth 1, then scaled to the near and far distances
// for perspective (a pyramid from the eye) or placed at z = near and z = far for parallel (a box).
void ComputeFrustum(Camera* camera) {
    const Matrix& world = *GetFrameWorldMatrix(camera->object.frame);
    const V2d w = camera->viewWindow, o = camera->viewOffset;
    const float n = camera->nearClip, f = camera->farClip;
    // Corner order (+x,+y), (-x,+y), (-x,-y), (+x,-y), so index i and i+4 are the same window
    // corner at near and far.
    const float signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    V3d local[8];
    for (int i = 0; i < 4; ++i) {
        V3d corner = {signs[i][0] * w.x + o.x, signs[i][1] * w.y + o.y, 1};
        if (camera->projection == kParallel) {
            local[i] = {corner.x, corner.y, n};
            local[i + 4] = {corner.x, corner.y, f};
        } else {
            local[i] = Scale(corner, n);
            local[i + 4] = Scale(corner, f);
        }
    }
    // The eight corners go to world space through the camera frame's world matrix.
    TransformPoints(camera->frustumCorners, local, 8, &world);
    const V3d* c = camera->frustumCorners;
    V3d centre = {0, 0, 0};
    // The mean of the eight corners lies inside the frustum, which PlaneThrough needs to orient
    // each normal.
    for (int i = 0; i < 8; ++i) centre = Add(centre, Scale(c[i], 0.125f));
    // Near, far, then the sides through the near and far corners of each
    // edge of the window: +x (left), -x (right), +y (top), -y (bottom).
    camera->frustumPlanes[0] = PlaneThrough(c[0], c[1], c[2], centre);
    camera->frustumPlanes[1] = PlaneThrough(c[4], c[5], c[6], centre);
    camera->frustumPlanes[2] = PlaneThrough(c[0], c[3], c[4], centre);
    camera->frustumPlanes[3] = PlaneThrough(c[1], c[2], c[5], centre);
    camera->frustumPlanes[4] = PlaneThrough(c[0], c[1], c[4], centre);
    camera->frustumPlanes[5] = PlaneThrough(c[2], c[3], c[6], centre);
}

}  // namespace

Camera* CreateCamera() { return NewObject<Camera>(ObjectKind::Camera); }

void DestroyCamera(Camera* camera) {
    if (!camera) return;
    if (g_current == camera) g_current = nullptr;
    DeleteObject(ObjectKind::Camera, camera);
}

Camera* SetCameraRaster(Camera* camera, Raster* raster) {
    if (camera) camera->raster = raster;
    return camera;
}

Camera* SetCameraZRaster(Camera* camera, Raster* raster) {
    if (camera) camera->zRaster = raster;
    return camera;
}

Camera* SetCameraViewWindow(Camera* camera, float x, float y) {
    if (!camera) return nullptr;
    camera->viewWindow = {x, y};
    ApplyWideScreen(camera);
    return camera;
}

Camera* SetCameraViewOffset(Camera* camera, float x, float y) {
    if (camera) camera->viewOffset = {x, y};
    return camera;
}

Camera* SetCameraNearClip(Camera* camera, float distance) {
    if (camera) camera->nearClip = distance;
    return camera;
}

Camera* SetCameraFarClip(Camera* camera, float distance) {
    if (camera) camera->farClip = distance;
    return camera;
}

float GetCameraNearClip(const Camera* camera) { return camera ? camera->nearClip : 0; }
float GetCameraFarClip(const Camera* camera) { return camera ? camera->farClip : 0; }

Camera* SetCameraProjection(Camera* camera, int projection) {
    if (!camera || (projection != kPerspective && projection != kParallel)) return nullptr;
    camera->projection = projection;
    return camera;
}

void CameraViewMatrix(Camera* camera, float out[16]) {
    Matrix view;
    InvertMatrix(&view, GetFrameWorldMatrix(camera->object.frame));
    MatrixToColumnMajor(view, out);
    // In column-major storage index column*4 is the first row of each column, so this negates the
    // whole x row: view-space x is mirrored because the camera's x axis points left.
    for (int column = 0; column < 4; ++column) out[column * 4] = -out[column * 4];
}

// x and y are divided by the window half-size, so the window edges land on ±1. For perspective, w
// takes the view depth (out[11]) and depth maps z = near to -1 and z = far to +1: with n = 0.05, f
// = 10, z = n gives (10.05·0.05 − 1)/9.95 = −0.05, and divided by w = 0.05 that is −1. Parallel
// maps the same range linearly.
void CameraProjectionMatrix(const Camera* camera, float out[16]) {
    const float wx = camera->viewWindow.x, wy = camera->viewWindow.y;
    const float ox = camera->viewOffset.x, oy = camera->viewOffset.y;
    const float n = camera->nearClip, f = camera->farClip;
    for (int i = 0; i < 16; ++i) out[i] = 0;
    out[0] = wx != 0 ? 1 / wx : 0;
    out[5] = wy != 0 ? 1 / wy : 0;
    out[8] = wx != 0 ? ox / wx : 0;
    out[9] = wy != 0 ? oy / wy : 0;
    out[12] = -out[8];
    out[13] = -out[9];
    // Equal near and far would divide by zero; a range of 1 is used instead.
    float depthRange = f != n ? f - n : 1;
    if (camera->projection == kParallel) {
        out[10] = 2 / depthRange;
        out[14] = -(f + n) / depthRange;
        out[15] = 1;
    } else {
        out[10] = (f + n) / depthRange;
        out[14] = -2 * n * f / depthRange;
        out[11] = 1;
    }
}

Camera* BeginCameraUpdate(Camera* camera) {
    if (!camera) return nullptr;
    // The frustum and view matrix below read the frame's world matrix, so a frameless camera is
    // given a new frame first.
    if (!camera->object.frame) {
        camera->object.frame = CreateFrame();
        PortLog("gfx::BeginCameraUpdate: camera %p had no frame, gave it one", static_cast<void*>(camera));
    }
    // Order matters: widen the window, let the override adjust the camera, and only then derive
    // the frustum and matrices from the final state.
    ApplyWideScreen(camera);
    if (camera->world && g_override) g_override(camera);
    ComputeFrustum(camera);
    g_current = camera;
    g_currentWorld = camera->world;

    float view[16], projection[16];
    CameraViewMatrix(camera, view);
    CameraProjectionMatrix(camera, projection);
    render::SetCamera(view, projection);
    render::RenderState& state = render::CurrentRenderState();
    // Fog runs from the camera's fog distance out to its far clip plane.
    state.fogStart = camera->fogDistance;
    state.fogEnd = camera->farClip;
    if (camera->raster) TargetRaster(camera->raster);
    return camera;
}

Camera* EndCameraUpdate(Camera* camera) {
    // Only the current camera is cleared; ending another camera's update leaves the current one
    // set.
    if (g_current == camera) g_current = nullptr;
    return camera;
}

Camera* GetCurrentCamera() { return g_current; }

Camera* ClearCamera(Camera* camera, const RGBA* colour, int flags) {
    if (!camera || !camera->raster) return nullptr;
    // A raster that cannot be made the target fails the clear with null.
    if (!TargetRaster(camera->raster)) return nullptr;
    float rgba[4] = {0, 0, 0, 1};
    if (colour) {
        const uint8_t bytes[4] = {colour->r, colour->g, colour->b, colour->a};
        // Colour bytes become 0..1 floats; without a colour, opaque black is used.
        for (int i = 0; i < 4; ++i) rgba[i] = bytes[i] / 255.0f;
    }
    render::Clear(flags & kClearImage ? rgba : nullptr, (flags & kClearZ) != 0);
    TargetCurrentRaster();
    return camera;
}

Line CameraPixelRay(const Camera* camera, float px, float py) {
    if (!camera || !camera->object.frame) return {};
    // Without a sized raster the pixel is read against 640x480.
    float width = 640, height = 480;
    if (camera->raster && camera->raster->width > 0 && camera->raster->height > 0) {
        width = float(camera->raster->width);
        height = float(camera->raster->height);
    }
    // Pixel x grows to the right while camera x points left, hence the negation: on a 640-wide
    // raster px = 160 gives −(0.5 − 1)·wx = 0.5·wx, left of centre. Pixel row 0 maps to +wy, the
    // top.
    float x = -(2 * px / width - 1) * camera->viewWindow.x;
    float y = (1 - 2 * py / height) * camera->viewWindow.y;
    const Matrix& m = *GetFrameWorldMatrix(camera->object.frame);
    if (camera->projection == kParallel) {
        V3d point = Add(m.pos, Add(Scale(m.right, x), Scale(m.up, y)));
        return {Add(point, Scale(m.at, camera->nearClip)), Add(point, Scale(m.at, camera->farClip))};
    }
    // A direction at unit depth along the at axis; scaling it by near and far gives points on
    // those two planes.
    V3d direction = Add(Add(Scale(m.right, x), Scale(m.up, y)), m.at);
    return {Add(m.pos, Scale(direction, camera->nearClip)), Add(m.pos, Scale(direction, camera->farClip))};
}

void SetCameraOverride(void (*override)(Camera* camera)) { g_override = override; }

void* GetCurrentWorld() { return g_currentWorld; }
void SetCurrentWorld(void* world) { g_currentWorld = world; }

}  // namespace gfx
