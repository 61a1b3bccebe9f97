// Missions flown unattended (CORVUS_MISSION and an input script) on copies
// of the demo folder with test missions of their own: each ends with the
// result its goals call for, and the demo's first mission shows its world,
// the player's plane and the cockpit display with nothing in the error log.

#include "tests/fixtures/demo_game_run.h"
#include "tests/fixtures/bmp_pixels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demo map's airfield: a runway north along x 1920 from z 1560, at
// height 130. The player flies the scout; tents are soft and stand 20.
const char kMissionHead[] = R"([map]
map=vale
offset=0 0 0

[archetypes]
ground=tent
air=scout
)";

std::string PlayerPlane(const std::string& pos, const std::string& at, const std::string& up) {
    return "\n[air0]\nname=scout\nid=10\npos=" + pos + "\nat=" + at + "\nup=" + up +
           "\nright=1 0 0\ngroups=256\nordinancetype=1\nnumordinance=6\nplayer=1\n";
}

std::string Tent(int index, const std::string& pos) {
    return "\n[ground" + std::to_string(index) + "]\nname=tent\nid=" + std::to_string(index + 1) + "\npos=" + pos +
           "\nup=0 1 0\nat=0 0 1\nright=1 0 0\ngroups=128\n";
}

TEST(MissionResults, TimeLimitCrashAndBombedTargetEndTheirMissions) {
    const struct {
        const char* what;
        std::string goals;
        std::string objects;
        std::string script;
        int result;
    } cases[] = {
        // Nothing to do but wait: the time runs out.
        {"time limit", "timelimit=2\n", PlayerPlane("1920 132 1600", "0 0 1", "0 1 0"), "12000 quit\n", 36},
        // High above the field: full throttle until it flies, the stick
        // held forward all along.
        {"flown into the ground", "timelimit=600\n", PlayerPlane("1920 330 2000", "0 0 1", "0 1 0"),
         "0 key r down\n0 key w down\n14000 key w up\n14000 key r up\n15000 quit\n", 33},
        // The tents stand beside the plane on the runway; its bombs fall
        // among them. Buttons count only while the mission runs, so the
        // bomb key is pressed again in case a slow load took the first.
        {"bombed group destroyed", "Group7=-100\ntimelimit=600\n",
         PlayerPlane("1920 132 1600", "0 0 1", "0 1 0") + Tent(0, "1928 130 1600") + Tent(1, "1912 130 1604"),
         "3000 key b down\n4000 key b up\n7000 key b down\n8000 key b up\n11000 key b down\n12000 key b up\n"
         "15000 quit\n",
         16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempFolder work;
        const std::string mission = std::string(kMissionHead) + "\n[mission]\n" + c.goals + c.objects;
        const fixtures::GameRun run = fixtures::RunDemoGame(work, {{"CORVUS_MISSION", "9"}}, c.script,
                                                  [&](const fs::path&) { work.Write("data/missions/9/mission.ini", mission); });
        EXPECT_EQ(run.exitCode, 0) << run.log;
        const std::string ended = "TwOpGame: mission 9 ends with result " + std::to_string(c.result) + " ";
        EXPECT_GE(fixtures::CountOf(run.log, ended), 1) << run.log;
        EXPECT_EQ(fixtures::CountOf(run.log, "TwOpGame: mission 9 ends with result "), fixtures::CountOf(run.log, ended))
            << run.log;
        // Played again after each end.
        EXPECT_EQ(fixtures::CountOf(run.log, "TwOpGame_Start(mission 9, players 1)"), 1) << run.log;
        EXPECT_GE(fixtures::CountOf(run.log, "TwOpGame_Restart: "), 1) << run.log;
        EXPECT_NE(fixtures::ReadTextFile(run.data / "corvus.ini").find("[graphics]"), std::string::npos);
    }
}

TEST(DemoMission, ShowsTheWorldThePlayersPlaneAndTheCockpitDisplay) {
    fixtures::TempFolder work;
    // Full throttle down the runway; the run ends before the raiders come.
    const fixtures::GameRun run =
        fixtures::RunDemoGame(work, {{"CORVUS_MISSION", "1"}}, "0 key r down\n4000 key r up\n5000 quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(fixtures::CountOf(run.log, "TwOpGame_Start(mission 1, players 1)"), 1) << run.log;
    EXPECT_EQ(fixtures::ReadTextFile(run.data / "TarnwingErrorLog.txt"), "");

    const std::string shot = fixtures::ReadFile(run.data / "screenshot.bmp");
    const fixtures::Rgb sky = fixtures::BmpPixel(shot, 320, 10), ground = fixtures::BmpPixel(shot, 320, 470);
    const fixtures::Rgb dial = fixtures::BmpPixel(shot, 64, 64);
    EXPECT_GT(sky.b, sky.r) << "sky " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(ground.g, ground.b) << "ground " << ground.r << " " << ground.g << " " << ground.b;
    // The speed dial's dark face in the top-left corner.
    EXPECT_LT(dial.r + dial.g + dial.b, 150) << "dial " << dial.r << " " << dial.g << " " << dial.b;
}

}  // namespace
