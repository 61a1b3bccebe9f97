// Reading mission.ini (see mission_file.h). Every key is optional except the
// map section; junk numbers and short vectors leave the default, lists stop
// at their capacities and names are cut to what the game keeps.

#include "game/missions/mission_file.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "framework/ive_property.h"

namespace game {
namespace {

constexpr std::uint32_t kValueSize = 1024;

// Copies the value of `key` in the sheet's current section into `out`. It returns false, leaving
// `out` untouched, when the key is absent, when its length is 0 or less, or when the read fails.
bool MissionValue(IVeProperty* sheet, const char* key, std::string* out) {
    const std::int32_t length = sheet->GetStringLength(key);
    if (length <= 0) return false;
    std::string value(static_cast<std::size_t>(length), '\0');
    if (VeFailed(sheet->GetString(key, value.data(), static_cast<std::uint32_t>(length)))) return false;
    // The buffer was sized by the reported length, which can be longer than the characters
    // GetString wrote, so the string is cut at its first NUL to leave no trailing zero bytes.
    value.resize(std::strlen(value.c_str()));
    *out = std::move(value);
    return true;
}

// Overwrites `*value` only when the key exists and begins with a decimal integer. sscanf reads the
// leading number, so "12abc" gives 12 while "abc" or an empty value keeps the caller's default.
void ReadMissionInt(IVeProperty* sheet, const char* key, std::int32_t* value) {
    std::string text;
    int read = 0;
    if (MissionValue(sheet, key, &text) && std::sscanf(text.c_str(), "%d", &read) == 1) *value = read;
}

// Same rule for floats: "1.5x" gives 1.5, and a non-numeric value keeps the default already in
// `*value`.
void ReadMissionFloat(IVeProperty* sheet, const char* key, float* value) {
    std::string text;
    float read = 0;
    if (MissionValue(sheet, key, &text) && std::sscanf(text.c_str(), "%f", &read) == 1) *value = read;
}

// All three components are needed. "1 2" falls short of the count of 3 and leaves `*value`
// unchanged. The return tells callers whether a vector was given, which decides the header's
// hasOffset and whether a position is shifted by the offset.
bool ReadMissionVector(IVeProperty* sheet, const char* key, gfx::V3d* value) {
    std::string text;
    gfx::V3d read{};
    if (!MissionValue(sheet, key, &text) || std::sscanf(text.c_str(), "%f%f%f", &read.x, &read.y, &read.z) != 3) return false;
    *value = read;
    return true;
}

// Splits the value on whitespace into at most `capacity` names, each cut to kMaxArchetypeName
// characters; a missing key gives an empty list. With capacity 32, a list of 40 names keeps its
// first 32.
std::vector<std::string> ReadNameList(IVeProperty* sheet, const char* key, int capacity) {
    std::vector<std::string> names;
    std::string text;
    if (!MissionValue(sheet, key, &text)) return names;
    std::istringstream words(text);
    std::string name;
    while (static_cast<int>(names.size()) < capacity && words >> name) names.push_back(name.substr(0, kMaxArchetypeName));
    return names;
}

// Cuts `name` the way the list was cut, so a name longer than 31 characters still matches its
// stored prefix. This is a linear search: with duplicate names the first index wins, and -1 means
// not listed.
int FindArchetype(const std::vector<std::string>& names, const std::string& name) {
    const std::string kept = name.substr(0, kMaxArchetypeName);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == kept) return static_cast<int>(i);
    return -1;
}

// The fields every placed object shares; false when the section or its
// archetype is missing.
bool ReadCommonPlacement(IVeProperty* sheet, const std::string& section, const std::vector<std::string>& archetypes,
                         const gfx::V3d& offset, TwInstanceRecord* record) {
    // SelectSection moves the sheet's current section, so every read below comes from `section`.
    // The caller's later reads also still see it.
    if (VeFailed(sheet->SelectSection(section.c_str()))) return false;
    std::string name;
    if (!MissionValue(sheet, "name", &name)) return false;
    const int index = FindArchetype(archetypes, name);
    if (index < 0) return false;
    record->archetypeIndex = index;
    ReadMissionInt(sheet, "id", &record->identifier);
    gfx::Matrix& m = record->matrix;
    // The offset is added only when "pos" was read; without it the record's matrix position is
    // kept as it was, unshifted.
    if (ReadMissionVector(sheet, "pos", &m.pos)) m.pos = {m.pos.x + offset.x, m.pos.y + offset.y, m.pos.z + offset.z};
    // Orientation vectors take no offset, and each one that is missing or short keeps the record's
    // own value.
    ReadMissionVector(sheet, "up", &m.up);
    ReadMissionVector(sheet, "at", &m.at);
    ReadMissionVector(sheet, "right", &m.right);
    ReadMissionInt(sheet, "groups", &record->groups);
    return true;
}

// Reads air<i>goal0, air<i>goal1 and so on, up to kMaxPlaneGoals, stopping at the first missing
// section. A gap ends the list: goal2 is never read without goal1. After goal0 and goal1,
// goalCount is 2. This moves the sheet's section away from air<i>, so the caller reads every air
// key before it.
void ReadPlaneGoals(IVeProperty* sheet, int airIndex, const gfx::V3d& offset, TwPlaneInstanceRecord* record) {
    for (int k = 0; k < kMaxPlaneGoals; ++k) {
        const std::string section = "air" + std::to_string(airIndex) + "goal" + std::to_string(k);
        if (VeFailed(sheet->SelectSection(section.c_str()))) return;
        TwGoal& goal = record->goals[k];
        ReadMissionInt(sheet, "type", &goal.type);
        // Goal positions are shifted like instance positions, and only when all three components
        // were read.
        if (ReadMissionVector(sheet, "pos", &goal.position))
            goal.position = {goal.position.x + offset.x, goal.position.y + offset.y, goal.position.z + offset.z};
        ReadMissionInt(sheet, "targetid", &goal.target);
        ReadMissionFloat(sheet, "real", &goal.real);
        ReadMissionInt(sheet, "int", &goal.integer);
        record->goalCount = k + 1;
    }
}

// 1.0 when the mission supplies no endurance callback.
float DefaultEndurance(const ArchetypeDefaults& defaults, ArchetypeList list, int index) {
    return defaults.endurance ? defaults.endurance(list, index, defaults.user) : 1.0f;
}

}  // namespace

