/*
 * Creates, frees and sets up lights, which are object allocations whose subtype holds the light
 * type, and attaches frames to the object types that take one.
 */
#include "gfx/core/light.h"

#include "gfx/core/extension.h"
#include "gfx/core/frame.h"
#include "startup/log.h"

namespace gfx {

Light* CreateLight(int type) {
    Light* light = NewObject<Light>(ObjectKind::Light);
    if (light) light->object.subType = uint8_t(type);
    return light;
}

void DestroyLight(Light* light) { DeleteObject(ObjectKind::Light, light); }

Light* SetLightColor(Light* light, float r, float g, float b) {
    if (light) light->colour = {r, g, b, 1.0f};
    return light;
}

Light* SetLightRadius(Light* light, float radius) {
    if (light) light->radius = radius;
    return light;
}

float GetLightRadius(const Light* light) { return light ? light->radius : 0; }

// Only atomics, lights and cameras take a frame; any other type is logged and left unchanged.
void SetFrame(ObjectHeader* object, Frame* frame) {
    if (!object) return;
    switch (object->type) {
    case kTypeAtomic:
    case kTypeLight:
    case kTypeCamera: object->frame = frame; break;
    default: PortLog("RW: SetFrame on object type %d", object->type); break;
    }
}

}  // namespace gfx
