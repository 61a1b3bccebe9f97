#pragma once
// Cameras: a frame, the raster drawn into, the view window and clip planes.
// See camera.cpp.

#include "gfx/core/object.h"
#include "gfx/core/types.h"

namespace gfx {

struct Raster;

enum Projection { kPerspective = 1, kParallel = 2 };

struct Camera {
    ObjectHeader object = {kTypeCamera, 0, 0, 0, nullptr};
    Raster* raster = nullptr;
    Raster* zRaster = nullptr;
    V2d viewWindow = {1, 1};
    V2d viewOffset = {0, 0};
    float nearClip = 0.05f;
    float farClip = 10.0f;
    float fogDistance = 5.0f;
    int projection = kPerspective;
    void* world = nullptr;
    V3d frustumCorners[8] = {};  // near 4, then far 4
    Plane frustumPlanes[6] = {};  // near, far, left, right, top, bottom
};

Camera* CreateCamera();
void DestroyCamera(Camera* camera);
Camera* SetCameraRaster(Camera* camera, Raster* raster);
Camera* SetCameraZRaster(Camera* camera, Raster* raster);
// Also widens a 4:3 window to a wider raster (the vertical view is kept).
Camera* SetCameraViewWindow(Camera* camera, float x, float y);
Camera* SetCameraViewOffset(Camera* camera, float x, float y);
Camera* SetCameraNearClip(Camera* camera, float distance);
Camera* SetCameraFarClip(Camera* camera, float distance);
float GetCameraNearClip(const Camera* camera);
float GetCameraFarClip(const Camera* camera);
Camera* SetCameraProjection(Camera* camera, int projection);
// flags: 1 colour, 2 depth.
enum ClearFlags { kClearImage = 1, kClearZ = 2 };
Camera* ClearCamera(Camera* camera, const RGBA* colour, int flags);
Camera* BeginCameraUpdate(Camera* camera);
Camera* EndCameraUpdate(Camera* camera);
Camera* GetCurrentCamera();
// The world line under a pixel of the camera's raster.
Line CameraPixelRay(const Camera* camera, float x, float y);

// The matrices BeginCameraUpdate hands to the renderer (column-major).
void CameraViewMatrix(Camera* camera, float out[16]);
void CameraProjectionMatrix(const Camera* camera, float out[16]);

// The developer camera override of the modern look, applied at each update
// of a camera that belongs to a world.
void SetCameraOverride(void (*override)(Camera* camera));

// The world the current camera belongs to (worlds set and clear it).
void* GetCurrentWorld();
void SetCurrentWorld(void* world);

}  // namespace gfx
