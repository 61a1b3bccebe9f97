// The demo generator's parts: SHA-256 against the standard's vectors, the
// folder writer's atomic replacement and its failures, and the shapes the
// game relies on in the world, the models and the music.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/fixtures/temp_folder.h"
#include "tools/demodata/demo_folder.h"
#include "tools/demodata/landscape.h"
#include "tools/demodata/models.h"
#include "tools/demodata/sha256.h"
#include "tools/demodata/sounds.h"

namespace fs = std::filesystem;

namespace {

TEST(DemoSha256, StandardVectors) {
    struct Case {
        std::string message, digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(demodata::Sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(DemoFolderWriter, CommitReplacesTheOldFolderWholeAndWritesTheManifest) {
    fixtures::TempFolder temp;
    const fs::path out = temp.path() / "game";
    temp.Write("game/stale.txt", "from an older generation");
    temp.Write("game/a/kept.txt", "old bytes");
    {
        demodata::DemoFolder folder(out);
        folder.Put("a/kept.txt", "new");
        folder.Put("b.txt", "");
        // Nothing of the new folder is visible before the commit.
        EXPECT_EQ(fixtures::ReadFile(out / "a/kept.txt"), "old bytes");
        folder.Commit(temp.path() / "game.manifest");
    }
    EXPECT_FALSE(fs::exists(out / "stale.txt"));
    EXPECT_EQ(fixtures::ReadFile(out / "a/kept.txt"), "new");
    EXPECT_FALSE(fs::exists(temp.path() / "game.staging"));
    EXPECT_FALSE(fs::exists(temp.path() / "game.old"));
    EXPECT_EQ(fixtures::ReadFile(temp.path() / "game.manifest"),
              "a/kept.txt 3 11507a0e2f5e69d5dfa40a62a1bd7b6ee57e6bcd85c67c9b8431b36fff21c437\n"
              "b.txt 0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n");
    for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST(DemoFolderWriter, AFailedWriteNamesTheFileAndLeavesTheOldFolder) {
    fixtures::TempFolder temp;
    temp.Write("game/old.txt", "old");
    {
        demodata::DemoFolder folder(temp.path() / "game");
        folder.Put("x/first.txt", "ok");
        // A file where the writer needs a folder: the write fails whoever
        // runs the test (root ignores permissions).
        temp.Write("game.staging/y", "a file named like the folder to come");
        try {
            folder.Put("y/second.txt", "lost");
            FAIL() << "the write into a file's place succeeded";
        } catch (const demodata::WriteError& error) {
            EXPECT_NE(std::string(error.what()).find((temp.path() / "game.staging/y/second.txt").string()), std::string::npos)
                << error.what();
        }
    }
    // Without a commit the staging folder goes and the old folder stays.
    EXPECT_FALSE(fs::exists(temp.path() / "game.staging"));
    EXPECT_EQ(fixtures::ReadFile(temp.path() / "game/old.txt"), "old");
}

TEST(DemoFolderWriter, RefusesNamesOutsideTheFolderAndSecondWrites) {
    fixtures::TempFolder temp;
    demodata::DemoFolder folder(temp.path() / "game");
    for (const char* bad : {"", "/etc/passwd", "../outside", "a/../../b"})
        EXPECT_THROW(folder.Put(bad, "x"), std::invalid_argument) << bad;
    folder.Put("once.txt", "1");
    EXPECT_THROW(folder.Put("once.txt", "2"), std::invalid_argument);
    EXPECT_EQ(fixtures::ReadFile(temp.path() / "game.staging/once.txt"), "1");
}

TEST(DemoWorld, SectorsAreSmallPrelitAndFaceUpWithinTheHeightRange) {
    const fixtures::RwWorld world = demodata::ValeWorld();
    ASSERT_EQ(world.sectors.size(), size_t(demodata::kValeSectors * demodata::kValeSectors));
    EXPECT_TRUE(world.format & 0x08) << "prelit";
    for (size_t s = 0; s < world.sectors.size(); ++s) {
        const fixtures::RwSector& sector = world.sectors[s];
        EXPECT_LE(sector.positions.size(), 256u) << "sector " << s;
        ASSERT_EQ(sector.prelight.size(), sector.positions.size());
        for (const gfx::V3d& p : sector.positions) {
            ASSERT_GE(p.y, demodata::kValeLowest) << "sector " << s;
            ASSERT_LE(p.y, demodata::kValeHighest) << "sector " << s;
        }
        for (const fixtures::RwPolygon& polygon : sector.polygons) {
            const gfx::V3d a = sector.positions[polygon.v[0]], b = sector.positions[polygon.v[1]], c = sector.positions[polygon.v[2]];
            const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
            const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            ASSERT_GT(ny, 0.5f * std::sqrt(nx * nx + ny * ny + nz * nz)) << "sector " << s << ": a triangle faces down or sideways";
        }
    }
    // The land spans the range, and the airfield in the middle is flat.
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& sector : world.sectors)
        for (const gfx::V3d& p : sector.positions) lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
    EXPECT_LT(lowest, 160.0f);
    EXPECT_GT(highest, 350.0f);
    const float centre = demodata::kValeSize / 2;
    for (float dz : {-300.0f, 0.0f, 300.0f})
        EXPECT_FLOAT_EQ(demodata::ValeHeight(centre, centre + dz), demodata::kAirfieldHeight);
}

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The split of the world's root plane sector: the axis (0 x, 8 z) and where.
std::pair<int32_t, float> RootSplit(const std::string& world) {
    for (size_t at = 12; at + 12 <= world.size(); at += 12 + U32At(world, at + 4))
        if (U32At(world, at) == 0x0A) {  // plane sector; its struct follows its header
            float value = 0;
            std::memcpy(&value, world.data() + at + 24 + 4, 4);
            return {int32_t(U32At(world, at + 24)), value};
        }
    return {-1, 0};
}

TEST(DemoWorld, TheTreeSplitsRowsAlongZFirst) {
    // Eight rows of sectors: the root plane lies between rows 4 and 5.
    const auto [axis, value] = RootSplit(fixtures::WriteWorld(demodata::ValeWorld()));
    EXPECT_EQ(axis, 8);
    EXPECT_FLOAT_EQ(value, demodata::kValeSize / 2);
}

const demodata::NamedClump& ClumpNamed(const std::vector<demodata::NamedClump>& clumps, const std::string& path) {
    for (const auto& named : clumps)
        if (named.path == path) return named;
    throw std::runtime_error("no clump " + path);
}

std::vector<int> ChildrenOf(const fixtures::RwClump& clump, int parent) {
    std::vector<int> children;
    for (size_t i = 0; i < clump.frames.size(); ++i)
        if (clump.frames[i].parent == parent) children.push_back(int(i));
    return children;
}

TEST(DemoModels, FramesTheGameTurns) {
    const auto clumps = demodata::DemoClumps();
    // A plane's direct children spin with the throttle: only the hub.
    for (const char* plane : {"objects/planes/scout/scout.dff", "objects/planes/raider/raider.dff"}) {
        const fixtures::RwClump& clump = ClumpNamed(clumps, plane).clump;
        ASSERT_EQ(ChildrenOf(clump, 0), std::vector<int>{1}) << plane;
        EXPECT_GT(clump.frames[1].pos.z, 0) << plane << ": the hub sits at the nose (+z)";
    }
    // The gun's turret is the root's first child, the barrel the turret's.
    const fixtures::RwClump& gun = ClumpNamed(clumps, "objects/ground/aagun/aagun.dff").clump;
    ASSERT_EQ(ChildrenOf(gun, 0), std::vector<int>{1});
    ASSERT_EQ(ChildrenOf(gun, 1), std::vector<int>{2});
    for (const auto& named : clumps)
        for (const auto& atomic : named.clump.atomics) {
            EXPECT_LT(size_t(atomic.frame), named.clump.frames.size()) << named.path;
            EXPECT_FALSE(named.clump.geometries[size_t(atomic.geometry)].triangles.empty()) << named.path;
        }
}

TEST(DemoMusic, TracksAreWholeCdSectorsOfStereo) {
    for (int track = 0; track < demodata::kMusicTracks; ++track) {
        const std::vector<std::int16_t> samples = demodata::MusicTrack(track);
        EXPECT_EQ(samples.size() * 2 % 2352, 0u) << "track " << track;
        EXPECT_EQ(samples.size(), demodata::kMusicSectors * 588 * 2) << "track " << track;
        // Quiet at both ends (no click when a track starts or loops).
        EXPECT_LT(std::abs(samples.front()), 200);
        EXPECT_LT(std::abs(samples.back()), 200);
    }
    EXPECT_NE(demodata::MusicTrack(0), demodata::MusicTrack(1));
}

}  // namespace
