// Reading mission.ini over a property sheet made in memory: the required
// map section, defaults, goals, archetype lists and their capacities,
// placed objects with unknown archetypes, the player planes, goal lists and
// junk values.

#include <gtest/gtest.h>

#include <string>

#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "game/missions/mission_file.h"

namespace {

template <class Interface>
Interface* Made(VeResult (*create)(IVeUnknown*, IVeUnknown**), std::uint32_t id) {
    IVeUnknown* object = nullptr;
    EXPECT_EQ(create(nullptr, &object), kVeOk);
    void* asked = nullptr;
    EXPECT_EQ(object->QueryInterface(id, &asked), kVeOk);
    object->Release();
    return static_cast<Interface*>(asked);
}

struct Sheet {
    IVeProperty* sheet = nullptr;
    explicit Sheet(const std::string& text) {
        sheet = Made<IVeProperty>(CreatePropertySheet, kIidProperty);
        auto* stream = Made<IVeStream>(CreateMemoryStream, kIidStream);
        stream->Write(text.data(), std::uint32_t(text.size()), nullptr);
        // Rewinds the stream after writing, so Load sees the text from its start.
        stream->Seek(0, kSeekFromStart, nullptr);
        sheet->Load(stream);
        stream->Release();
    }
    // Releases the sheet reference that Made handed over.
    ~Sheet() { sheet->Release(); }
};

// Gives each archetype a distinct endurance, 10 × (list + 1) + index: the tent, second in the
// ground list, expects 11, and the first vehicle archetype expects 30.
float EnduranceOfArchetype(game::ArchetypeList list, int index, void*) { return 10.0f * (int(list) + 1) + index; }
// The fokker, third air archetype, gets 102.
float HighSpeedOfArchetype(int index, void*) { return 100.0f + index; }
const game::ArchetypeDefaults kDefaults{EnduranceOfArchetype, HighSpeedOfArchetype, nullptr};

struct Read {
    game::MissionHeader header;
    game::MissionPlacements placements;
    VeResult result;
    // players goes only to ReadMissionPlacements, where it decides which planes carry the player
    // flags.
    Read(const std::string& text, int players = 1) {
        Sheet sheet(text);
        result = game::ReadMissionHeader(sheet.sheet, &header);
        // Placements stay empty when reading the header fails.
        if (!VeFailed(result)) game::ReadMissionPlacements(sheet.sheet, header, players, kDefaults, &placements);
    }
};

TEST(MissionFile, WithoutAMapSectionTheMissionCannotLoad) {
    EXPECT_EQ(Read("[mission]\ntimelimit=5\n").result, kVeFail);
    EXPECT_EQ(Read("").result, kVeFail);
}

TEST(MissionFile, DefaultsOfAMinimalMission) {
    const Read read("[map]\nmap=demo\n");
    ASSERT_EQ(read.result, kVeOk);
    EXPECT_EQ(read.header.map, "demo");
    EXPECT_FALSE(read.header.hasOffset);
    // 70 is the safe height when the map section does not set one.
    EXPECT_EQ(read.header.safeHeight, 70.0f);
    EXPECT_EQ(read.header.musicTrack, 0);
    EXPECT_EQ(read.header.goals.timeLimit, 0.0f);
    for (float goal : read.header.goals.group) EXPECT_EQ(goal, 0.0f);
}

TEST(MissionFile, HeaderValuesAndJunk) {
    const Read read(
        "[music]\ntrack=3\n[map]\nmap=demo\noffset=1 2 3\nsafeheight=junk\n"
        "[mission]\nGroup0=-50\nGroup9=100\nGroup10=7\ntimelimit=120\n");
    // Group10 lies past the ten goal groups and the time limit is still read; the non-numeric
    // safeheight keeps 70.
    EXPECT_EQ(read.header.musicTrack, 3);
    EXPECT_TRUE(read.header.hasOffset);
    EXPECT_EQ(read.header.offset.z, 3.0f);
    EXPECT_EQ(read.header.safeHeight, 70.0f) << "junk keeps the default";
    EXPECT_EQ(read.header.goals.group[0], -50.0f);
    EXPECT_EQ(read.header.goals.group[9], 100.0f);
    EXPECT_EQ(read.header.goals.timeLimit, 120.0f);
    EXPECT_FALSE(Read("[map]\nmap=demo\noffset=1 2\n").header.hasOffset) << "a vector needs three numbers";
}

TEST(MissionFile, ArchetypeListsStopAtTheirCapacities) {
    std::string names;
    for (int i = 0; i < 70; ++i) names += "n" + std::to_string(i) + " ";
    const Read read("[map]\nmap=m\n[archetypes]\nground=" + names + "\nair=" + names + "\nvehicle=" + names + "\n");
    // 70 names per list are cut to 64 ground archetypes and 32 each for air and vehicles.
    EXPECT_EQ(read.header.groundArchetypes.size(), 64u);
    EXPECT_EQ(read.header.airArchetypes.size(), 32u);
    EXPECT_EQ(read.header.vehicleArchetypes.size(), 32u);
    // An 80-character name is kept, truncated to kMaxArchetypeName.
    const Read longName("[map]\nmap=m\n[archetypes]\nground=" + std::string(80, 'x') + "\n");
    ASSERT_EQ(longName.header.groundArchetypes.size(), 1u);
    EXPECT_EQ(longName.header.groundArchetypes[0].size(), game::kMaxArchetypeName);
}

TEST(MissionFile, GroundInstancesNeedAListedArchetypeAndTakeItsDefaults) {
    const Read read(
        "[map]\nmap=m\noffset=10 20 30\n[archetypes]\nground=hut tent\n"
        "[ground0]\nname=tent\nid=7\npos=1 2 3\ngroups=128\n"
        "[ground5]\nname=castle\nid=9\n"
        "[ground6]\nid=10\n"
        "[ground1199]\nname=hut\nid=3\nendurance=2.5\n"
        "[ground1200]\nname=hut\nid=99\n");
    // castle is not listed and ground6 has no name, so both are dropped. ground1200 lies past the
    // last section read, which leaves the tent and the hut from ground1199.
    ASSERT_EQ(read.placements.ground.size(), 2u);
    const TwInstanceRecord& tent = read.placements.ground[0];
    EXPECT_EQ(tent.identifier, 7);
    EXPECT_EQ(tent.archetypeIndex, 1);
    EXPECT_EQ(tent.groups, 128);
    // The map offset is added to pos: 1 + 10 and 3 + 30.
    EXPECT_EQ(tent.matrix.pos.x, 11.0f);
    EXPECT_EQ(tent.matrix.pos.z, 33.0f);
    EXPECT_EQ(tent.endurance, 11.0f) << "the archetype's endurance";
    EXPECT_EQ(read.placements.ground[1].endurance, 2.5f);
    // Only placed objects count toward highestId; the dropped ids 9, 10 and 99 do not.
    EXPECT_EQ(read.placements.highestId, 7);
}

TEST(MissionFile, AirInstancesPlayerPlanesAndGoals) {
    const std::string text =
        "[map]\nmap=m\n[archetypes]\nair=camel albatros fokker\n"
        "[air0]\nname=fokker\nid=1\n"
        "[air1]\nname=albatros\nid=2\nhighspeed=55\nordinancetype=1\nnumordinance=4\n"
        "[air1goal0]\ntype=16\npos=1 1 1\ntargetid=5\nreal=0.5\nint=3\n[air1goal1]\ntype=32\n[air1goal3]\ntype=48\n"
        "[air2]\nname=fokker\nid=3\nplayer=\n";
    const Read one(text, 1);
    ASSERT_EQ(one.placements.air.size(), 3u);
    // Non-player planes expect 1024; the player key raises the value to 1536, even when the key is
    // empty.
    EXPECT_EQ(one.placements.air[0].typeFlags, 1024);
    EXPECT_EQ(one.placements.air[1].typeFlags, 1024);
    EXPECT_EQ(one.placements.air[2].typeFlags, 1536) << "the player key, whatever its value";
    EXPECT_EQ(one.placements.air[0].highSpeed, 102.0f);
    const TwPlaneInstanceRecord& albatros = one.placements.air[1];
    EXPECT_EQ(albatros.highSpeed, 55.0f);
    EXPECT_EQ(albatros.ordnanceType, 1);
    EXPECT_EQ(albatros.ordnanceCount, 4);
    ASSERT_EQ(albatros.goalCount, 2) << "goals stop at the first missing section";
    EXPECT_EQ(albatros.goals[0].target, 5);
    EXPECT_EQ(albatros.goals[0].real, 0.5f);
    EXPECT_EQ(albatros.goals[1].type, 32);

    const Read two(text, 2);
    EXPECT_EQ(two.placements.air[0].typeFlags, 1024) << "third archetype";
    // With two players, the albatros plane also gets the player flags, while the fokker in air0
    // does not.
    EXPECT_EQ(two.placements.air[1].typeFlags, 1536) << "second archetype with two players";
}

TEST(MissionFile, AGoalListStopsAtSixtyFour) {
    std::string text = "[map]\nmap=m\n[archetypes]\nair=camel\n[air0]\nname=camel\n";
    for (int k = 0; k < 70; ++k) text += "[air0goal" + std::to_string(k) + "]\ntype=16\n";
    // 70 goal sections give 64 goals.
    EXPECT_EQ(Read(text).placements.air[0].goalCount, 64);
}

TEST(MissionFile, VehicleDefaultsAndValues) {
    const Read read(
        "[map]\nmap=m\n[archetypes]\nvehicle=lorry\n[vehicle0]\nname=lorry\n[vehicle1]\nname=lorry\nangle=0.5\nrange=50\n"
        "targetgroup=9\n");
    ASSERT_EQ(read.placements.vehicles.size(), 2u);
    // A bare vehicle section gets target group 8, turning angle 1.57, range 300 and its
    // archetype's endurance of 30.
    EXPECT_EQ(read.placements.vehicles[0].targetGroup, 8);
    EXPECT_FLOAT_EQ(read.placements.vehicles[0].turningAngle, 1.57f);
    EXPECT_EQ(read.placements.vehicles[0].range, 300.0f);
    EXPECT_EQ(read.placements.vehicles[0].endurance, 30.0f);
    EXPECT_EQ(read.placements.vehicles[1].targetGroup, 9);
    EXPECT_EQ(read.placements.vehicles[1].range, 50.0f);
}

}  // namespace
