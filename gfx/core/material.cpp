/*
 * Reference-counted materials: creation starts the count at one, and each destroy lowers it and
 * frees the material at zero.
 */
#include "gfx/core/material.h"

#include "gfx/core/extension.h"
#include "gfx/core/texture.h"

namespace gfx {

Material* CreateMaterial() { return NewObject<Material>(ObjectKind::Material); }

bool DestroyMaterial(Material* material) {
    if (!material) return false;
    if (--material->refCount > 0) return true;
    DestroyTexture(material->texture);
    DeleteObject(ObjectKind::Material, material);
    return true;
}

Material* AddMaterialRef(Material* material) {
    if (material) ++material->refCount;
    return material;
}

Material* SetMaterialTexture(Material* material, Texture* texture) {
    if (!material) return nullptr;
    // Referencing the new texture before releasing the old one keeps it alive when both are the
    // same texture.
    AddTextureRef(texture);
    DestroyTexture(material->texture);
    material->texture = texture;
    return material;
}

}  // namespace gfx
