// The mission's environment: the order of its sources (built-in, files,
// switches), the clamps of hostile values and the log line.

#include <gtest/gtest.h>

#include <cmath>

#include "render/modern/environment.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using render::modern::ComposeEnvironment;
using render::modern::Environment;
using render::modern::EnvironmentTexts;
using render::modern::WorldExtent;

// The order matches Case::switches and the values handed to Switches.
constexpr const char* kSwitchNames[] = {"CORVUS_TIME", "CORVUS_CLOUDS", "CORVUS_LIGHTNING"};

// Sets the three switches for a case and clears them afterwards.
struct Switches {
    // Exactly three values, one per name; a null entry clears that variable, just as the
    // destructor clears all three.
    explicit Switches(const char* const (&values)[3]) {
        for (int i = 0; i < 3; ++i) fixtures::SetVariable(kSwitchNames[i], values[i]);
    }
    ~Switches() {
        for (const char* name : kSwitchNames) fixtures::SetVariable(name, nullptr);
    }
};

struct Expected {
    bool timeSet;
    double time, clouds, lightning, cloudBase, cloudTop;
};

struct Case {
    const char* what;
    const char* map;
    const char* environmentIni;
    const char* mapIni;
    const char* missionIni;
    const char* switches[3];  // CORVUS_TIME, CORVUS_CLOUDS, CORVUS_LIGHTNING
    Expected expected;
    const char* logged;  // a part of some log line
};

// The last four numbers appear in the log line as the map's x and z ranges, "-100..200 x
// -50..300".
const WorldExtent kWorld = {10, -100, 200, -50, 300};

// Sources apply in order: built-in values, environment.ini's [environment], its [map.<name>]
// section, map.ini, mission.ini, then the switches. The mission's own map section is not read.
// Built-in values log "time (game light)" with timeSet false, while a file or switch sets the time
// and logs "time of day". Bad numbers are ignored with a log line. Out-of-range values are clamped
// (clouds 2 to 1, lightning 7 to 1) or, for time, wrapped: 1e9 mod 24 = 16.
TEST(Environment, SourcesInOrderClampsAndTheLogLine) {
    const Case cases[] = {
        {"built-in defaults only: no time of day, clouds above the lowest point", "dunes", "", "", "", {},
         {false, 14, 0.5, 0, 430, 980},
         "graphics: mission 3 on dunes, time (game light) 14.00 h, clouds 0.50 at 430..980, lightning 0.00, "
         "map -100..200 x -50..300"},
        {"built-in trenches: a stormy dusk, still no time of day", "Trenches", "", "", "", {},
         {false, 19.2, 0.65, 1, 430, 980}, "time (game light) 19.20 h"},
        {"environment.ini's map section beats its [environment]", "dunes",
         "[environment]\ntime = 9\n[map.dunes]\ntime = 10\n", "", "", {}, {true, 10, 0.5, 0, 430, 980},
         "time of day 10.00 h"},
        {"map.ini beats environment.ini; the mission beats both; its map section is not read", "dunes",
         "[environment]\nclouds = 0.9\nlightning = 0.2\n", "[environment]\nclouds = 0.2\ncloudbase = 600\n",
         "[environment]\nlightning = 0.5\n[map.dunes]\ntime = 3\n", {}, {false, 14, 0.2, 0.5, 600, 980}, nullptr},
        {"switches beat every file and are clamped", "dunes", "[environment]\ntime = 9\nclouds = 0.3\n", "", "",
         {"21", "2", "-1"}, {true, 21, 1, 0, 430, 980}, "time of day 21.00 h, clouds 1.00"},
        {"hostile numbers in files are ignored, out-of-range ones clamped or wrapped", "dunes",
         "[environment]\ntime = nan\nclouds = 1e999\nlightning = 7\ncloudbase = 900\ncloudtop = 100\n", "",
         "[environment]\ntime = 1e9\n", {}, {true, 16, 0.5, 1, 900, 100},
         "graphics: environment.ini time = \"nan\" ignored: not a finite number"},
        {"hostile switches are ignored", "dunes", "[environment]\ntime = 8\n", "", "", {"abc", "nan", "1 2"},
         {true, 8, 0.5, 0, 430, 980}, "graphics: CORVUS_CLOUDS clouds = \"nan\" ignored: not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches switches(c.switches);
        LogCapture log;
        // The texts are passed in source order: environment.ini, map.ini, mission.ini. Mission
        // number 3 appears in the summary line.
        const Environment e = ComposeEnvironment(3, c.map, {c.environmentIni, c.mapIni, c.missionIni}, kWorld);
        EXPECT_EQ(e.timeSet, c.expected.timeSet);
        EXPECT_NEAR(e.time, c.expected.time, 1e-9);
        EXPECT_NEAR(e.clouds, c.expected.clouds, 1e-9);
        EXPECT_NEAR(e.lightning, c.expected.lightning, 1e-9);
        EXPECT_NEAR(e.cloudBase, c.expected.cloudBase, 1e-9);
        EXPECT_NEAR(e.cloudTop, c.expected.cloudTop, 1e-9);
        // Each composition logs exactly one summary line.
        EXPECT_EQ(log.CountStartingWith("graphics: mission 3 on "), 1) << log.All();
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged)) << log.All();
        }
    }
}

