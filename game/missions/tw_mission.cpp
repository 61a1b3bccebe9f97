// The mission (module twopgame, class TwMission, a singleton): reads
// missions\<number>\mission.ini (mission_file.h), makes the landscape and
// the archetypes - ground objects and vehicles (ITwGroundObject) and AI
// planes (ITwPlane), each loaded by name - chooses the texture budget's
// levels for the map, the objects and the planes (texture_budget.h),
// places the mission's objects in the game (CreateObjects, again on every
// restart), keeps the mission clock and answers the end check, the score
// and the remaining time (mission_goals.h). The game object (tw_game.cpp)
// creates it in Start and drives it; the editor's slots wait for the
// mission editor.

#include "game/missions/tw_mission.h"

#include <string>
#include <type_traits>
#include <vector>

#include "framework/factory.h"
#include "framework/framework_object.h"
#include "framework/ive_property.h"
#include "game/game_object/itw_game.h"
#include "game/ground/itw_ground_object.h"
#include "game/landscape/itw_landscape.h"
#include "game/landscape/map_settings.h"
#include "game/missions/itw_mission.h"
#include "game/missions/mission_file.h"
#include "game/missions/texture_budget.h"
#include "game/planes/plane_settings.h"
#include "gfx/core/texture_scaling.h"
#include "gfx/core/world.h"
#include "render/modern/modern_look.h"
#include "startup/log.h"

namespace {

// Offset margin: a mission position of (100, 100, 100) lands on the world box's lowest corner.
constexpr float kDefaultOffsetMargin = 100.0f;
constexpr std::int32_t kMissionKindMask = 448;
constexpr std::int32_t kDrawnAndUpdated = 5;
// Used in place of kDrawnAndUpdated for planes whose record carries kTypeFlagPlayer.
constexpr std::int32_t kPlayerFlags = 7;

// Set by SetMissionPlayerCount and read when placements are read in Load. Above 1, it makes the
// first archetypes' planes player planes.
int gMissionPlayers = 1;

// Holds the reference that MakeArchetype returned, which ReleaseAll ends and releases.
struct Archetype {
    std::string name;
    ITwObject* object = nullptr;
};

// Returns the archetype with a reference, or null with `*failure` set. A creation failure sets
// kVeFail for every kind.
template <class Interface>
Interface* MakeArchetype(std::uint32_t classNumber, std::uint32_t iid, std::int32_t typeFlags, const char* name,
                         gfx::World* world, ITwLandscape* landscape, VeResult* failure) {
    Interface* object = CreateInstanceAs<Interface>(classNumber, iid);
    if (!object) {
        *failure = kVeFail;
        return nullptr;
    }
    object->Init(nullptr);
    // Planes are given the world and the landscape before they load;
    // ground archetypes stand in no world.
    if (typeFlags == kTypeFlagAirArchetype) {
        if (world) object->SetProperty(kPropWorld, world);
        if (landscape) object->SetProperty(kPropLandscape, landscape);
    }
    SetObjectInt(object, kPropTypeFlags, typeFlags);
    const VeResult loaded = object->LoadByName(name);
    // A ground or vehicle archetype without its model stays listed: its
    // instances fail their Init and are skipped, the mission goes on. A
    // plane that cannot load ends the mission's load.
    if (VeFailed(loaded) && typeFlags != kTypeFlagAirArchetype) return object;
    if (VeFailed(loaded)) {
        // A failed plane is ended and released here, so the caller never holds it. `*failure`
        // carries the load's own code back to LoadFrom.
        object->End();
        object->Release();
        *failure = loaded;
        return nullptr;
    }
    return object;
}

// Shared through `instance`, which CreateTwMission sets. The destructor clears it only while it
// still points at this object.
class TwMission final : public FrameworkObject<ITwMission, kIidTwMission> {
public:
    static inline TwMission* instance = nullptr;

    ~TwMission() override {
        ReleaseAll();
        if (instance == this) instance = nullptr;
    }

