#pragma once
// What every rendering-layer object shares: its kind, and for the objects a
// frame can carry (atomics, lights, cameras) the RenderWare object header.

#include <cstdint>

namespace gfx {

struct Frame;

enum class ObjectKind { Frame, Camera, Light, Raster, Texture, TexDictionary, Geometry, Material, Atomic, Clump, World };
constexpr int kObjectKindCount = 11;

// Object type numbers: the first byte of atomics, clumps, lights, cameras
// and worlds.
enum ObjectType : uint8_t {
    kTypeAtomic = 1,
    kTypeClump = 2,
    kTypeLight = 3,
    kTypeCamera = 4,
    kTypeWorld = 7,
};

struct ObjectHeader {
    uint8_t type = 0;
    uint8_t subType = 0;
    uint8_t flags = 0;
    uint8_t privateFlags = 0;
    Frame* frame = nullptr;  // atomics, lights and cameras
};

// Attaches a frame to an atomic, light or camera; anything else is logged
// and left as it is.
void SetFrame(ObjectHeader* object, Frame* frame);

}  // namespace gfx