// Clamps and wraps are silent: latitude is held to ±90, day -5 wraps to 360, cloud scale has a
// floor of 0.05 and cloud density a floor of 0. Non-finite or malformed values ("inf", "0x") are
// logged as ignored and keep the default.
TEST(Environment, KeysThatClampWrapOrNeedTwoNumbers) {
    struct KeyCase {
        const char* line;
        double Environment::*field;
        double expected;
        bool logged;
    };
    const KeyCase keys[] = {
        {"latitude = 1000", &Environment::latitude, 90, false},
        {"latitude = -1000", &Environment::latitude, -90, false},
        {"day = -5", &Environment::day, 360, false},
        {"cloudscale = 0", &Environment::cloudScale, 0.05, false},
        {"clouddensity = -3", &Environment::cloudDensity, 0, false},
        {"moonphase = 0.25", &Environment::moonPhase, 0.25, false},
        {"north = inf", &Environment::north, 0, true},
        {"haze = 0x", &Environment::haze, Environment{}.haze, true},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.line);
        LogCapture log;
        const Environment e =
            ComposeEnvironment(1, "dunes", {std::string("[environment]\n") + k.line + "\n", "", ""}, kWorld);
        EXPECT_NEAR(e.*k.field, k.expected, 1e-9);
        EXPECT_EQ(log.Has("ignored"), k.logged) << log.All();
    }

    LogCapture log;
    // Wind takes two numbers; a single one is rejected with a log line and the default wind is
    // kept.
    Environment e = ComposeEnvironment(1, "dunes", {"[environment]\nwind = 3\n", "", ""}, kWorld);
    EXPECT_EQ(e.wind[0], 0);
    EXPECT_TRUE(log.Has("wind = \"3\" ignored: two finite numbers expected")) << log.All();
    e = ComposeEnvironment(1, "dunes", {"[environment]\nwind = 3 -4\n", "", ""}, kWorld);
    EXPECT_EQ(e.wind[0], 3);
    EXPECT_EQ(e.wind[1], -4);
}

// The files are written with mixed-case names and must still be found for map "dunes" and mission
// 4. The fog colour 255 51 0 becomes 1.0, 0.2, 0.0 after dividing by 255.
TEST(Environment, FilesAreFoundInAnyCaseAndGiveTheFogColour) {
    fixtures::TempFolder folder;
    folder.Write("Environment.INI", "[environment]\ntime = 6.5\n");
    folder.Write("MAPS/Dunes/Map.ini", "[appearance]\nfogcolour = 255 51 0 255\n[environment]\nclouds = 0.1\n");
    folder.Write("missions/4/mission.ini", "[environment]\nlightning = 0.75\n");
    // Changes the working folder for this scope, so the relative reads in ReadEnvironmentTexts
    // find the temporary files.
    fixtures::WorkingFolder working(folder.path());
    const EnvironmentTexts texts = render::modern::ReadEnvironmentTexts(4, "dunes");
    const Environment e = ComposeEnvironment(4, "dunes", texts, kWorld);
    EXPECT_TRUE(e.timeSet);
    EXPECT_NEAR(e.time, 6.5, 1e-9);
    EXPECT_NEAR(e.clouds, 0.1, 1e-9);
    EXPECT_NEAR(e.lightning, 0.75, 1e-9);
    EXPECT_NEAR(e.fogColour[0], 1.0f, 1e-6);
    EXPECT_NEAR(e.fogColour[1], 0.2f, 1e-6);
    EXPECT_NEAR(e.fogColour[2], 0.0f, 1e-6);

    LogCapture log;
    // A fog colour with a single number is ignored, and the default colour stays.
    const Environment bad = ComposeEnvironment(4, "dunes", {"", "[appearance]\nfogcolour = 12\n", ""}, kWorld);
    EXPECT_EQ(bad.fogColour[0], Environment{}.fogColour[0]);
    EXPECT_TRUE(log.Has("fogcolour = \"12\" ignored")) << log.All();
}

}  // namespace