    // ReleaseAll runs even when the file then turns out to be missing, so a failed load leaves an
    // empty mission. number_ is set before LoadFrom, which passes it to the renderer. Mission 3
    // reads .\missions\3\mission.ini.
    VeResult Load(std::int32_t number) override {
        ReleaseAll();
        const std::string path = ".\\missions\\" + std::to_string(number) + "\\mission.ini";
        IVeProperty* sheet = game::LoadPropertyFile(path.c_str());
        if (!sheet) {
            PortLog("TwMission_Load: cannot open %s", path.c_str());
            return kVeFail;
        }
        number_ = number;
        const VeResult result = LoadFrom(sheet);
        // The sheet is released whether or not LoadFrom succeeded; what it gave is already in
        // header_ and placements_.
        sheet->Release();
        if (VeFailed(result)) PortLog("TwMission_Load: mission %d not loaded (0x%08X)", number, unsigned(result));
        return result;
    }

    // Ends and releases the ground, air and vehicle archetypes, then the landscape. world_ came
    // from the landscape and is cleared with it. Placements are emptied, so CreateObjects after
    // this places nothing, and a second call finds nothing to release.
    VeResult ReleaseAll() override {
        for (std::vector<Archetype>* list : {&ground_, &air_, &vehicles_}) {
            for (Archetype& archetype : *list) {
                archetype.object->End();
                archetype.object->Release();
            }
            list->clear();
        }
        if (landscape_) landscape_->End();
        if (landscape_) landscape_->Release();
        landscape_ = nullptr;
        world_ = nullptr;
        placements_ = {};
        return kVeOk;
    }

    // The mission clock, reset by LoadFrom and CreateObjects. It feeds the time-limit check and
    // the remaining-time text.
    VeResult Update() override {
        elapsed_ += StepLength(game_);
        return kVeOk;
    }

    // Runs on every start and restart. The result goes back to 0, every record is placed again in
    // the order ground, air, vehicles, and the clock restarts once all are placed. An instance
    // whose object fails Init is skipped.
    VeResult CreateObjects(ITwGame* game) override {
        game_ = game;
        result_ = 0;
        if (!game) return kVeFail;
        game->SetLandscape(landscape_);
        // The objects keep a pointer to their record: placements_ outlives them.
        for (TwInstanceRecord& record : placements_.ground)
            Place<ITwGroundObject>(kClassTwGroundObject, kIidTwGroundObject, record, ground_, kDrawnAndUpdated);
        // Player planes, flagged by ReadMissionPlacements from the "player" key or the player
        // count, get kPlayerFlags.
        for (TwPlaneInstanceRecord& record : placements_.air)
            Place<ITwPlane>(kClassTwAiPlane, kIidTwAiPlane, record, air_,
                              (record.typeFlags & kTypeFlagPlayer) ? kPlayerFlags : kDrawnAndUpdated);
        for (TwVehicleInstanceRecord& record : placements_.vehicles) {
            // Place returns vehicles with a reference so their position can be written back; that
            // reference is dropped right after.
            ITwObject* vehicle = Place<ITwGroundObject>(kClassTwAiGround, kIidTwGroundObject, record, vehicles_, kDrawnAndUpdated);
            // Writing the position back settles the vehicle on the ground.
            if (void* position = ObjectPointer(vehicle, kPropPosition)) vehicle->SetProperty(kPropPosition, position);
            if (vehicle) vehicle->Release();
        }
        elapsed_ = 0;
        return kVeOk;
    }

    // The mission editor saves its edits.
    VeResult Save(std::int32_t) override { return kVeFail; }

    // Only stores the text. Without a time limit, the earlier text is kept.
    VeResult DrawTime(ITwCamera*) override {
        if (header_.goals.timeLimit > 0) lastTimeText_ = game::RemainingTimeText(header_.goals.timeLimit, elapsed_);
        return kVeOk;
    }
    // The editor slots return kVeOk and do nothing.
    VeResult DrawEditorOverlay(ITwCamera*) override { return kVeOk; }
    VeResult DrawText(std::int32_t, std::int32_t, const char*) override { return kVeOk; }
    VeResult EditorInput(const InputEvent*) override { return kVeOk; }

    // result_ is passed back as `current`. Once set, it stays until a time-out, a broken protect
    // goal or a fully met destroy set replaces it.
    std::int32_t CheckEnd() override {
        result_ = game::CheckMissionEnd(header_.goals, elapsed_, result_, &TwMission::GroupAlive, this);
        return result_;
    }
    // Uses the result of the last CheckEnd, so before any check there is no victory bonus.
    std::int32_t GetScore() override { return game::MissionScore(header_.goals, result_, &TwMission::GroupAlive, this); }

private:
    // The alive percentage comes from the game; it is 0 while no game has been given.
    static float GroupAlive(int group, void* user) {
        ITwGame* game = static_cast<TwMission*>(user)->game_;
        return game ? game->GetGroupAlive(group) : 0.0f;
    }

