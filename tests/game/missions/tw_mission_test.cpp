// Missions loaded from a data folder made by the test (the flat map, a
// ground archetype with three stage models) and played through the game
// object with timer events fed by the test: objects placed and set down,
// unlisted archetypes skipped, the end check's results, missing files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "framework/factory.h"
#include "game/game_object/itw_game.h"
#include "game/planes/plane_settings.h"
#include "game/registration/class_registration.h"
#include "game/settings/mission_results.h"
#include "game/settings/mission_start.h"
#include "platform/input/input_event.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/game/game_scene.h"

namespace {

// The same value goes into start.timerDevice and into every tick event Frames sends, so the ticks
// name the timer device the mission was started with.
constexpr std::uint16_t kMissionTimer = 0x0103;

// A minimal model with one frame, one atomic and one triangle spanning x and z from -2 to 2 and y
// from 0 to 4; its bytes are written for all three hut stage models.
std::string BoxClump() {
    fixtures::RwClump clump;
    clump.frames.push_back({});
    fixtures::RwGeometry geometry;
    geometry.positions = {{-2, 0, -2}, {2, 0, -2}, {0, 4, 2}};
    geometry.triangles = {{{0, 1, 2}, 0}};
    geometry.materials.push_back({});
    clump.geometries.push_back(geometry);
    clump.atomics.push_back({});
    return fixtures::WriteClump(clump);
}

// The archetype list names only hut, so ground0 is placed and ground5, which names castle, is not.
// The hut starts at height 50 and must be set down onto the flat map. groups=4 is bit 2, the group
// that Group2 in the mission section refers to.
const char* const kGoalMission =
    "[map]\nmap=flat\noffset=0 0 0\n[mission]\nGroup2=-100\n[archetypes]\nground=hut\n"
    "[ground0]\nname=hut\nid=1\npos=10 50 10\ngroups=4\n"
    "[ground5]\nname=castle\nid=2\npos=20 50 20\ngroups=4\n";

// Each test builds its own copy: the folder is filled, the working folder is switched into it, and
// only then is the game created. cwd is declared after folder, so it is destroyed first, while the
// folder still exists.
struct MissionFolder {
    fixtures::TempFolder folder;
    std::unique_ptr<fixtures::WorkingFolder> cwd;
    LogCapture log;
    ITwGame* game = nullptr;
    game::MissionStartRecord start;

