/*
 * Reads projectile kinds from a property sheet's numbered sections into a fixed array, then loads
 * and frees each kind's sprite and model. ReadOrdnanceTable must run first, since it fills the
 * raster and clump names that LoadOrdnanceAssets turns into a texture and a clump.
 * FreeOrdnanceAssets destroys those and nulls the pointers. Numeric fields are read through a
 * table of keys and member pointers.
 */
#include "game/weapons/ordnance.h"

#include <cstdio>

#include "game/objects/clump_file.h"
#include "game/landscape/map_settings.h"
#include "gfx/core/clump.h"
#include "gfx/core/texture.h"

namespace game {
namespace {

constexpr const char* kWeaponsModule = "twopweapon";
constexpr std::size_t kOrdnanceNameLength = 63;

struct NumberKey {
    const char* key;
    float OrdnanceKind::*field;
};
// Each key's value lands in the member its pointer names.
constexpr NumberKey kNumberKeys[] = {
    {"releasespeed", &OrdnanceKind::releaseSpeed}, {"maxspeed", &OrdnanceKind::maxSpeed},
    {"accel", &OrdnanceKind::accel},               {"damage", &OrdnanceKind::damage},
    {"blast", &OrdnanceKind::blast},               {"size", &OrdnanceKind::size},
    {"jitter", &OrdnanceKind::jitter},
};

}  // namespace

int ReadOrdnanceTable(IVeProperty* sheet, OrdnanceKind (&kinds)[kMaxOrdnanceKinds]) {
    if (!sheet) return 0;
    int count = 0;
    for (; count < kMaxOrdnanceKinds; ++count) {
        char section[32];
        std::snprintf(section, sizeof(section), "ordinance%d", count + 1);
        if (VeFailed(sheet->SelectSection(section))) break;
        OrdnanceKind& kind = kinds[count];
        // Clears what an earlier read left in this slot.
        kind = OrdnanceKind();
        kind.name = PropertyText(sheet, "name").substr(0, kOrdnanceNameLength);
        for (const NumberKey& number : kNumberKeys) kind.*number.field = PropertyFloat(sheet, number.key, 0);
        // Damage becomes damage per unit of blast radius, e.g. damage 100 and blast 20 give 5.
        if (kind.blast > 0) kind.damage /= kind.blast;
        kind.raster = PropertyText(sheet, "raster");
        kind.clump = PropertyText(sheet, "clump");
    }
    return count;
}

void LoadOrdnanceAssets(OrdnanceKind* kinds, int count) {
    // A null image path is kept as an empty string, so it can be restored below.
    const std::string previousPath = gfx::GetImagePath() ? gfx::GetImagePath() : "";
    gfx::SetImagePath("objects\\ordinance\\");
    for (int i = 0; i < count; ++i) {
        OrdnanceKind& kind = kinds[i];
        // The mask is the raster name with "m" appended, e.g. "tracer" and "tracerm".
        if (!kind.raster.empty()) kind.sprite = gfx::ReadTexture(kind.raster.c_str(), (kind.raster + "m").c_str());
        if (!kind.clump.empty()) kind.model = ReadClumpFile("objects\\ordinance\\" + kind.clump + ".dff", kWeaponsModule, __LINE__);
    }
    gfx::SetImagePath(previousPath.c_str());
}

void FreeOrdnanceAssets(OrdnanceKind* kinds, int count) {
    for (int i = 0; i < count; ++i) {
        if (kinds[i].sprite) gfx::DestroyTexture(kinds[i].sprite);
        if (kinds[i].model) gfx::DestroyClump(kinds[i].model);
        // Nulling after destroying lets Init call this again before rereading without destroying
        // anything twice.
        kinds[i].sprite = nullptr;
        kinds[i].model = nullptr;
    }
}

}  // namespace game