// Resets `*out` first, so nothing from an earlier read survives. Only a missing "map" section
// fails. The music, mission and archetypes sections are optional, and their keys are read only
// after a successful SelectSection, since reads go to the current section.
VeResult ReadMissionHeader(IVeProperty* sheet, MissionHeader* out) {
    if (!sheet || !out) return kVeFail;
    *out = MissionHeader{};
    if (!VeFailed(sheet->SelectSection("music"))) ReadMissionInt(sheet, "track", &out->musicTrack);
    if (VeFailed(sheet->SelectSection("map"))) return kVeFail;
    // A map key longer than 63 characters is cut. An absent key leaves map empty, and the mission
    // then loads no landscape.
    if (MissionValue(sheet, "map", &out->map)) out->map.resize(std::min(out->map.size(), kMaxMapName));
    out->hasOffset = ReadMissionVector(sheet, "offset", &out->offset);
    ReadMissionFloat(sheet, "safeheight", &out->safeHeight);
    if (!VeFailed(sheet->SelectSection("mission"))) {
        // Keys Group0 to Group9; each missing one keeps 0, which means no goal for that group.
        for (int group = 0; group < kMissionGroups; ++group)
            ReadMissionFloat(sheet, ("Group" + std::to_string(group)).c_str(), &out->goals.group[group]);
        ReadMissionFloat(sheet, "timelimit", &out->goals.timeLimit);
    }
    if (!VeFailed(sheet->SelectSection("archetypes"))) {
        out->groundArchetypes = ReadNameList(sheet, "ground", kMaxGroundArchetypes);
        out->airArchetypes = ReadNameList(sheet, "air", kMaxAirArchetypes);
        out->vehicleArchetypes = ReadNameList(sheet, "vehicle", kMaxVehicleArchetypes);
    }
    return kVeOk;
}