    // Order: header; landscape, after its map's texture levels are chosen; the renderer's mission
    // start; offset; then the ground, air and vehicle archetypes, each after choosing its texden
    // section's levels. Placements come last, because their default endurance and high speed come
    // from the archetypes. The first failing archetype kind stops the later kinds.
    VeResult LoadFrom(IVeProperty* sheet) {
        if (VeFailed(game::ReadMissionHeader(sheet, &header_))) return kVeFail;
        IVeProperty* texden = game::LoadPropertyFile("texden.ini");
        // An empty map name loads no landscape. world_ then stays null, planes get no world, and
        // no default offset is derived.
        if (!header_.map.empty()) {
            landscape_ = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
            // Levels are installed before Load, using the section named after the map.
            ChooseTextureLevels(texden, header_.map.c_str(), game::kMapTextureBudget);
            if (!landscape_ || VeFailed(landscape_->Load(header_.map.c_str()))) {
                if (texden) texden->Release();
                return kVeFail;
            }
            world_ = landscape_->GetWorld();
        }
        render::modern::BeginMission(number_, header_.map, world_);
        // Without an offset key, the offset is the world box's lower corner minus 100 on each
        // axis. A corner of (-500, 0, -500) gives (-600, -100, -600).
        if (!header_.hasOffset && world_) {
            const gfx::BBox* box = gfx::GetWorldBox(world_);
            header_.offset = {box->inf.x - kDefaultOffsetMargin, box->inf.y - kDefaultOffsetMargin, box->inf.z - kDefaultOffsetMargin};
        }
        elapsed_ = 0;
        VeResult failure = kVeOk;
        ChooseTextureLevels(texden, "objects", game::kObjectTextureBudget);
        MakeArchetypes<ITwGroundObject>(header_.groundArchetypes, kClassTwGroundObject, kIidTwGroundObject, kTypeFlagGround, ground_, &failure);
        ChooseTextureLevels(texden, "planes", game::kPlaneTextureBudget);
        if (!VeFailed(failure))
            MakeArchetypes<ITwPlane>(header_.airArchetypes, kClassTwAiPlane, kIidTwAiPlane, kTypeFlagAirArchetype, air_, &failure);
        // Switches back from the planes' levels to the objects section before the vehicles load.
        ChooseTextureLevels(texden, "objects", game::kObjectTextureBudget);
        if (!VeFailed(failure))
            MakeArchetypes<ITwGroundObject>(header_.vehicleArchetypes, kClassTwAiGround, kIidTwGroundObject, kTypeFlagGround, vehicles_,
                                            &failure);
        if (texden) texden->Release();
        // On failure the placements are never read; archetypes already made stay listed until the
        // next ReleaseAll.
        if (VeFailed(failure)) return failure;
        game::ArchetypeDefaults defaults{&TwMission::ArchetypeEndurance, &TwMission::ArchetypeHighSpeed, this};
        game::ReadMissionPlacements(sheet, header_, gMissionPlayers, defaults, &placements_);
        return kVeOk;
    }

    // A missing texden file or section gives zero costs, which fit any budget of 0 or more, so
    // every level is 0.
    void ChooseTextureLevels(IVeProperty* texden, const char* section, std::int32_t budget) {
        const game::TextureLevels levels = game::ChooseTextureLevels(game::ReadTextureCosts(texden, section), budget);
        textureLevels_ = levels;
        gfx::SetTextureHalvings({levels[0], levels[1], levels[2], levels[3]});
    }

    template <class Interface>
    void MakeArchetypes(const std::vector<std::string>& names, std::uint32_t classNumber, std::uint32_t iid, std::int32_t typeFlags,
                        std::vector<Archetype>& list, VeResult* failure) {
        for (const std::string& name : names) {
            Interface* object = MakeArchetype<Interface>(classNumber, iid, typeFlags, name.c_str(), world_, landscape_, failure);
            if (!object) return;
            list.push_back({name, static_cast<ITwObject*>(object)});
        }
    }

