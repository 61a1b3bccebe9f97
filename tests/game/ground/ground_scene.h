#pragma once
// A scene for the ground object and vehicle tests: a data folder with the
// flat map, ground.ini files and models written by the test, the flat
// landscape's world, the error log in the folder, a stand-in game whose
// FindNearest and weapons are recorded, and a recording stand-in of the
// effects service.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/factory.h"
#include "game/errors/error_log.h"
#include "game/ground/ground_damage.h"
#include "game/ground/itw_ground_object.h"
#include "game/landscape/itw_landscape.h"
#include "game/missions/instance_records.h"
#include "game/weapons/itw_weapons.h"
#include "gfx/core/frame.h"
#include "gfx/core/world.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/game/game_scene.h"
#include "tests/game/stand_in_game.h"

namespace fixtures {

// What the ground objects asked of the effects service, in order.
struct EffectCall {
    std::string what;  // "burst", "column", "soft column", "wreck light", "explosion light", "sound"
    gfx::V3d position{};
    float a = 0, b = 0, c = 0;  // size; or height, radius, intensity; or volume
    std::string sound;          // the played sound's file
};

struct EffectRecorder {
    std::vector<EffectCall> calls;
    std::vector<std::string> loaded;  // index -> path
    std::map<std::string, int> instances;

    int Count(const std::string& what) const {
        int n = 0;
        for (const EffectCall& call : calls) n += call.what == what ? 1 : 0;
        return n;
    }
    const EffectCall* Last(const std::string& what) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }
    static inline EffectRecorder* current = nullptr;

    static void Note(const char* what, const gfx::V3d& p, float a, float b = 0, float c = 0, std::string sound = {}) {
        current->calls.push_back({what, p, a, b, c, std::move(sound)});
    }
    static void Burst(const gfx::V3d& p, float size) { Note("burst", p, size); }
    static void Column(const gfx::V3d& p, float size) { Note("column", p, size); }
    static void SoftColumn(const gfx::V3d& p, float size) { Note("soft column", p, size); }
    static void Glow(float height, float radius, float intensity) { Note("wreck light", {}, height, radius, intensity); }
    static void Light(const gfx::V3d& p, float size) { Note("explosion light", p, size); }
    static int Load(const char* path, int count) {
        auto& loaded = current->loaded;
        for (std::size_t i = 0; i < loaded.size(); ++i)
            if (loaded[i] == path) return int(i);
        loaded.push_back(path);
        current->instances[path] = count;
        return int(loaded.size()) - 1;
    }
    static void Play(int index, const gfx::V3d& p, float volume) {
        const bool known = index >= 0 && std::size_t(index) < current->loaded.size();
        Note("sound", p, volume, 0, 0, known ? current->loaded[std::size_t(index)] : "?");
    }
    static constexpr game::GroundEffectCalls kCalls = {&Burst, &Column, &SoftColumn, &Glow, &Light, &Load, &Play};

    EffectRecorder() {
        current = this;
        game::UseGroundEffects(&kCalls);
    }
    ~EffectRecorder() {
        game::UseGroundEffects(nullptr);
        current = nullptr;
    }
};

// Weapons that keep what they were asked to fire.
class RecordingWeapons final : public StubWeapons {
public:
    struct Shot {
        std::int32_t kind;
        gfx::Matrix launch;
        bool withVelocity;
        ITwObject* owner;
    };
    std::vector<Shot> shots;
    VeResult fireResult = kVeOk;

    VeResult Fire(std::int32_t kind, const gfx::Matrix* launch, const gfx::V3d* velocity, ITwObject* owner) override {
        if (VeFailed(fireResult)) return fireResult;
        shots.push_back({kind, *launch, velocity != nullptr, owner});
        return kVeOk;
    }
};

// A target as a vehicle sees it: a matrix, a speed and whether it lives.
class AimTargetObject final : public StubObject {
public:
    gfx::Matrix matrix = gfx::IdentityMatrix();
    float speed = 0;
    bool dead = false;

    explicit AimTargetObject(gfx::V3d position) { matrix.pos = position; }
    VeResult GetProperty(std::int32_t number, void** out) override {
        switch (number) {
        case kPropRight: *out = &matrix; return kVeOk;
        case kPropSpeed: *out = &speed; return kVeOk;
        default: *out = nullptr; return kVeOutOfRange;
        }
    }
    std::int32_t IsDead() override { return dead ? 1 : 0; }
};

// The stand-in game with a nearest-member search over its group lists and
// the recording weapons.
class GroundGame final : public StandInGame {
public:
    RecordingWeapons weapons;
    std::vector<std::int32_t> nearestAsked;

