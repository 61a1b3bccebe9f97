#pragma once
// Small scenes for the game's object, weapon, landscape and camera tests:
// cube models made in code, a data folder with a flat map and an ordnance
// table, and a stand-in plane that answers the properties weapons read.

#include <cstdint>
#include <string>

#include "game/objects/itw_object.h"
#include "game/weapons/itw_weapons.h"
#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/geometry.h"
#include "gfx/core/material.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/fixtures/temp_folder.h"

namespace fixtures {

// A cube of half-size `half` around its frame's origin at `at`, faces
// wound both ways so segments meet it from inside and out.
inline gfx::Clump* CubeClump(float half, gfx::V3d at = {0, 0, 0}) {
    const gfx::V3d corners[8] = {{-half, -half, -half}, {half, -half, -half}, {-half, half, -half}, {half, half, -half},
                                 {-half, -half, half},  {half, -half, half},  {-half, half, half},  {half, half, half}};
    const std::uint16_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}};
    gfx::Geometry* geometry = gfx::CreateGeometry(8, 24, gfx::kGeometryPositions);
    geometry->morphTargets[0].positions.assign(corners, corners + 8);
    geometry->morphTargets[0].sphere = gfx::BoundingSphereOf(corners, 8);
    geometry->triangles.clear();
    for (const auto& q : quads) {
        geometry->triangles.push_back({{q[0], q[1], q[2]}, 0});
        geometry->triangles.push_back({{q[0], q[2], q[3]}, 0});
        geometry->triangles.push_back({{q[2], q[1], q[0]}, 0});
        geometry->triangles.push_back({{q[3], q[2], q[0]}, 0});
    }
    geometry->materials.push_back(gfx::CreateMaterial());
    gfx::Clump* clump = gfx::CreateClump();
    gfx::Frame* frame = gfx::CreateFrame();
    gfx::GetFrameMatrix(frame)->pos = at;
    gfx::UpdateFrame(frame);
    clump->object.frame = frame;
    gfx::Atomic* atomic = gfx::CreateAtomic();
    gfx::SetAtomicGeometry(atomic, geometry);
    gfx::DestroyGeometry(geometry);  // the atomic holds it
    gfx::SetFrame(&atomic->object, frame);
    gfx::AddAtomic(clump, atomic);
    return clump;
}

// A flat world: one sector, two triangles facing up at height 0, from
// (low, low) to (low + size, low + size).
inline std::string FlatWorld(float size, float low = 0) {
    RwWorld world;
    world.format = 0x02 | 0x10;
    RwMaterial material;
    world.materials.push_back(material);
    RwSector sector;
    const float high = low + size;
    sector.positions = {{low, 0, low}, {high, 0, low}, {low, 0, high}, {high, 0, high}};
    sector.normals.assign(4, {0, 1, 0});
    sector.polygons = {{0, {0, 2, 1}}, {0, {1, 2, 3}}};
    FitSectorBox(sector);
    world.sectors.push_back(sector);
    return WriteWorld(world);
}

// Bullets, bombs, rockets and flak without launch jitter.
inline const char* kTestOrdnance =
    "[ordinance1]\nname=bullet\nreleasespeed=420\nmaxspeed=10\naccel=0\ndamage=2\nblast=0\nsize=0.25\njitter=0\n"
    "[ordinance2]\nname=bomb\nreleasespeed=0\nmaxspeed=4\naccel=0\ndamage=150\nblast=30\nsize=1\njitter=0\n"
    "[ordinance3]\nname=rocket\nreleasespeed=150\nmaxspeed=8\naccel=220\ndamage=72\nblast=12\nsize=1\njitter=0\n"
    "[ordinance4]\nname=flak\nreleasespeed=380\nmaxspeed=10\naccel=0\ndamage=3\nblast=0\nsize=0.3\njitter=0\n";

