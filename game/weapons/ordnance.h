#pragma once
// The ordnance table: what each kind of projectile is, from
// objects\ordinance\ordinance.ini. See ordnance.cpp.

#include <string>

#include "framework/ive_property.h"

namespace gfx {
struct Clump;
struct Texture;
}  // namespace gfx

namespace game {

constexpr int kMaxOrdnanceKinds = 10;
enum OrdnanceKindNumber : int { kOrdnanceBullet = 0, kOrdnanceBomb = 1, kOrdnanceRocket = 2, kOrdnanceFlak = 3 };

struct OrdnanceKind {
    std::string name;  // at most 63 characters
    float releaseSpeed = 0;
    float maxSpeed = 0;
    float accel = 0;
    float damage = 0;  // per unit of blast radius when blast > 0
    float blast = 0;
    float size = 0;
    float jitter = 0;
    std::string raster;
    std::string clump;
    gfx::Texture* sprite = nullptr;
    gfx::Clump* model = nullptr;
};

// Reads sections ordinance1 .. ordinance10 until the first missing one; an
// omitted number reads 0. Returns how many kinds were read.
int ReadOrdnanceTable(IVeProperty* sheet, OrdnanceKind (&kinds)[kMaxOrdnanceKinds]);

// Loads each kind's model (objects\ordinance\<clump>.dff) and sprite
// (<raster> with mask <raster>m from objects\ordinance\). Failures are
// logged (clumps in the error log, unit twopweapon) and leave that part
// empty.
void LoadOrdnanceAssets(OrdnanceKind* kinds, int count);
// Destroys what LoadOrdnanceAssets made.
void FreeOrdnanceAssets(OrdnanceKind* kinds, int count);

}  // namespace game
