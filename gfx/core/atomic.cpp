// Atomics: one geometry placed by a frame, drawn through a replaceable
// render callback (the mesh drawer by default), tested for collisions by
// its world bounding sphere.

#include "gfx/core/clump.h"
#include "gfx/core/matrix.h"
#include "gfx/core/extension.h"
#include "gfx/core/frame.h"

namespace gfx {

namespace {

// Every atomic whose callback is DefaultRender reads this at draw time, so atomics created before
// SetDefaultAtomicRenderer still get the mesh drawer once it is installed.
AtomicRenderCallback g_defaultRenderer = nullptr;

// With no renderer installed it returns the atomic untouched, so a draw is a no-op instead of a
// call through null.
Atomic* DefaultRender(Atomic* atomic) { return g_defaultRenderer ? g_defaultRenderer(atomic) : atomic; }

}  // namespace

Atomic* CreateAtomic() {
    Atomic* atomic = NewObject<Atomic>(ObjectKind::Atomic);
    if (atomic) atomic->render = &DefaultRender;
    return atomic;
}

void DestroyAtomic(Atomic* atomic) {
    if (!atomic) return;
    DestroyGeometry(atomic->geometry);
    DeleteObject(ObjectKind::Atomic, atomic);
}

Atomic* SetAtomicGeometry(Atomic* atomic, Geometry* geometry) {
    if (!atomic) return nullptr;
    // The new reference is taken before the old one is released, so passing the geometry the
    // atomic already holds never drops its count to zero in between.
    AddGeometryRef(geometry);
    DestroyGeometry(atomic->geometry);
    atomic->geometry = geometry;
    return atomic;
}

Geometry* GetAtomicGeometry(const Atomic* atomic) { return atomic ? atomic->geometry : nullptr; }

AtomicRenderCallback GetAtomicRenderCallback(const Atomic* atomic) { return atomic ? atomic->render : nullptr; }

void SetAtomicRenderCallback(Atomic* atomic, AtomicRenderCallback callback) {
    // A null callback restores DefaultRender, so this setter never leaves render null.
    if (atomic) atomic->render = callback ? callback : &DefaultRender;
}

void SetDefaultAtomicRenderer(AtomicRenderCallback renderer) { g_defaultRenderer = renderer; }

Sphere AtomicWorldBoundingSphere(Atomic* atomic) {
    if (!atomic || !atomic->geometry || atomic->geometry->morphTargets.empty()) return {{0, 0, 0}, 0};
    Sphere sphere = atomic->geometry->morphTargets[0].sphere;
    // Without a frame the centre stays in the geometry's own space.
    if (atomic->object.frame) TransformPoints(&sphere.center, &sphere.center, 1, GetFrameWorldMatrix(atomic->object.frame));
    return sphere;
}

int RegisterAtomicPlugin(int size, uint32_t id, PluginConstructor constructor, PluginDestructor destructor,
                         PluginCopier copier) {
    return RegisterExtension(ObjectKind::Atomic, size, id, constructor, destructor, copier);
}

int GetAtomicPluginOffset(uint32_t id) { return ExtensionOffset(ObjectKind::Atomic, id); }

}  // namespace gfx
