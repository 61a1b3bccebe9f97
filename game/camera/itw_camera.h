#pragma once
// ITwCamera (interface 36): one player's view, in slot order, and the
// record it is made from. See tw_camera.cpp.

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/types.h"
#include "platform/input/input_event.h"

namespace gfx {
struct Camera;
struct Raster;
struct World;
}  // namespace gfx

// Camera properties besides the common ones (0-4: its frame's matrix and
// vectors).
enum TwCameraProperty : std::int32_t {
    kCameraPropFollowed = 20,     // the ITwObject followed (no reference)
    kCameraPropControlMode = 22,  // integer in the pointer's bits
};
enum TwCameraControl : std::int32_t { kCameraFollow = 1, kCameraEditor = 2, kCameraEditorDrag = 5 };

// The messages a plane's camera buttons send (event kinds); the value 1
// enters the view, 0 leaves it.
enum TwCameraMessage : std::uint16_t {
    kCameraMessageAbove = 1280,
    kCameraMessageLeft = 1281,
    kCameraMessageRight = 1282,
    kCameraMessageBehind = 1283,
};

// Zero-filled by the caller, 152 bytes as the game lays it out.
struct TwCameraRecord {
    gfx::World* world = nullptr;
    gfx::Raster* cameraRaster = nullptr;
    gfx::Raster* depthRaster = nullptr;
    float farClip = 600.0f;
    std::uint8_t reserved[152 - 3 * sizeof(void*) - sizeof(float) - (sizeof(void*) == 8 ? 4 : 0)] = {};
};
static_assert(sizeof(TwCameraRecord) == 152);

struct ITwCamera : IVeUnknown {
    virtual VeResult Reserved3() = 0;
    virtual VeResult Reserved4() = 0;
    // kVeOutOfRange without world, camera raster or depth raster.
    virtual VeResult Init(const TwCameraRecord* record) = 0;
    virtual VeResult End() = 0;
    virtual VeResult SetProperty(std::int32_t number, const void* value) = 0;
    virtual VeResult GetProperty(std::int32_t number, void** out) = 0;
    // The view's overlay, after the scene.
    virtual VeResult Draw(gfx::Camera* camera) = 0;
    virtual VeResult Update() = 0;
    virtual VeResult HandleEvent(const InputEvent* event) = 0;
    virtual VeResult Damage(float amount, std::int32_t attacker) = 0;
    virtual std::int32_t IsDead() = 0;
    virtual gfx::Camera* GetRwCamera() = 0;
    virtual std::int32_t GetViewMode() = 0;
    // Starts the camera's update, clears its rasters to the colour and
    // starts the 3D scene; kVeFail when the update cannot begin. The game
    // finishes the scene (render::EndScene3D) before the overlays.
    virtual VeResult BeginRender(gfx::RGBA clearColour) = 0;
    virtual VeResult EndRender() = 0;
    // The mouse cursor in the view and the held buttons (bits 1, 2, 4, 8).
    virtual VeResult GetCursor(std::int32_t* x, std::int32_t* y, std::int32_t* buttons) = 0;
};
