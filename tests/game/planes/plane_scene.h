#pragma once
// Planes over a flat 1000-unit map and a stand-in game that counts what
// they fire and finds them by identifier and group: the scene of the plane
// and AI pilot tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/factory.h"
#include "game/landscape/itw_landscape.h"
#include "game/planes/itw_plane.h"
#include "game/planes/plane_core.h"
#include "game/weapons/itw_weapons.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/game/game_scene.h"
#include "tests/game/stand_in_game.h"

namespace plane_test {

constexpr float kPlaneStep = 1.0f / 60.0f;

// Counts what the planes fire, by kind, and keeps the last launch.
class CountingWeapons final : public fixtures::StubWeapons {
public:
    int fired[4] = {};
    // The last launch of each kind: matrix and velocity.
    gfx::Matrix launch[4] = {};
    gfx::V3d launchVelocity[4] = {};
    VeResult Fire(std::int32_t kind, const gfx::Matrix* matrix, const gfx::V3d* velocity, ITwObject*) override {
        if (kind < 0 || kind >= 4) return kVeOk;
        ++fired[kind];
        if (matrix) launch[kind] = *matrix;
        if (velocity) launchVelocity[kind] = *velocity;
        return kVeOk;
    }
};

class PlaneGame : public fixtures::StandInGame {
public:
    CountingWeapons weapons;
    float enemyEndurance = 1, difficulty = 1;
    std::int32_t cheats[4] = {};  // boost, infinite ammunition, invulnerability
    ITwWeapons* GetWeapons() override { return &weapons; }
    std::int32_t GetCheat(std::int32_t which) override { return which >= 1 && which <= 3 ? cheats[which] : 0; }
    float GetEnemyEndurance() override { return enemyEndurance; }
    float GetDifficultyFactor() override { return difficulty; }

    // Objects found by identifier and group once enlisted (live ones only,
    // the nearest at more than 0.1 squared from the point, as the game
    // finds them); centred texts kept as drawn.
    std::vector<ITwObject*> enlisted;
    std::vector<std::pair<int, std::string>> centredTexts;
    void Enlist(ITwObject* object) {
        enlisted.push_back(object);
        const std::int32_t mask = ObjectInt(object, kPropGroups);
        for (int group = 0; group < 10; ++group)
            if (mask & (1 << group)) groups[group].push_back(object);
    }
    ITwObject* FindById(std::int32_t identifier) override {
        for (ITwObject* object : enlisted)
            if (ObjectIdentifier(object) == identifier && !object->IsDead()) return object;
        return nullptr;
    }
    ITwObject* FindNearest(std::int32_t selector, const gfx::V3d* position) override {
        if (selector > 0) return FindById(selector);
        if (selector < -9 || !position) return nullptr;
        ITwObject* nearest = nullptr;
        float best = 1e8f;
        for (ITwObject* object : groups[-selector]) {
            const gfx::Matrix* m = object->IsDead() ? nullptr : ObjectMatrix(object);
            if (!m) continue;
            const gfx::V3d d = gfx::Sub(m->pos, *position);
            const float distance = gfx::Dot(d, d);
            if (distance > 0.1f && distance < best) best = distance, nearest = object;
        }
        return nearest;
    }
    VeResult DrawCentredText(std::int32_t y, const char* text) override {
        centredTexts.push_back({y, text ? text : ""});
        return kVeOk;
    }
};

constexpr const char* kScoutIni =
    "[physics]\nmass=1\ndivespeed=200\nhighspeed=100\ncruisespeed=60\nclimbspeed=40\nstallspeed=30\naccel=50\n"
    "highlift=1\nlowlift=0.5\nhighroll=90\nlowroll=30\nhighpitch=45\nlowpitch=15\n"
    "[collision]\nfrontlength=3\nbacklength=4\ndownlength=2\n"
    "[armaments]\nendurance=10\nfirerate=10\nfireon=1\nfireoff=2\n"
    "[appearance]\ndff=scout.dff\n";

struct PlaneScene {
    fixtures::TempFolder folder;
    std::unique_ptr<fixtures::WorkingFolder> cwd;
    PlaneGame game;
    ITwLandscape* landscape = nullptr;
    ITwPlane* archetype = nullptr;
    std::vector<ITwPlane*> planes;

    // The flat map is 1000 wide from the origin unless `mapLow` and
    // `mapSize` make it another.
    explicit PlaneScene(float mapLow = 0, float mapSize = 1000) {
        fixtures::WriteFlatGameFolder(folder);
        if (mapSize != 1000 || mapLow != 0)
            fixtures::WriteBinaryFile((folder.path() / "maps/flat/flat.bsp").string(), fixtures::FlatWorld(mapSize, mapLow));
        folder.Write("objects/planes/scout/plane.ini", kScoutIni);
        fixtures::WriteBinaryFile((folder.path() / "objects/planes/scout/scout.dff").string(),
                                  fixtures::WriteClump(fixtures::PlaneClump()));
        folder.Write("objects/planes/ghost/plane.ini", "[physics]\n[collision]\n[armaments]\n[appearance]\ndff=ghost.dff\n");
        folder.Write("objects/planes/broken/plane.ini", "[physics]\n[armaments]\n[appearance]\ndff=scout.dff\n");
        cwd = std::make_unique<fixtures::WorkingFolder>(folder.path());
        landscape = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
        EXPECT_EQ(landscape->Load("flat"), kVeOk);
    }
    ~PlaneScene() {
        for (ITwPlane* plane : planes) {
            plane->End();
            plane->Release();
        }
        landscape->End();
        landscape->Release();
    }

    ITwPlane* NewPlane() {
        ITwPlane* plane = CreateInstanceAs<ITwPlane>(kClassTwAiPlane, kIidTwAiPlane);
        EXPECT_NE(plane, nullptr);
        plane->SetProperty(kPropLandscape, landscape);
        plane->SetProperty(kPropWorld, landscape->GetWorld());
        planes.push_back(plane);
        return plane;
    }

    ITwPlane* Archetype() {
        if (!archetype) {
            archetype = NewPlane();
            EXPECT_EQ(archetype->LoadByName("scout"), kVeOk);
        }
        return archetype;
    }

    // An instance of the scout at `at`, flying level along +z.
    // The record of the next instance of the scout at `at`, level along +z.
    TwPlaneInstanceRecord Record(gfx::V3d at, std::int32_t groups = 1 << 8, std::int32_t typeFlags = kTypeFlagPlane) {
        TwPlaneInstanceRecord record;
        record.identifier = int(planes.size()) + 1;
        record.matrix.pos = at;
        record.endurance = 10;
        record.groups = groups;
        record.typeFlags = typeFlags;
        record.highSpeed = 100;
        record.ordnanceType = kLoadBombs;
        record.ordnanceCount = 2;
        return record;
    }

    ITwPlane* Place(TwPlaneInstanceRecord record) {
        record.archetype = Archetype();
        ITwPlane* plane = NewPlane();
        EXPECT_EQ(plane->Init(&record), kVeOk);
        plane->SetProperty(kPropMatrix, &record.matrix);  // level, without the raised nose
        return plane;
    }

    ITwPlane* Instance(gfx::V3d at, std::int32_t groups = 1 << 8, std::int32_t typeFlags = kTypeFlagPlane) {
        return Place(Record(at, groups, typeFlags));
    }
};

inline game::PlaneCore& Core(ITwPlane* plane) { return *game::PlaneCoreOf(plane); }

}  // namespace plane_test
