/*
 * Lays out, per object kind, extension blocks after the object's own bytes: each registration gets
 * an 8-byte-aligned offset past the kind's current total size, and allocation sizes a zeroed block
 * to that total. Creation runs ConstructExtensions, destruction runs DestroyExtensions in reverse
 * order, and CopyExtensions runs copiers when objects are cloned. A live count per kind refuses
 * registration while objects of that kind exist, since their blocks would be too small for the new
 * extension.
 */
#include "gfx/core/extension.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "startup/log.h"

namespace gfx {

// The own size of the kinds this layer defines (gfx.cpp); 0 for the others.
size_t CoreObjectSize(ObjectKind kind);

namespace {

struct Extension {
    uint32_t id;
    int offset;
    int size;
    ExtensionConstructor constructor;
    ExtensionDestructor destructor;
    ExtensionCopier copier;
};

struct Registry {
    size_t ownSize = 0;  // 0: not declared yet
    size_t totalSize = 0;
    // Objects of this kind allocated and not yet freed.
    long live = 0;
    std::vector<Extension> extensions;
};

Registry g_registries[kObjectKindCount];

Registry& RegistryOf(ObjectKind kind) {
    Registry& registry = g_registries[int(kind)];
    // The size comes from CoreObjectSize on first use; a kind it returns 0 for stays undeclared
    // until DeclareObjectSize or an allocation gives it one.
    if (!registry.ownSize) registry.totalSize = registry.ownSize = CoreObjectSize(kind);
    return registry;
}

// Example: 13 rounds to 16, 16 stays 16.
size_t RoundUp8(size_t size) { return (size + 7) & ~size_t(7); }

}  // namespace

void DeclareObjectSize(ObjectKind kind, size_t size) {
    Registry& registry = RegistryOf(kind);
    // The first declared size wins; later calls are ignored.
    if (registry.ownSize) return;
    registry.ownSize = size;
    registry.totalSize = size;
}

int RegisterExtension(ObjectKind kind, int size, uint32_t id, ExtensionConstructor constructor,
                      ExtensionDestructor destructor, ExtensionCopier copier) {
    Registry& registry = RegistryOf(kind);
    if (size < 0 || !registry.ownSize) {
        PortLog("RW: extension 0x%X of object kind %d cannot be registered", unsigned(id), int(kind));
        return -1;
    }
    if (registry.live > 0) {
        PortLog("RW: extension 0x%X registered while objects of kind %d exist", unsigned(id), int(kind));
        return -1;
    }
    // Example: own size 52 and a 4-byte extension give offset 56 and total 60; the next extension
    // then starts at 64.
    int offset = int(RoundUp8(registry.totalSize));
    registry.extensions.push_back({id, offset, size, constructor, destructor, copier});
    registry.totalSize = size_t(offset) + size_t(size);
    return offset;
}

int ExtensionOffset(ObjectKind kind, uint32_t id) {
    for (const Extension& extension : RegistryOf(kind).extensions)
        if (extension.id == id) return extension.offset;
    return -1;
}

void* AllocateObjectMemory(ObjectKind kind, size_t ownSize) {
    DeclareObjectSize(kind, ownSize);
    Registry& registry = RegistryOf(kind);
    // calloc zeroes the whole block, so extension bytes start at zero before any constructor runs.
    void* memory = std::calloc(1, RoundUp8(registry.totalSize));
    if (memory) ++registry.live;
    return memory;
}

void ConstructExtensions(ObjectKind kind, void* object) {
    for (const Extension& extension : RegistryOf(kind).extensions)
        if (extension.constructor) extension.constructor(object, extension.offset, extension.size);
}

void DestroyExtensions(ObjectKind kind, void* object) {
    const std::vector<Extension>& extensions = RegistryOf(kind).extensions;
    // Destructors run in reverse registration order, undoing construction.
    for (auto it = extensions.rbegin(); it != extensions.rend(); ++it)
        if (it->destructor) it->destructor(object, it->offset, it->size);
}

void FreeObjectMemory(ObjectKind kind, void* memory) {
    if (!memory) return;
    --RegistryOf(kind).live;
    std::free(memory);
}

void CopyExtensions(ObjectKind kind, void* destination, const void* source) {
    for (const Extension& extension : RegistryOf(kind).extensions)
        if (extension.copier) extension.copier(destination, source, extension.offset, extension.size);
}

}  // namespace gfx
