#pragma once
// Atomics and clumps: geometry placed by frames, grouped as one model. See
// clump.cpp and atomic.cpp.

#include <cstdint>
#include <vector>

#include "gfx/core/geometry.h"
#include "gfx/core/object.h"

namespace gfx {

struct Clump;
struct World;
struct Atomic;

// Atomic flags.
enum AtomicFlags : uint8_t { kAtomicCollisionTest = 0x01, kAtomicRender = 0x04 };

using AtomicRenderCallback = Atomic* (*)(Atomic* atomic);

struct Atomic {
    ObjectHeader object = {kTypeAtomic, 0, kAtomicCollisionTest | kAtomicRender, 0, nullptr};
    Geometry* geometry = nullptr;  // one reference
    Clump* clump = nullptr;
    World* world = nullptr;
    AtomicRenderCallback render = nullptr;
};

struct Clump {
    ObjectHeader object = {kTypeClump, 0, 0, 0, nullptr};  // object.frame: frame 0 of its list
    std::vector<Atomic*> atomics;
    std::vector<Frame*> extraRoots;  // frames the file left without a parent, besides frame 0
    World* world = nullptr;
};

Atomic* CreateAtomic();
// Releases its geometry; the frame stays with its owner.
void DestroyAtomic(Atomic* atomic);
Atomic* SetAtomicGeometry(Atomic* atomic, Geometry* geometry);
Geometry* GetAtomicGeometry(const Atomic* atomic);
AtomicRenderCallback GetAtomicRenderCallback(const Atomic* atomic);
void SetAtomicRenderCallback(Atomic* atomic, AtomicRenderCallback callback);
// The first morph target's sphere, its centre through the frame's world
// matrix (the radius unscaled).
Sphere AtomicWorldBoundingSphere(Atomic* atomic);
// What a new atomic's render callback calls: the mesh drawer, installed by
// the renderer (nothing is drawn without it).
void SetDefaultAtomicRenderer(AtomicRenderCallback renderer);

Clump* CreateClump();
// Leaves its world, destroys its atomics and its frame hierarchy.
bool DestroyClump(Clump* clump);
Clump* AddAtomic(Clump* clump, Atomic* atomic);
// The stream after FindChunk found a clump; none (logged) when it is bad.
Clump* ReadClump(Stream* stream);
Clump* CloneClump(Clump* clump);
Clump* ForAllAtomics(Clump* clump, Atomic* (*callback)(Atomic* atomic, void* data), void* data);
World* GetClumpWorld(const Clump* clump);
bool ClumpBoundingBox(Clump* clump, V3d* centre, V3d* halfSize);
void RenderClump(Clump* clump);

using PluginConstructor = void (*)(void* object, int offset, int size);
using PluginDestructor = void (*)(void* object, int offset, int size);
using PluginCopier = void (*)(void* destination, const void* source, int offset, int size);
int RegisterClumpPlugin(int size, uint32_t id, PluginConstructor constructor, PluginDestructor destructor,
                        PluginCopier copier);
int RegisterAtomicPlugin(int size, uint32_t id, PluginConstructor constructor, PluginDestructor destructor,
                         PluginCopier copier);
int GetClumpPluginOffset(uint32_t id);
int GetAtomicPluginOffset(uint32_t id);

}  // namespace gfx