    MissionFolder() {
        // Missions written here: 1 has a goal, 2 has no mission section, 3 has only a time limit,
        // 4 has no map section, 5 names a map that does not exist, 6 has two planes and 7 has a
        // ground archetype without its model. Mission 9 is never written.
        fixtures::WriteFlatGameFolder(folder);
        folder.Write("objects/ground/hut/ground.ini",
                     "[appearance]\ndff=hut.dff\ndamagedff1=hut1.dff\ndamagedff2=hut2.dff\n[physics]\nendurance=30\n");
        // The base model and two further stage models, all the same box, give the 3 stages that
        // the first test's log reports.
        for (const char* name : {"hut.dff", "hut1.dff", "hut2.dff"}) folder.Write(std::string("objects/ground/hut/") + name, BoxClump());
        folder.Write("missions/1/mission.ini", kGoalMission);
        folder.Write("missions/2/mission.ini", "[map]\nmap=flat\n[archetypes]\nground=hut\n[ground0]\nname=hut\nid=1\n");
        folder.Write("missions/3/mission.ini", "[map]\nmap=flat\n[mission]\ntimelimit=0.5\n");
        folder.Write("missions/4/mission.ini", "[mission]\ntimelimit=5\n");
        folder.Write("missions/5/mission.ini", "[map]\nmap=nowhere\n");
        folder.Write("objects/planes/scout/plane.ini",
                     "[physics]\nhighspeed=100\ncruisespeed=60\nstallspeed=30\n[collision]\n[armaments]\nendurance=10\n"
                     "[appearance]\ndff=scout.dff\n");
        fixtures::WriteBinaryFile((folder.path() / "objects/planes/scout/scout.dff").string(),
                                  fixtures::WriteClump(fixtures::PlaneClump()));
        folder.Write("objects/ground/shed/ground.ini", "[appearance]\ndff=shed.dff\n");  // the model is missing
        folder.Write("missions/7/mission.ini",
                     "[map]\nmap=flat\n[archetypes]\nground=shed hut\n[ground0]\nname=shed\nid=1\n"
                     "[ground1]\nname=hut\nid=2\n");
        // air1 sets its own highspeed=70, while air0 takes the archetype's 100.
        folder.Write("missions/6/mission.ini",
                     "[map]\nmap=flat\n[archetypes]\nair=scout\n[air0]\nname=scout\nid=10\npos=0 20 0\n"
                     "[air1]\nname=scout\nid=11\npos=40 20 0\nhighspeed=70\n");
        // The switch happens only after every file exists, so relative paths such as
        // missions/1/mission.ini resolve into this temporary folder.
        cwd = std::make_unique<fixtures::WorkingFolder>(folder.path());
        // Classes are registered before the game is made from its class and interface ids.
        RegisterGameClasses(nullptr);
        game = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
        start.width = 320;
        start.height = 240;
        start.timerDevice = kMissionTimer;
    }
    // This runs even when Start failed, so every case in the missing-files test still ends and
    // releases its game.
    ~MissionFolder() {
        game->End();
        game->Release();
    }
    // The record is a member, so the pointer handed to Start stays valid while the game runs.
    VeResult Start(int mission) {
        start.mission = mission;
        return game->Start(&start);
    }
    // Each frame sends one timer tick carrying ms and then updates the game. For example,
    // Frames(3, 17) advances it by three 17 ms ticks, 51 ms in all.
    void Frames(int count, std::uint32_t ms) {
        for (int i = 0; i < count; ++i) {
            const InputEvent tick{kMissionTimer, port::input::kTimerTick, 0, ms};
            game->HandleEvent(&tick);
            game->Update();
        }
    }
};

TEST(TwMission, PlacesListedObjectsOnTheGroundAndSkipsUnlistedArchetypes) {
    MissionFolder run;
    ASSERT_EQ(run.Start(1), kVeOk);
    EXPECT_TRUE(run.log.Has("ground object hut: 3 stages, endurance 30.0"));
    ITwObject* hut = run.game->FindById(1);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(run.game->FindById(2), nullptr) << "ground5 names no listed archetype";
    const gfx::Matrix* matrix = ObjectMatrix(hut);
    ASSERT_NE(matrix, nullptr);
    EXPECT_NEAR(matrix->pos.y, 0.0f, 1e-3) << "set down on the flat map";
    EXPECT_EQ(ObjectEndurance(hut), 30.0f) << "the archetype's endurance";
    EXPECT_EQ(run.game->GetGroupAlive(2), 100.0f);
}

TEST(TwMission, ADestroyGoalIsMetByAHitAboveTheEndurance) {
    MissionFolder run;
    ASSERT_EQ(run.Start(1), kVeOk);
    run.Frames(3, 17);
    EXPECT_EQ(run.game->GetResult(), 0);
    // Damage equal to the endurance of 30 leaves the hut standing. The extra 0.5 takes it to 30.5,
    // past 30, and only then does the goal end the mission with victory.
    run.game->FindById(1)->Damage(30.0f, 0);
    run.Frames(2, 17);
    EXPECT_EQ(run.game->GetResult(), 0) << "exactly the endurance still stands";
    run.game->FindById(1)->Damage(0.5f, 0);
    run.Frames(2, 17);
    EXPECT_EQ(run.game->GetResult(), game::kResultVictory);
    EXPECT_EQ(run.game->GetScore(), 500 + 100);
    EXPECT_TRUE(run.log.Has("TwOpGame: mission 1 ends with result 16"));
}

TEST(TwMission, WithoutAMissionSectionNothingEndsIt) {
    MissionFolder run;
    ASSERT_EQ(run.Start(2), kVeOk);
    // Twelve seconds of 100 ms ticks pass after the hut is destroyed with no result, because
    // mission 2 defines neither a goal nor a limit.
    run.game->FindById(1)->Damage(100.0f, 0);
    run.Frames(120, 100);
    EXPECT_EQ(run.game->GetResult(), 0);
}

TEST(TwMission, ATimeLimitAloneRunsOutOfTime) {
    MissionFolder run;
    ASSERT_EQ(run.Start(3), kVeOk);
    // Twenty 17 ms ticks make 340 ms, short of the 0.5 limit. Thirty more bring the total to 850
    // ms, past it.
    run.Frames(20, 17);
    EXPECT_EQ(run.game->GetResult(), 0);
    run.Frames(30, 17);
    EXPECT_EQ(run.game->GetResult(), game::kResultOutOfTime);
}

TEST(TwMission, PlanesFlyAtTheirArchetypesTopSpeedUnlessTheMissionSetsOne) {
    MissionFolder run;
    ASSERT_EQ(run.Start(6), kVeOk);
    // id 10 keeps the scout archetype's highspeed of 100, and id 11 takes its own mission value of
    // 70.
    for (const auto& [id, highSpeed] : {std::pair{10, 100.0f}, std::pair{11, 70.0f}}) {
        ITwObject* plane = run.game->FindById(id);
        ASSERT_NE(plane, nullptr) << id;
        const auto* values = static_cast<const game::FlightValues*>(ObjectPointer(plane, kPropFlightValues));
        ASSERT_NE(values, nullptr) << id;
        EXPECT_EQ(values->highSpeed, highSpeed) << id;
    }
}

TEST(TwMission, AGroundArchetypeWithoutItsModelPlacesNothingButTheMissionStarts) {
    MissionFolder run;
    // The shed's model file is missing, so id 1 is never placed, yet the hut listed after it as id
    // 2 is.
    ASSERT_EQ(run.Start(7), kVeOk);
    EXPECT_EQ(run.game->FindById(1), nullptr);
    EXPECT_NE(run.game->FindById(2), nullptr);
}

TEST(TwMission, MissingFilesSectionsAndMapsFailTheStart) {
    struct Case {
        int mission;
        const char* what;
    };
    // A fresh MissionFolder per case gives each start its own game. Mission 9 has no folder at
    // all.
    for (const Case c : {Case{9, "no mission.ini"}, Case{4, "no map section"}, Case{5, "a map that does not load"}}) {
        MissionFolder run;
        EXPECT_EQ(run.Start(c.mission), kVeFail) << c.what;
    }
}

}  // namespace