    // The default endurance for an instance is its archetype's own, or 1.0 when the index is
    // outside the list.
    static float ArchetypeEndurance(game::ArchetypeList list, int index, void* user) {
        auto* self = static_cast<TwMission*>(user);
        const std::vector<Archetype>& archetypes =
            list == game::ArchetypeList::Ground ? self->ground_ : list == game::ArchetypeList::Air ? self->air_ : self->vehicles_;
        return index >= 0 && std::size_t(index) < archetypes.size() ? ObjectEndurance(archetypes[std::size_t(index)].object) : 1.0f;
    }
    // Reads highSpeed from the plane archetype's flight values. It is 0 when the index is out of
    // range or the archetype has no such values.
    static float ArchetypeHighSpeed(int index, void* user) {
        auto* self = static_cast<TwMission*>(user);
        if (index < 0 || std::size_t(index) >= self->air_.size()) return 0.0f;
        const auto* values =
            static_cast<const game::FlightValues*>(ObjectPointer(self->air_[std::size_t(index)].object, kPropFlightValues));
        return values ? values->highSpeed : 0.0f;
    }

    // Creates, initialises and adds one placed object; returns it with a
    // reference for vehicles (released by the caller), else null.
    template <class Interface, class Record>
    ITwObject* Place(std::uint32_t classNumber, std::uint32_t iid, Record& record, const std::vector<Archetype>& archetypes,
                     std::int32_t flags) {
        // An index outside the archetype list places nothing.
        if (record.archetypeIndex < 0 || std::size_t(record.archetypeIndex) >= archetypes.size()) return nullptr;
        Interface* object = CreateInstanceAs<Interface>(classNumber, iid);
        if (!object) return nullptr;
        // The record gets its archetype before Init is called with it.
        record.archetype = archetypes[std::size_t(record.archetypeIndex)].object;
        // Ground and vehicle records take their archetype's type flags. Plane records keep the
        // flags ReadMissionPlacements chose: plane, and player where set.
        if (!std::is_same_v<Record, TwPlaneInstanceRecord>) record.typeFlags = ObjectTypeFlags(record.archetype);
        if (VeFailed(object->Init(&record))) {
            object->Release();
            return nullptr;
        }
        // The world, and for planes the landscape, are given after Init succeeds and before the
        // game takes the object.
        if (world_) object->SetProperty(kPropWorld, world_);
        if (std::is_same_v<Record, TwPlaneInstanceRecord> && landscape_) object->SetProperty(kPropLandscape, landscape_);
        // The game is given the mission mask and the caller's flags. The local reference is then
        // released for every kind except vehicles.
        game_->AddObject(object, kMissionKindMask, flags);
        if (std::is_same_v<Record, TwVehicleInstanceRecord>) return object;
        object->Release();
        return nullptr;
    }

    // Kept after Load because the goals and time limit drive CheckEnd, GetScore and DrawTime.
    game::MissionHeader header_;
    game::MissionPlacements placements_;
    std::vector<Archetype> ground_, air_, vehicles_;
    ITwLandscape* landscape_ = nullptr;
    gfx::World* world_ = nullptr;
    ITwGame* game_ = nullptr;
    std::int32_t result_ = 0;
    float elapsed_ = 0;
    // The last levels chosen, one per size class, as installed through gfx::SetTextureHalvings.
    game::TextureLevels textureLevels_ = {0, 0, 0, 0};
    std::int32_t number_ = 0;
    std::string lastTimeText_;
};

}  // namespace

namespace game {
// Takes effect at the next Load, when the placements are read.
void SetMissionPlayerCount(int players) { gMissionPlayers = players; }
}  // namespace game

// Without an outer object, an existing mission is returned with one more reference. With an outer
// object, a new mission is always made and becomes the shared instance. A failed creation leaves
// `instance` as it was.
VeResult CreateTwMission(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    if (TwMission::instance && !outer) {
        TwMission::instance->AddRef();
        *out = static_cast<ITwMission*>(TwMission::instance);
        return kVeOk;
    }
    const VeResult result = CreateFrameworkObject<TwMission>(outer, out);
    if (!VeFailed(result)) TwMission::instance = static_cast<TwMission*>(static_cast<ITwMission*>(*out));
    return result;
}
