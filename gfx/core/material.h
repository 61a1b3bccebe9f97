#pragma once
// Materials: a texture, a colour and surface properties, reference counted.
// Geometry reads them (streams); mesh drawing draws with them.

#include "gfx/core/types.h"

namespace gfx {

struct Texture;

struct SurfaceProperties {
    float ambient = 1.0f;
    float specular = 1.0f;
    float diffuse = 1.0f;
};

struct Material {
    Texture* texture = nullptr;
    RGBA colour = {255, 255, 255, 255};
    SurfaceProperties surface;
    int refCount = 1;
};

Material* CreateMaterial();
// Lowers the count; at zero releases the texture and frees the material.
bool DestroyMaterial(Material* material);
Material* AddMaterialRef(Material* material);
// Takes a reference to the new texture and releases the old one.
Material* SetMaterialTexture(Material* material, Texture* texture);

}  // namespace gfx
