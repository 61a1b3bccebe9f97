// BSP worlds (the landscape): reading (world_read.cpp) keeps every atomic
// sector's positions and polygons for the intersection queries
// (intersect.cpp) and regroups the sectors into at most N x N draw chunks
// (world_chunks.cpp), each one geometry with 16-bit indices held by an
// atomic on the world's frame, so the landscape is a handful of draws
// instead of one per sector. Rendering culls sectors against the current
// camera's frustum; a visible sector stamps its chunk, and each stamped
// chunk is drawn once. The world also lists the clumps, lights and cameras
// placed in it (it does not own them) and gives the shore mask
// (shore_mask.cpp) that the modern look takes from the water materials.
//
// A world owns its sectors, chunks, chunk geometries and atomics and its
// frame; it is created and destroyed explicitly, on the main thread.

#include "gfx/core/world.h"
#include "gfx/core/matrix.h"

#include <algorithm>
#include <cmath>

#include "gfx/core/camera.h"
#include "gfx/core/clump.h"
#include "gfx/core/extension.h"
#include "gfx/core/frame.h"
#include "gfx/core/light.h"

namespace gfx {

namespace {

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

Sector* StampSectorChunk(Sector* sector) {
    World* world = sector->world;
    if (sector->chunk >= 0 && size_t(sector->chunk) < world->chunks.size())
        world->chunks[size_t(sector->chunk)].stamp = world->renderCounter;
    return sector;
}

// -1 outside, 0 partly inside, 1 inside.
int SphereInFrustum(const Camera* camera, V3d centre, float radius) {
    int result = 1;
    for (const Plane& plane : camera->frustumPlanes) {
        const float d = Dot(plane.normal, centre) - plane.distance;
        if (d > radius) return -1;
        if (d > -radius) result = 0;
    }
    return result;
}

}  // namespace

int WorldTexCoordSetCount(uint32_t format) {
    if (format & kWorldTextured2) return 2;
    return (format & kWorldTextured) ? 1 : 0;
}

World* CreateWorld(const BBox* box) {
    World* world = NewObject<World>(ObjectKind::World);
    if (!world) return nullptr;
    if (box) world->box = *box;
    world->frame = CreateFrame();
    return world;
}

bool DestroyWorld(World* world) {
    if (!world) return false;
    for (Clump* clump : world->clumps) {
        clump->world = nullptr;
        for (Atomic* atomic : clump->atomics) atomic->world = nullptr;
    }
    for (Light* light : world->globalLights) light->world = nullptr;
    for (Light* light : world->localLights) light->world = nullptr;
    for (Camera* camera : world->cameras) camera->world = nullptr;
    for (DrawChunk& chunk : world->chunks) {
        DestroyAtomic(chunk.atomic);
        DestroyGeometry(chunk.geometry);
    }
    DestroyFrame(world->frame);
    if (GetCurrentWorld() == world) SetCurrentWorld(nullptr);
    DeleteObject(ObjectKind::World, world);
    return true;
}

BBox* GetWorldBox(World* world) { return world ? &world->box : nullptr; }

const V3d* GetWorldOrigin(const World* world) { return world ? &world->origin : nullptr; }

bool PointInWorld(const World* world, const V3d* point) {
    if (!world || !point) return false;
    const BBox& b = world->box;
    return point->x >= b.inf.x && point->x <= b.sup.x && point->y >= b.inf.y && point->y <= b.sup.y &&
           point->z >= b.inf.z && point->z <= b.sup.z;
}

void SetWorldFlags(World* world, uint8_t flags) {
    if (world) world->object.flags = flags;
}

World* AddCamera(World* world, Camera* camera) {
    if (!world || !camera) return nullptr;
    if (camera->world) RemoveCamera(static_cast<World*>(camera->world), camera);
    world->cameras.push_back(camera);
    camera->world = world;
    return world;
}

World* AddClump(World* world, Clump* clump) {
    if (!world || !clump) return nullptr;
    if (clump->world) RemoveClump(clump->world, clump);
    world->clumps.push_back(clump);
    clump->world = world;
    for (Atomic* atomic : clump->atomics) atomic->world = world;
    return world;
}

World* AddLight(World* world, Light* light) {
    if (!world || !light) return nullptr;
    if (light->world) RemoveLight(static_cast<World*>(light->world), light);
    (light->object.subType < 128 ? world->globalLights : world->localLights).push_back(light);
    light->world = world;
    return world;
}

World* RemoveCamera(World* world, Camera* camera) {
    if (!world || !camera) return nullptr;
    Erase(world->cameras, camera);
    camera->world = nullptr;
    return world;
}

World* RemoveClump(World* world, Clump* clump) {
    if (!world || !clump) return nullptr;
    Erase(world->clumps, clump);
    clump->world = nullptr;
    for (Atomic* atomic : clump->atomics) atomic->world = nullptr;
    return world;
}

World* RemoveLight(World* world, Light* light) {
    if (!world || !light) return nullptr;
    Erase(world->globalLights, light);
    Erase(world->localLights, light);
    light->world = nullptr;
    return world;
}

World* GetCameraWorld(const Camera* camera) { return camera ? static_cast<World*>(camera->world) : nullptr; }

World* GetLightWorld(const Light* light) { return light ? static_cast<World*>(light->world) : nullptr; }

void SetSectorRenderCallback(World* world, SectorRenderCallback callback) {
    if (world) world->sectorRender = callback;
}

SectorRenderCallback GetSectorRenderCallback(const World* world) {
    return world ? (world->sectorRender ? world->sectorRender : &StampSectorChunk) : nullptr;
}

World* RenderWorld(World* world) {
    if (!world) return nullptr;
    void* previous = GetCurrentWorld();
    SetCurrentWorld(world);
    ++world->renderCounter;
    const Camera* camera = GetCurrentCamera();
    const SectorRenderCallback callback = GetSectorRenderCallback(world);
    for (Sector& sector : world->sectors) {
        if (camera) {
            const V3d centre = Scale(Add(sector.box.sup, sector.box.inf), 0.5f);
            const V3d half = Scale(Sub(sector.box.sup, sector.box.inf), 0.5f);
            if (SphereInFrustum(camera, centre, std::sqrt(Dot(half, half))) < 0) continue;
        }
        callback(&sector);
    }
    SetCurrentWorld(previous);
    for (DrawChunk& chunk : world->chunks)
        if (chunk.stamp == world->renderCounter && chunk.atomic && chunk.atomic->render) chunk.atomic->render(chunk.atomic);
    const std::vector<Clump*> clumps = world->clumps;
    for (Clump* clump : clumps) RenderClump(clump);
    return world;
}

}  // namespace gfx