// A data folder with maps\flat (a 1000-unit flat world, fog colour) and
// the ordnance table.
inline void WriteFlatGameFolder(const TempFolder& folder) {
    folder.Write("maps/flat/map.ini", "[appearance]\nbsp=flat\nheightadjust=-20\nfogcolour=150 160 170 255\n");
    WriteBinaryFile((folder.path() / "maps/flat/flat.bsp").string(), FlatWorld(1000));
    folder.Write("objects/ordinance/ordinance.ini", kTestOrdnance);
}

// The slots every stand-in object shares: held by no count, told nothing it
// does not answer; each test's object adds its properties and reactions.
class StubObject : public ITwObject {
public:
    VeResult QueryInterface(std::uint32_t, void** out) override {
        *out = this;
        return kVeOk;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    VeResult ClearLandscapeLink() override { return kVeOk; }
    VeResult ReleaseLandscape() override { return kVeOk; }
    VeResult Init(const TwInstanceRecord*) override { return kVeOk; }
    VeResult End() override { return kVeOk; }
    VeResult SetProperty(std::int32_t, const void*) override { return kVeOutOfRange; }
    VeResult Draw(gfx::Camera*) override { return kVeOk; }
    VeResult Update() override { return kVeOk; }
    VeResult HandleEvent(const InputEvent*) override { return kVeFail; }
    VeResult Damage(float, std::int32_t) override { return kVeOk; }
    std::int32_t IsDead() override { return 0; }
};

// Weapons that do nothing; a test's weapons record what `Fire` is given.
class StubWeapons : public ITwWeapons {
public:
    VeResult QueryInterface(std::uint32_t, void** out) override {
        *out = this;
        return kVeOk;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    VeResult ClearLandscapeLink() override { return kVeOk; }
    VeResult ReleaseLandscape() override { return kVeOk; }
    VeResult Init() override { return kVeOk; }
    VeResult End() override { return kVeOk; }
    VeResult SetProperty(std::int32_t, const void*) override { return kVeOk; }
    VeResult GetProperty(std::int32_t, void**) override { return kVeFail; }
    VeResult Draw(gfx::Camera*, float) override { return kVeOk; }
    VeResult Update() override { return kVeOk; }
    VeResult Reserved11() override { return kVeOk; }
    VeResult Reserved12() override { return kVeOk; }
    VeResult Reserved13() override { return kVeOk; }
    VeResult Fire(std::int32_t, const gfx::Matrix*, const gfx::V3d*, ITwObject*) override { return kVeOk; }
    VeResult Reset() override { return kVeOk; }
    VeResult KeepPreviousPositions() override { return kVeOk; }
};

// A plane as weapons see it: a matrix, type flags, groups, flight values
// (back and starboard lengths) and the damage it took.
class TestPlane final : public StubObject {
public:
    TestPlane(gfx::V3d position, float reach, std::int32_t groups) : groups_(groups) {
        matrix_.pos = position;
        flight_[kFlightBackLength] = reach;
        flight_[kFlightStarboardLength] = reach;
    }
    float damage = 0;
    int hits = 0;
    std::int32_t lastAttacker = 0;

    VeResult GetProperty(std::int32_t number, void** out) override {
        switch (number) {
        case kPropRight: *out = &matrix_; return kVeOk;
        case kPropTypeFlags: *out = reinterpret_cast<void*>(std::intptr_t(kTypeFlagPlane | kTypeFlagSoft)); return kVeOk;
        case kPropGroups: *out = reinterpret_cast<void*>(std::intptr_t(groups_)); return kVeOk;
        case kPropFlightValues: *out = flight_; return kVeOk;
        default: *out = nullptr; return kVeOutOfRange;
        }
    }
    VeResult Damage(float amount, std::int32_t attacker) override {
        damage += amount;
        ++hits;
        lastAttacker = attacker;
        return kVeOk;
    }

private:
    gfx::Matrix matrix_ = gfx::IdentityMatrix();
    float flight_[23] = {};
    std::int32_t groups_;
};

}  // namespace fixtures
