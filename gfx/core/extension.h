#pragma once
// Object extensions: other parts of the system attach their own data to the
// layer's objects. See extension.cpp.

#include <cstddef>
#include <cstdint>
#include <new>

#include "gfx/core/object.h"

namespace gfx {

using ExtensionConstructor = void (*)(void* object, int offset, int size);
using ExtensionDestructor = void (*)(void* object, int offset, int size);
using ExtensionCopier = void (*)(void* destination, const void* source, int offset, int size);

// The size of a kind's own fields; the kinds of this layer's core objects
// are known already, the others are declared by their owners before their
// first extension or object.
void DeclareObjectSize(ObjectKind kind, size_t size);

// Returns the byte offset of the extension within every object of the kind
// (the current end rounded up to 8 bytes), or -1 when the kind's size is
// unknown or objects of it exist already (they would be too small).
int RegisterExtension(ObjectKind kind, int size, uint32_t id, ExtensionConstructor constructor,
                      ExtensionDestructor destructor, ExtensionCopier copier);
// The offset of a registered identifier, or -1.
int ExtensionOffset(ObjectKind kind, uint32_t id);

// Allocation of objects with their extensions: the whole allocation is
// zeroed, the object's own defaults filled (its constructor), then each
// extension constructor runs in registration order; destruction runs the
// destructors in reverse.
void* AllocateObjectMemory(ObjectKind kind, size_t ownSize);
void ConstructExtensions(ObjectKind kind, void* object);
void DestroyExtensions(ObjectKind kind, void* object);
void FreeObjectMemory(ObjectKind kind, void* memory);
void CopyExtensions(ObjectKind kind, void* destination, const void* source);

template <class T>
T* NewObject(ObjectKind kind) {
    void* memory = AllocateObjectMemory(kind, sizeof(T));
    if (!memory) return nullptr;
    T* object = new (memory) T;
    ConstructExtensions(kind, object);
    return object;
}

template <class T>
void DeleteObject(ObjectKind kind, T* object) {
    if (!object) return;
    DestroyExtensions(kind, object);
    object->~T();
    FreeObjectMemory(kind, object);
}

inline void* ExtensionData(void* object, int offset) { return static_cast<char*>(object) + offset; }

}  // namespace gfx
