// ground.ini and the stage models of a ground object's archetype (see
// ground_model.h).

#include "game/ground/ground_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/factory.h"
#include "framework/ive_property.h"
#include "game/errors/error_log.h"
#include "game/landscape/map_settings.h"
#include "game/objects/clump_file.h"
#include "gfx/core/geometry.h"
#include "gfx/core/intersect.h"
#include "gfx/core/material.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "startup/log.h"

namespace game {
namespace {

constexpr const char* kGroundModule = "twopgroundobject";
constexpr const char* kVehicleModule = "twopaiground";
// The limit covers the whole path with its 6-character "Sound\" prefix, so a bare name may have at
// most 25 characters: a 26-character name makes a 32-character path, is reported and refused, and
// the field keeps its default.
constexpr std::size_t kMaxSoundName = 31;

// A name that does not fit the game's 32-byte path is refused whole: a
// cut name would play some other file or none.
void ReadSoundName(IVeProperty* sheet, const char* key, std::string* out) {
    const std::string name = PropertyText(sheet, key);
    // A missing or empty key leaves `out` holding its default sound.
    if (name.empty()) return;
    const std::string path = "Sound\\" + name;
    if (path.size() > kMaxSoundName) {
        TwErrorReportDetail(kGroundModule, __LINE__, "Sound file name longer than 31 characters:", path.c_str());
        return;
    }
    *out = path;
}

// Armament keys: absent, junk, -1 or anything the guns cannot use means
// the default, as in plane.ini.
float ArmamentValue(IVeProperty* sheet, const char* key, float fallback, bool zeroAllowed) {
    const float value = PropertyFloat(sheet, key, fallback);
    // A non-finite, negative or (where zeroAllowed is false) zero value gives `fallback`. For
    // example, firerate -1 or 0 falls back to 10, while fireon 0 is kept.
    if (!std::isfinite(value) || value < 0 || (value == 0 && !zeroAllowed)) return fallback;
    return value;
}

// Every material of every atomic that has geometry takes the archetype's ambient, specular and
// diffuse values, so all stage models share one lighting. Atomics without geometry are skipped.
void LightStageModel(gfx::Clump* model, const GroundArchetypeData& data) {
    for (gfx::Atomic* atomic : model->atomics)
        if (atomic->geometry)
            for (gfx::Material* material : atomic->geometry->materials)
                material->surface = {data.ambient, data.specular, data.diffuse};
}

// The `y` field starts as the caller's fallback. The `hit` field records whether any triangle was
// met, so a real hit below the fallback still wins.
struct HighestHit {
    float y;
    bool hit = false;
};

gfx::Intersection* NoteGroundHit(gfx::Intersection* primitive, gfx::Sector*, gfx::CollisionTriangle*, float distance, void* data) {
    auto* highest = static_cast<HighestHit*>(data);
    // The hit's height is interpolated along the segment by `distance` as a fraction from start to
    // end, and only the highest height is kept.
    const float y = primitive->line.start.y + (primitive->line.end.y - primitive->line.start.y) * distance;
    if (!highest->hit || y > highest->y) highest->y = y;
    highest->hit = true;
    return primitive;
}

}  // namespace

void ReadGroundSettings(IVeProperty* sheet, GroundArchetypeData* out, std::vector<std::string>* modelNames) {
    // The list is cleared even for a null sheet, so a caller without a file sees no models. In
    // that case `out` is left as it was.
    modelNames->clear();
    if (!sheet) return;
    if (!VeFailed(sheet->SelectSection("appearance"))) {
        const std::string intact = PropertyText(sheet, "dff");
        if (!intact.empty()) {
            modelNames->push_back(intact);
            const std::string dead = PropertyText(sheet, "deaddff");
            // "deaddff" takes precedence: damagedff1 to damagedff5 are read only without it. Empty
            // keys are skipped, so the later names move up to fill the gap. Without "dff" no model
            // name is listed at all.
            if (!dead.empty()) {
                modelNames->push_back(dead);
            } else {
                for (int stage = 1; stage < kMaxGroundStages; ++stage) {
                    const std::string damaged = PropertyText(sheet, ("damagedff" + std::to_string(stage)).c_str());
                    if (!damaged.empty()) modelNames->push_back(damaged);
                }
            }
        }
    }
    // These two values are reset before the sections are read, so a file without [physics] gives
    // the default endurance and a hard object.
    out->endurance = kDefaultGroundEndurance;
    out->soft = false;
    if (!VeFailed(sheet->SelectSection("appearance"))) {
        out->diffuse = PropertyFloat(sheet, "diffuse", 1);
        out->ambient = PropertyFloat(sheet, "ambient", 1);
        out->specular = PropertyFloat(sheet, "specular", 1);
    }
    if (!VeFailed(sheet->SelectSection("physics"))) {
        out->endurance = PropertyFloat(sheet, "endurance", kDefaultGroundEndurance);
        // NaN would leave the object beyond harm and infinity beyond its stages.
        if (!std::isfinite(out->endurance)) out->endurance = kDefaultGroundEndurance;
        // Any non-empty value counts as soft, "0" included.
        out->soft = sheet->GetStringLength("soft") > 0;
    }
    if (!VeFailed(sheet->SelectSection("sound"))) {
        ReadSoundName(sheet, "hitsound", &out->hitSound);
        ReadSoundName(sheet, "explosion", &out->explosionSound);
        ReadSoundName(sheet, "breakage", &out->breakageSound);
    }
}

void ReadVehicleSettings(IVeProperty* sheet, VehicleArchetypeData* out) {
    *out = VehicleArchetypeData();
    if (!sheet) return;
    if (!VeFailed(sheet->SelectSection("sound"))) {
        ReadSoundName(sheet, "gunfire", &out->gunSound);
        ReadSoundName(sheet, "altgunfire", &out->altGunSound);
    }
    // Without an [armaments] section, all three burst values keep their defaults.
    if (VeFailed(sheet->SelectSection("armaments"))) return;
    const VehicleArchetypeData defaults;
    out->fireRate = ArmamentValue(sheet, "firerate", defaults.fireRate, false);
    // The cap is reported with the file's own text, and only after junk values have already fallen
    // back.
    if (out->fireRate > kMaxVehicleFireRate) {
        TwErrorReportDetail(kVehicleModule, __LINE__, "Fire rate cut to 600:", PropertyText(sheet, "firerate").c_str());
        out->fireRate = kMaxVehicleFireRate;
    }
    out->fireOn = ArmamentValue(sheet, "fireon", defaults.fireOn, true);
    // The cycle is burst plus pause. For example, fireon 2 and fireoff 3 give a cycle of 5
    // seconds. A missing fireoff makes the gun fire continuously.
    out->burstCycle = out->fireOn + ArmamentValue(sheet, "fireoff", 0, true);
}

bool LoadVehicleArchetype(const char* name, VehicleArchetypeData* out) {
    const std::string path = std::string(".\\objects\\ground\\") + name + "\\ground.ini";
    IVeProperty* sheet = LoadPropertyFile(path.c_str());
    if (!sheet) {
        TwErrorReport(kVehicleModule, __LINE__, ("Couldn't open AI file " + path).c_str());
        return false;
    }
    ReadVehicleSettings(sheet, out);
    sheet->Release();
    return true;
}

bool LoadGroundArchetype(const char* name, GroundArchetypeData* out) {
    const std::string folder = std::string(".\\objects\\ground\\") + name + "\\";
    // Without the property components no file can be read: that is not a
    // missing ground.ini.
    IVeProperty* probe = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    // Creating and releasing one property object shows whether the component can be made at all,
    // so that failure is reported apart from a missing file.
    if (!probe) {
        TwErrorReport(kGroundModule, __LINE__, "Ran out of memory in TwGroundObject_ITwGroundObject_LoadObject.");
        return false;
    }
    probe->Release();
    IVeProperty* sheet = LoadPropertyFile((folder + "ground.ini").c_str());
    if (!sheet) {
        TwErrorReportDetail(kGroundModule, __LINE__, "Couldn't load :", (folder + "ground.ini").c_str());
        return false;
    }
    std::vector<std::string> models;
    ReadGroundSettings(sheet, out, &models);
    sheet->Release();
    // The image path is swapped so textures resolve under objects\ground\textures\, then restored
    // after the models are read, whatever their outcome.
    const std::string previousPath = gfx::GetImagePath() ? gfx::GetImagePath() : "";
    gfx::SetImagePath("objects\\ground\\textures\\");
    out->stageCount = 0;
    for (const std::string& model : models) {
        gfx::Clump* clump = ReadClumpFile(folder + model, kGroundModule, __LINE__);
        if (!clump) {
            // Once the intact model has loaded, a failed damage model is skipped and later stages
            // move down. With at most 1 + 5 names, stageCount never exceeds kMaxGroundStages.
            if (out->stageCount == 0) break;  // no intact model: nothing else counts
            continue;
        }
        LightStageModel(clump, *out);
        out->stages[out->stageCount++] = clump;
    }
    gfx::SetImagePath(previousPath.c_str());
    if (out->stageCount == 0) {
        TwErrorReport(kGroundModule, __LINE__, "Clump not loaded in TwGroundObject_ITwGroundObject_LoadObject.");
        return false;
    }
    PortLog("ground object %s: %d stages, endurance %.1f, flags %x", name, out->stageCount, double(out->endurance), out->soft ? 1 : 0);
    return true;
}

void FreeGroundArchetype(GroundArchetypeData* data) {
    // Each stage is destroyed and nulled, and stageCount is zeroed, so a second call or a later
    // LoadGroundArchetype finds nothing to free.
    for (gfx::Clump*& stage : data->stages) {
        if (stage) gfx::DestroyClump(stage);
        stage = nullptr;
    }
    data->stageCount = 0;
}

float GroundHeightAt(gfx::World* world, float x, float z, float fallback) {
    if (!world) return fallback;
    const gfx::BBox* box = gfx::GetWorldBox(world);
    gfx::Intersection line;
    line.type = gfx::kIntersectLine;
    // The segment runs straight down at (x, z) from the top to the bottom of the world's box, so
    // every ground surface under that point is crossed.
    line.line = {{x, box->sup.y, z}, {x, box->inf.y, z}};
    HighestHit highest{fallback};
    gfx::ForAllWorldIntersections(world, &line, &NoteGroundHit, &highest);
    return highest.hit ? highest.y : fallback;
}

}  // namespace game