// Each list is scanned by section number from 0 to its maximum rather than up to the first gap, so
// ground5 is read even when ground3 is missing. highestId starts at 0 and only rises, so negative
// ids leave it at 0.
void ReadMissionPlacements(IVeProperty* sheet, const MissionHeader& header, int players, const ArchetypeDefaults& defaults,
                           MissionPlacements* out) {
    *out = MissionPlacements{};
    const auto noteId = [out](std::int32_t id) {
        if (id > out->highestId) out->highestId = id;
    };
    for (int i = 0; i < kMaxGroundInstances; ++i) {
        TwInstanceRecord record;
        if (!ReadCommonPlacement(sheet, "ground" + std::to_string(i), header.groundArchetypes, header.offset, &record)) continue;
        // The archetype's own endurance is the default, and the section's "endurance" key
        // overrides it. It is asked for after ReadCommonPlacement has set a valid archetypeIndex.
        record.endurance = DefaultEndurance(defaults, ArchetypeList::Ground, record.archetypeIndex);
        ReadMissionFloat(sheet, "endurance", &record.endurance);
        out->ground.push_back(record);
        noteId(record.identifier);
    }
    for (int i = 0; i < kMaxAirInstances; ++i) {
        TwPlaneInstanceRecord record;
        if (!ReadCommonPlacement(sheet, "air" + std::to_string(i), header.airArchetypes, header.offset, &record)) continue;
        record.endurance = DefaultEndurance(defaults, ArchetypeList::Air, record.archetypeIndex);
        ReadMissionFloat(sheet, "endurance", &record.endurance);
        record.highSpeed = defaults.highSpeed ? defaults.highSpeed(record.archetypeIndex, defaults.user) : 0.0f;
        ReadMissionFloat(sheet, "highspeed", &record.highSpeed);
        ReadMissionInt(sheet, "ordinancetype", &record.ordnanceType);
        ReadMissionInt(sheet, "numordinance", &record.ordnanceCount);
        // Still reads the air<i> section, because no goal section has been selected yet. Any
        // non-empty "player" value makes a player plane. Otherwise, with 2 players, every instance
        // of air archetypes 0 and 1 becomes a player plane.
        const bool player = sheet->GetStringLength("player") > 0 || (players > 1 && record.archetypeIndex < players);
        record.typeFlags = player ? kTypeFlagPlane | kTypeFlagPlayer : kTypeFlagPlane;
        // Placed last among the air reads, because it moves the sheet's current section.
        ReadPlaneGoals(sheet, i, header.offset, &record);
        out->air.push_back(record);
        noteId(record.identifier);
    }
    for (int i = 0; i < kMaxVehicleInstances; ++i) {
        // The vehicle defaults (target group 8, angle 1.57, range 300) come from the record's
        // initialisers and remain when their keys are missing.
        TwVehicleInstanceRecord record;
        if (!ReadCommonPlacement(sheet, "vehicle" + std::to_string(i), header.vehicleArchetypes, header.offset, &record))
            continue;
        record.endurance = DefaultEndurance(defaults, ArchetypeList::Vehicle, record.archetypeIndex);
        ReadMissionFloat(sheet, "endurance", &record.endurance);
        ReadMissionFloat(sheet, "angle", &record.turningAngle);
        ReadMissionFloat(sheet, "range", &record.range);
        ReadMissionInt(sheet, "targetgroup", &record.targetGroup);
        out->vehicles.push_back(record);
        noteId(record.identifier);
    }
}

}  // namespace game
