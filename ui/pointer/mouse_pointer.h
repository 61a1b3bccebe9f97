#pragma once
// The menus' mouse pointer (class MousePointer, 40; interface 20): an
// animated image described by a property file ("mouse.ini"), drawn with
// its hot spot at the pointer position. See mouse_pointer.cpp.

#include <cstdint>

#include "platform/images/interfaces.h"
#include "ui/renderer/interfaces.h"

struct IVeMousePointer : IVeUnknown {
    // Keeps the renderer (null: none) and lets go of the target image.
    virtual VeResult SetRenderer(IVeRwRenderer* renderer) = 0;
    // Keeps the target image (null: none) and lets go of the renderer.
    virtual VeResult SetTarget(IPortImage* target) = 0;
    virtual VeResult SetFlags(std::int32_t flags) = 0;
    virtual std::int32_t GetFlags() = 0;
    virtual VeResult SetPosition(std::int32_t x, std::int32_t y) = 0;
    virtual VeResult Move(std::int32_t dx, std::int32_t dy) = 0;
    virtual VeResult GetPosition(std::int32_t* x, std::int32_t* y) = 0;
    // Shows a frame of the table (frame 0 for an index outside it).
    virtual VeResult SetFrame(std::int32_t index) = 0;
    virtual std::int32_t GetFrame() = 0;
    // Reads the description file and its image, made from the parameter set.
    virtual VeResult Load(const char* path, IPortImageParams* params) = 0;
    // Advances the animation by `time` (the frames' NextTime units).
    virtual VeResult Advance(std::int32_t time) = 0;
    virtual VeResult Draw() = 0;
};

// One frame of the pointer's description file.
struct PointerFrame {
    std::int32_t offsetX, offsetY, width, height;
    std::int32_t hotspotX, hotspotY;
    std::int32_t nextImage, nextTime;
};

// Clips a blit of `source` to `destination` at (x, y) against a target of
// targetWidth x targetHeight: false when nothing of it is on the target.
bool ClipPointerBlit(VeRect* destination, VeRect* source, std::int32_t targetWidth, std::int32_t targetHeight);

// Create function of the class record.
VeResult CreateMousePointer(IVeUnknown* outer, IVeUnknown** out);
