// The landscape from maps in a temporary game folder: map.ini's keys and
// their faults, the world's raised box and lights, the error-log lines of
// a missing or broken world, fog colour, and ground queries that agree
// with a brute-force test of every triangle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/factory.h"
#include "game/errors/error_log.h"
#include "game/landscape/itw_landscape.h"
#include "game/landscape/map_settings.h"
#include "game/landscape/tw_landscape.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/intersect.h"
#include "gfx/core/render_state.h"
#include "gfx/core/world.h"
#include "tests/fixtures/log_capture.h"
#include "tests/game/game_scene.h"
#include "tests/game/stand_in_game.h"

namespace {

// Owns everything one landscape test needs. The destructor body runs before any member is
// destroyed, so the landscape is ended and released and the error log closed while the working
// folder and the temporary folder still exist; `cwd` is destroyed before `folder`.
struct LandscapeScene {
    fixtures::TempFolder folder;
    // Held by pointer so the working folder is switched only in the constructor body, after the
    // flat game folder has been written into `folder`.
    std::unique_ptr<fixtures::WorkingFolder> cwd;
    fixtures::StandInGame game;
    ITwLandscape* landscape = nullptr;

    // Order: write the flat game folder, make it the working folder so Load's relative map paths
    // such as maps\bad\w.bsp are looked up inside it, open the error log in that folder, then
    // create the landscape.
    LandscapeScene() {
        fixtures::WriteFlatGameFolder(folder);
        cwd = std::make_unique<fixtures::WorkingFolder>(folder.path());
        TwError_Open((folder.path() / "TarnwingErrorLog.txt").string().c_str());
        landscape = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
    }
    // End comes before Release, and the error log is closed only after both, so it is still open
    // for anything the landscape writes while shutting down.
    ~LandscapeScene() {
        landscape->End();
        landscape->Release();
        TwError_Close();
    }
    // Reads the whole log file afresh on every call, so the text includes lines from every earlier
    // Load made in the same scene.
    std::string ErrorLog() const { return fixtures::ReadTextFile(folder.path() / "TarnwingErrorLog.txt"); }
};

TEST(Landscape, LoadsTheWorldRaisesItsBoxAndAddsTwoLights) {
    LandscapeScene scene;
    ASSERT_EQ(scene.landscape->Load("flat"), kVeOk);
    gfx::World* world = scene.landscape->GetWorld();
    ASSERT_NE(world, nullptr);
    // `sup` is the upper corner of the world's box; after Load its y must be 1000 within 0.01.
    EXPECT_NEAR(gfx::GetWorldBox(world)->sup.y, 1000.0f, 0.01f);
    EXPECT_EQ(world->globalLights.size(), 2u);
    const gfx::RGBA fog = scene.landscape->GetFogColour();
    // Green is not checked here; the packed colour check in the fog test covers all three bytes of
    // this map's fog.
    EXPECT_EQ(fog.r, 150);
    EXPECT_EQ(fog.b, 170);
    // LoadWorldDirect with a name the folder holds no world for must fail.
    EXPECT_EQ(scene.landscape->LoadWorldDirect("x"), kVeFail);
}

// One scene serves every case, so each case rewrites maps/bad before loading, and the error log
// keeps growing across the cases.
TEST(Landscape, MapFileFaults) {
    LandscapeScene scene;
    struct Case {
        const char* what;
        const char* mapIni;
        const char* bsp;  // null: no file
        const char* errorLine;  // null: none expected
    };
    const Case cases[] = {
        {"no appearance section", "[look]\nbsp=w\n", nullptr, nullptr},
        {"no bsp key", "[appearance]\nfront=a\n", nullptr, nullptr},
        {"a missing world file", "[appearance]\nbsp=w\n", nullptr, "twopbsplandscape line"},
        {"a file without a world", "[appearance]\nbsp=w\n", "not a world at all", "Could not read the map file - corrupted?: maps\\bad\\w.bsp"},
    };
    for (const Case& c : cases) {
        scene.folder.Write("maps/bad/map.ini", c.mapIni);
        // The previous case's world file is removed first, so a null `bsp` really means no file;
        // `remove` returns false rather than failing when the file is already gone.
        std::filesystem::remove(scene.folder.path() / "maps/bad/w.bsp");
        if (c.bsp) scene.folder.Write("maps/bad/w.bsp", c.bsp);
        EXPECT_EQ(scene.landscape->Load("bad"), kVeFail) << c.what;
        // A failed Load must leave no world behind.
        EXPECT_EQ(scene.landscape->GetWorld(), nullptr) << c.what;
        if (c.errorLine) {
            // On a miss the whole log is printed after the case name, to show what was written
            // instead.
            EXPECT_NE(scene.ErrorLog().find(c.errorLine), std::string::npos) << c.what << "\n" << scene.ErrorLog();
        }
    }
    // Checked once after the loop because the log keeps every line; the missing-world case is the
    // one that writes it.
    EXPECT_NE(scene.ErrorLog().find("Could not open map file: maps\\bad\\w.bsp"), std::string::npos) << scene.ErrorLog();
    // A map folder with no map.ini fails as well.
    EXPECT_EQ(scene.landscape->Load("nowhere"), kVeFail) << "no map.ini";
}

TEST(Landscape, FogColourOnlyWhenTheMapGivesAllFourNumbers) {
    LandscapeScene scene;
    for (const char* fog : {"", "fogcolour=1 2 3\n", "fogcolour=red\n"}) {
        // Each pass rewrites maps/plain with the same world and only a different fog line: none,
        // three numbers, or a word.
        scene.folder.Write("maps/plain/map.ini", std::string("[appearance]\nbsp=flat\n") + fog);
        // Written, not copied: MinGW's copy_file refuses to overwrite.
        scene.folder.Write("maps/plain/flat.bsp", fixtures::ReadFile(scene.folder.path() / "maps/flat/flat.bsp"));
        ASSERT_EQ(scene.landscape->Load("plain"), kVeOk) << fog;
        // Draw leaves the frame's fog colour as it was.
        gfx::SetRenderState(gfx::kStateFogColour, 0xFF123456u);
        // Each pass makes a fresh camera with its own frame and destroys both after the check.
        gfx::Camera* camera = gfx::CreateCamera();
        gfx::Frame* frame = gfx::CreateFrame();
        gfx::SetFrame(&camera->object, frame);
        EXPECT_EQ(scene.landscape->Draw(camera), kVeOk);
        uintptr_t colour = 0;
        gfx::GetRenderState(gfx::kStateFogColour, &colour);
        EXPECT_EQ(colour, 0xFF123456u) << fog;
        gfx::DestroyCamera(camera);
        gfx::DestroyFrame(frame);
    }
    ASSERT_EQ(scene.landscape->Load("flat"), kVeOk);
    gfx::Camera* camera = gfx::CreateCamera();
    gfx::Frame* frame = gfx::CreateFrame();
    gfx::SetFrame(&camera->object, frame);
    // Draw's result is not checked here; only the fog state it leaves matters.
    scene.landscape->Draw(camera);
    uintptr_t colour = 0;
    gfx::GetRenderState(gfx::kStateFogColour, &colour);
    // 0x96, 0xA0 and 0xAA are 150, 160 and 170 behind an alpha of 0xFF, the flat map's fog in the
    // order the message gives.
    EXPECT_EQ(colour, 0xFF96A0AAu) << "150 160 170 255";
    gfx::DestroyCamera(camera);
    gfx::DestroyFrame(frame);
}

// Reads map settings straight from a property file, with no landscape: -5 clamps to 0 and 300 to
// 255, yet `hasFogColour` is still set; an unreadable heightadjust becomes 0; sky faces come from
// keys such as `up`, and an absent one is empty.
TEST(Landscape, MapSettingsClampFogBytes) {
    fixtures::TempFolder folder;
    folder.Write("map.ini", "[appearance]\nbsp=a\nfogcolour=-5 300 7 255\nheightadjust=oops\nup=top\n");
    fixtures::WorkingFolder cwd(folder.path());
    fixtures::StandInGame game;
    // The working folder is switched first so the relative name "map.ini" resolves inside the
    // temporary folder.
    IVeProperty* sheet = game::LoadPropertyFile("map.ini");
    game::MapSettings settings;
    ASSERT_EQ(game::ReadMapSettings(sheet, &settings), kVeOk);
    EXPECT_TRUE(settings.hasFogColour);
    EXPECT_EQ(settings.fogColour.r, 0);
    EXPECT_EQ(settings.fogColour.g, 255);
    EXPECT_EQ(settings.heightAdjust, 0.0f);
    EXPECT_EQ(settings.sky[game::kSkyUp], "top");
    EXPECT_EQ(settings.sky[game::kSkyFront], "");
    // The sheet from LoadPropertyFile is released by the caller.
    sheet->Release();
}

// The nearest front face of any sector triangle, the slow way.
bool BruteForce(gfx::World* world, const gfx::Line& line, float* fraction) {
    // `any` records whether `*fraction` holds a hit yet: the first hit always stores, later ones
    // only when nearer; on no hit `*fraction` is left untouched.
    bool any = false;
    for (const gfx::Sector& sector : world->sectors)
        for (const gfx::WorldPolygon& polygon : sector.polygons) {
            float d = 0;
            // `polygon.vertex` holds indices into the sector's own `positions`.
            if (gfx::LineHitsTriangle(line, sector.positions[polygon.vertex[0]], sector.positions[polygon.vertex[1]],
                                      sector.positions[polygon.vertex[2]], &d) &&
                (!any || d < *fraction)) {
                *fraction = d;
                any = true;
            }
        }
    return any;
}

// Checks RayTest, RayFraction and RayNearest against BruteForce on a generated hills world, over a
// 12 by 12 grid with two lines per point, 288 lines in all.
TEST(Landscape, GroundQueriesAgreeWithEveryTriangleTestedByHand) {
    LandscapeScene scene;
    scene.folder.Write("maps/hills/map.ini", "[appearance]\nbsp=hills\n");
    fixtures::WriteBinaryFile((scene.folder.path() / "maps/hills/hills.bsp").string(),
                              fixtures::WriteWorld(fixtures::LandscapeWorld(3, 3, 4, 10.0f)));
    ASSERT_EQ(scene.landscape->Load("hills"), kVeOk);
    gfx::World* world = scene.landscape->GetWorld();
    int hits = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            // x runs from 3 to 3 + 11 × 10.1 = 114.1 and z from 2 to 2 + 11 × 9.7 = 108.7; the
            // uneven steps keep the points off a regular pattern.
            const float x = 3.0f + float(i) * 10.1f, z = 2.0f + float(j) * 9.7f;
            // One vertical line from y 300 down to -300, and one slanted line that moves 60 in x
            // and -40 in z while dropping from 200 to -200.
            const gfx::Line lines[2] = {{{x, 300, z}, {x, -300, z}}, {{x, 200, z}, {x + 60, -200, z - 40}}};
            for (const gfx::Line& line : lines) {
                float expected = 0;
                const bool hit = BruteForce(world, line, &expected);
                TwGroundHit found;
                ASSERT_EQ(scene.landscape->RayTest(&line, &found), kVeOk);
                ASSERT_EQ(found.hit != 0, hit) << x << " " << z;
                // RayFraction is 0 on a miss; on a hit it equals the nearest fraction BruteForce
                // found.
                EXPECT_FLOAT_EQ(scene.landscape->RayFraction(&line), hit ? expected : 0.0f);
                // Preset so that a miss, where only the result code is checked, is not confused
                // with a written point.
                gfx::V3d point = {-1, -1, -1};
                EXPECT_EQ(scene.landscape->RayNearest(&line, &point), hit ? kVeOk : kVeNotFound);
                if (!hit) continue;
                ++hits;
                // The nearest point's y must equal the start y moved by the fraction along the
                // line; for the vertical line, fraction 0.5 gives y 300 + (-600) × 0.5 = 0.
                EXPECT_NEAR(point.y, line.start.y + (line.end.y - line.start.y) * expected, 1e-3f);
            }
        }
    // At least 100 of the 288 lines must hit, so the agreement is not only on misses.
    EXPECT_GT(hits, 100);
}

}  // namespace