    ITwWeapons* GetWeapons() override { return &weapons; }
    ITwObject* FindNearest(std::int32_t selector, const gfx::V3d* from) override {
        nearestAsked.push_back(selector);
        if (selector > 0 || selector < -9 || !from) return nullptr;
        ITwObject* best = nullptr;
        float bestDistance = 0;
        for (ITwObject* object : groups[-selector]) {
            const gfx::Matrix* m = ObjectMatrix(object);
            if (!m || object->IsDead()) continue;
            const gfx::V3d d = gfx::Sub(m->pos, *from);
            const float distance = gfx::Dot(d, d);
            if (!best || distance < bestDistance) best = object, bestDistance = distance;
        }
        return best;
    }
};

// A model: a ground-hugging box at its root frame, and, when asked, a
// turret frame 2 up with a gun frame 1 ahead of it.
inline std::string GroundModel(bool withTurret, float half = 2) {
    RwClump clump;
    clump.frames.push_back({});
    if (withTurret) {
        RwFrame turret;
        turret.pos = {0, 2, 0};
        turret.parent = 0;
        clump.frames.push_back(turret);
        RwFrame gun;
        gun.pos = {0, 0, 1};
        gun.parent = 1;
        clump.frames.push_back(gun);
    }
    RwGeometry geometry;
    geometry.positions = {{-half, 0, -half}, {half, 0, -half}, {0, 2 * half, half}};
    geometry.triangles = {{{0, 1, 2}, 0}};
    geometry.materials.push_back({});
    clump.geometries.push_back(geometry);
    clump.atomics.push_back({});
    return WriteClump(clump);
}

struct GroundScene {
    TempFolder folder;
    std::unique_ptr<WorkingFolder> cwd;
    GroundGame game;
    EffectRecorder effects;
    ITwLandscape* landscape = nullptr;
    gfx::World* world = nullptr;
    std::vector<ITwGroundObject*> made;
    std::vector<std::unique_ptr<TwVehicleInstanceRecord>> records;

    GroundScene() {
        WriteFlatGameFolder(folder);
        cwd = std::make_unique<WorkingFolder>(folder.path());
        TwError_Open((folder.path() / "TarnwingErrorLog.txt").string().c_str());
        landscape = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
        if (landscape && !VeFailed(landscape->Load("flat"))) world = landscape->GetWorld();
    }
    ~GroundScene() {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            (*it)->End();
            (*it)->Release();
        }
        if (landscape) {
            landscape->End();
            landscape->Release();
        }
        TwError_Close();
    }

    // objects/ground/<name>/ground.ini and the named models.
    void WriteObject(const std::string& name, const std::string& ini, const std::vector<std::string>& models,
                     bool withTurret = false) {
        folder.Write("objects/ground/" + name + "/ground.ini", ini);
        for (const std::string& model : models) folder.Write("objects/ground/" + name + "/" + model, GroundModel(withTurret));
    }

    ITwGroundObject* Make(std::uint32_t classNumber) {
        auto* object = CreateInstanceAs<ITwGroundObject>(classNumber, kIidTwGroundObject);
        if (object) made.push_back(object);
        return object;
    }
    // An archetype loaded by name: null when LoadByName fails (it is kept
    // alive in `made` either way).
    ITwGroundObject* Archetype(const char* name, std::uint32_t classNumber = kClassTwGroundObject) {
        ITwGroundObject* archetype = Make(classNumber);
        if (!archetype) return nullptr;
        archetype->Init(nullptr);
        return VeFailed(archetype->LoadByName(name)) ? nullptr : archetype;
    }
    // A placed object in the world, made from a fresh vehicle record (a
    // ground object reads only its common part).
    ITwGroundObject* Place(ITwGroundObject* archetype, gfx::V3d position, std::uint32_t classNumber = kClassTwGroundObject,
                           const TwVehicleInstanceRecord* fields = nullptr) {
        auto& record = records.emplace_back(std::make_unique<TwVehicleInstanceRecord>());
        if (fields) *record = *fields;
        record->archetype = archetype;
        record->matrix.pos = position;
        record->endurance = ObjectEndurance(archetype);
        record->identifier = int(records.size());
        ITwGroundObject* object = Make(classNumber);
        if (!object || VeFailed(object->Init(record.get()))) return nullptr;
        if (world) object->SetProperty(kPropWorld, world);
        return object;
    }

    std::string ErrorLog() const {
        std::ifstream file(folder.path() / "TarnwingErrorLog.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

}  // namespace fixtures
