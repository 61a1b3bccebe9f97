// BSP worlds: worlds written by the fixture writers read back sector for
// sector, the smoothing of shared border vertices, the regrouping into draw
// chunks, drawing with frustum culling, the shore mask, and broken worlds
// refused with their "RW: BSP" lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/core/camera.h"
#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/light.h"
#include "gfx/core/matrix.h"
#include "gfx/core/stream.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "startup/log.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"

namespace {

using fixtures::RwWorld;

void SetChunksVariable(const char* value) { fixtures::SetVariable("CORVUS_LAND_CHUNKS", value); }

gfx::Texture* FakeTextureReader(const char* name, const char* mask) {
    gfx::Texture* texture = gfx::CreateTexture(nullptr);
    gfx::SetTextureName(texture, name);
    gfx::SetTextureMaskName(texture, mask);
    return texture;
}

// Fixture shared by every test: it installs the fake texture reader and clears the chunk-grid
// variable before and after each test, so a value one test sets never changes the chunk counts
// another test sees.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any Read so that material textures are made from their names and mask
        // names with no texture files on disk.
        gfx::SetTextureReader(&FakeTextureReader);
        SetChunksVariable(nullptr);
    }
    void TearDown() override { SetChunksVariable(nullptr); }
    // Writes the bytes to the same land.bsp in the temporary folder each time, overwriting the
    // last world, then reads it back. It returns nullptr when the stream fails to open, when no
    // world chunk is found, or when ReadWorld refuses the data. The caller owns the result and
    // passes it to DestroyWorld.
    gfx::World* Read(const std::string& bytes) {
        const std::string path = (folder_.path() / "land.bsp").string();
        EXPECT_TRUE(fixtures::WriteBinaryFile(path, bytes));
        gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
        if (!stream) return nullptr;
        gfx::World* world = nullptr;
        // FindChunk leaves the stream at the world chunk's body, which is where ReadWorld starts
        // reading.
        if (gfx::FindChunk(stream, gfx::kChunkWorld, nullptr, nullptr)) world = gfx::ReadWorld(stream);
        gfx::CloseStream(stream);
        return world;
    }
    fixtures::TempFolder folder_;
};

// Two sectors, one triangle each, sharing the edge (0,0,0)-(0,0,10); a
// third sector touches the corner (0,0,0) only.
RwWorld SharedEdgeWorld(bool third) {
    RwWorld world;
    world.format = 0x02 | 0x08 | 0x10;
    world.materials.resize(1);
    // Builds a one-triangle sector in which every vertex carries the same normal and prelight, and
    // whose box is the per-axis min and max of its positions.
    auto sector = [](std::vector<gfx::V3d> positions, gfx::V3d normal, gfx::RGBA light) {
        fixtures::RwSector s;
        s.positions = positions;
        s.normals.assign(positions.size(), normal);
        s.prelight.assign(positions.size(), light);
        s.polygons = {{0, {0, 1, 2}}};
        // Starting both corners at the first position means the loop below can only widen the box.
        s.inf = s.sup = positions[0];
        for (const gfx::V3d& p : positions) {
            s.inf = {std::min(s.inf.x, p.x), std::min(s.inf.y, p.y), std::min(s.inf.z, p.z)};
            s.sup = {std::max(s.sup.x, p.x), std::max(s.sup.y, p.y), std::max(s.sup.z, p.z)};
        }
        return s;
    };
    world.sectors.push_back(sector({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {1, 0, 0}, {100, 0, 0, 255}));
    // (0.01,0,10) is close to (0,0,10) but not equal to it. With normal (0,1,0) and prelight 111
    // against (1,0,0) and 100, both shared places differ in normal and in prelight. That is the "2
    // shared places, 2 with different normals, 2 with different prelight" log line.
    world.sectors.push_back(sector({{0, 0, 0}, {-10, 0, 0}, {0.01f, 0, 10}}, {0, 1, 0}, {111, 0, 0, 255}));
    // This sector touches the others only at the origin. Averaging there gives the normal
    // (1,1,1)/sqrt(3) and the prelight (100 + 111 + 200) / 3 = 137.
    if (third) world.sectors.push_back(sector({{0, 0, 0}, {-10, 0, -10}, {0, 0, -10}}, {0, 0, 1}, {200, 0, 0, 255}));
    return world;
}

// The chunk vertex at a place, with its normal and prelight.
struct ChunkVertex {
    gfx::V3d normal;
    gfx::RGBA prelight;
};
// Scans the first morph target of every chunk for vertices within 0.1 units of the place,
// comparing squared distance against 0.01. Each copy is returned, so a place on the border of two
// sectors gives two entries. Prelight is indexed with the same vertex number as the position.
std::vector<ChunkVertex> VerticesAt(const gfx::World* world, gfx::V3d place) {
    std::vector<ChunkVertex> found;
    for (const gfx::DrawChunk& chunk : world->chunks) {
        const gfx::MorphTarget& target = chunk.geometry->morphTargets[0];
        for (size_t v = 0; v < target.positions.size(); ++v) {
            const gfx::V3d d = gfx::Sub(target.positions[v], place);
            if (gfx::Dot(d, d) < 0.01f) found.push_back({target.normals[v], chunk.geometry->prelight[v]});
        }
    }
    return found;
}

TEST_F(WorldTest, LandscapeReadsBackSectorForSector) {
    // A 4 x 4 grid of sectors with 8 x 8 cells each. That is 16 sectors of 9 x 9 = 81 vertices,
    // and 16 x 8 x 8 x 2 = 2048 triangles.
    RwWorld want = fixtures::LandscapeWorld(4, 4, 8);
    // The reader stores the negation as the world origin: -5 reads back as x 5, and 6 as y -6.
    want.inverseOrigin = {-5, 6, -7};
    LogCapture log;
    gfx::World* world = Read(fixtures::WriteWorld(want));
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(log.Has("RW: BSP world: 16 sectors, 2048 polygons, format 0x1E, 4 chunks"));
    EXPECT_EQ(world->origin.x, 5);
    EXPECT_EQ(world->origin.y, -6);
    EXPECT_EQ(world->format, want.format);
    ASSERT_EQ(world->sectors.size(), want.sectors.size());
    gfx::V3d inf = want.sectors[0].inf, sup = want.sectors[0].sup;
    size_t triangles = 0;
    for (size_t s = 0; s < want.sectors.size(); ++s) {
        const fixtures::RwSector& w = want.sectors[s];
        const gfx::Sector& got = world->sectors[s];
        // Twelve bytes are three floats, so boxes and positions must match bit for bit, not
        // approximately.
        EXPECT_EQ(0, std::memcmp(&got.box.inf, &w.inf, 12));
        EXPECT_EQ(0, std::memcmp(&got.box.sup, &w.sup, 12));
        ASSERT_EQ(got.positions.size(), w.positions.size());
        EXPECT_EQ(0, std::memcmp(got.positions.data(), w.positions.data(), w.positions.size() * 12));
        ASSERT_EQ(got.polygons.size(), w.polygons.size());
        for (size_t p = 0; p < w.polygons.size(); ++p) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(got.polygons[p].vertex[i], w.polygons[p].v[i]);
            EXPECT_EQ(got.materials[p], w.polygons[p].material);
            // Polygon normals are computed on reading. They are unit length, and on this landscape
            // they point mostly up.
            EXPECT_NEAR(gfx::Dot(got.polygons[p].normal, got.polygons[p].normal), 1, 1e-5);
            EXPECT_GT(got.polygons[p].normal.y, 0.5f);
        }
        // The other vertex arrays went to the chunks.
        EXPECT_TRUE(got.normals.empty() && got.prelight.empty() && got.texCoords[0].empty());
        ASSERT_GE(got.chunk, 0);
        // The expected world box is the union of all sector boxes, built up alongside the
        // per-sector checks.
        inf = {std::min(inf.x, w.inf.x), std::min(inf.y, w.inf.y), std::min(inf.z, w.inf.z)};
        sup = {std::max(sup.x, w.sup.x), std::max(sup.y, w.sup.y), std::max(sup.z, w.sup.z)};
        triangles += w.polygons.size();
    }
    EXPECT_EQ(0, std::memcmp(&world->box.inf, &inf, 12));
    EXPECT_EQ(0, std::memcmp(&world->box.sup, &sup, 12));

    // Chunks: the sectors' vertices in order, triangles offset, materials by first use.
    size_t chunkTriangles = 0;
    for (const gfx::DrawChunk& chunk : world->chunks) {
        const gfx::Geometry* g = chunk.geometry;
        // The chunk geometry's low flag byte is 0x1E, the same value the log line reports as the
        // world format. Texture coordinates and prelight hold one entry per vertex.
        EXPECT_EQ(g->flags & 0xFF, 0x02u | 0x04 | 0x08 | 0x10);
        EXPECT_EQ(g->texCoords[0].size(), size_t(g->vertexCount));
        EXPECT_EQ(g->prelight.size(), size_t(g->vertexCount));
        EXPECT_EQ(chunk.atomic->geometry, g);
        EXPECT_EQ(chunk.atomic->object.frame, world->frame);
        EXPECT_GT(g->morphTargets[0].sphere.radius, 0);
        chunkTriangles += g->triangles.size();
        // Material indices refer to the chunk's own material list, which is regrouped by first
        // use.
        for (const gfx::Triangle& t : g->triangles) EXPECT_LT(t.material, g->materials.size());
    }
    // The chunks hold exactly the sectors' triangles, none lost and none duplicated.
    EXPECT_EQ(chunkTriangles, triangles);
    // Sector 0 sits in chunk 0 first: its texture coordinates lead that chunk.
    const gfx::Geometry* first = world->chunks[size_t(world->sectors[0].chunk)].geometry;
    // 81 vertices of two floats each, 8 bytes per vertex.
    EXPECT_EQ(0, std::memcmp(first->texCoords[0].data(), want.sectors[0].texCoords[0].data(), 81 * 8));
    gfx::DestroyWorld(world);
}

TEST_F(WorldTest, OneAtomicSectorWithoutPlanesAndTheWideLayout) {
    LogCapture log;
    RwWorld want = fixtures::LandscapeWorld(1, 1, 16);  // 289 vertices: 16-bit polygons
    gfx::World* world = Read(fixtures::WriteWorld(want));
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->sectors.size(), 1u);
    // 16 x 16 cells x 2 triangles = 512. The last polygon checks that indices past 255 survive the
    // wide layout.
    EXPECT_EQ(world->sectors[0].polygons.size(), 512u);
    EXPECT_EQ(world->sectors[0].polygons[511].vertex[2], want.sectors[0].polygons[511].v[2]);
    EXPECT_EQ(world->chunks.size(), 1u);
    // At most one warning is allowed, so repeated reads must not log it again.
    EXPECT_LE(log.CountContaining("16-bit polygon layout untested"), 1);
    gfx::DestroyWorld(world);
}

TEST_F(WorldTest, AnEmptySectorReadsAsASectorWithoutVertices) {
    RwWorld want = SharedEdgeWorld(false);
    // A default sector has no positions or polygons. It must still come back as a sector rather
    // than being dropped or refused.
    want.sectors.push_back({});
    gfx::World* world = Read(fixtures::WriteWorld(want));
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->sectors.size(), 3u);
    EXPECT_EQ(std::count_if(world->sectors.begin(), world->sectors.end(),
                            [](const gfx::Sector& sector) { return sector.positions.empty(); }),
              1);
    gfx::DestroyWorld(world);
}

TEST_F(WorldTest, SectorStructOfAnUnexpectedSizeIsLoggedAndReadByItsVertexCount) {
    // Three vertices with normals and prelight, one polygon: 108 bytes with
    // 4-byte polygons, 112 with 8-byte ones.
    struct Case {
        const char* name;
        size_t trailing;
        const char* logged;  // without the file and offset
    } cases[] = {
        {"fits neither layout", 2, "BSP sector struct of 110 bytes, 4-byte polygons need 108, 8-byte ones 112; "
                                   "read with 4-byte polygons"},
        {"fits the other layout", 4, "BSP sector struct of 112 bytes, 4-byte polygons need 108, 8-byte ones 112; "
                                     "read with 4-byte polygons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RwWorld want = SharedEdgeWorld(false);
        // Padding bytes follow the struct. Two bytes fit neither layout; four bytes make the size
        // match the 8-byte layout, but the vertex count still picks the 4-byte one.
        want.sectors[1].trailingBytes.assign(c.trailing, '\x7F');
        const std::string bytes = fixtures::WriteWorld(want);
        // The second sector is the last chunk before the world's empty
        // extension: its header, its struct's header and struct, its empty
        // extension.
        const size_t sectorBytes = 12 + 12 + 108 + c.trailing + 12;
        // Subtracting the world's 12-byte empty extension and the sector's bytes from the file
        // size gives the sector chunk's offset.
        const size_t sectorOffset = bytes.size() - 12 - sectorBytes;
        // The same path Read writes to, because the log line names the file.
        const std::string path = (folder_.path() / "land.bsp").string();
        LogCapture log;
        gfx::World* world = Read(bytes);
        ASSERT_NE(world, nullptr);
        // Only one such line is expected: the first sector's struct has the expected size and logs
        // nothing.
        EXPECT_EQ(log.CountContaining("BSP sector struct"), 1) << log.All();
        EXPECT_EQ(log.Count("RW: " + path + ": " + c.logged + " (chunk 0x9 at offset " + std::to_string(sectorOffset) +
                            ")"),
                  1)
            << log.All();
        ASSERT_EQ(world->sectors.size(), 2u);
        ASSERT_EQ(world->sectors[1].polygons.size(), 1u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(world->sectors[1].polygons[0].vertex[i], want.sectors[1].polygons[0].v[i]);
        gfx::DestroyWorld(world);
    }
}

TEST_F(WorldTest, SharedBorderVerticesAverageNormalsAndPrelight) {
    // One chunk for the whole world. VerticesAt searches every chunk either way.
    SetChunksVariable("1");
    {
        LogCapture log;
        gfx::World* world = Read(fixtures::WriteWorld(SharedEdgeWorld(false)));
        ASSERT_NE(world, nullptr);
        EXPECT_TRUE(log.Has("RW: BSP borders: 2 shared places, 2 with different normals, 2 with different prelight"));
        // The average of (1,0,0) and (0,1,0), normalised, is (r, r, 0).
        const float r = std::sqrt(0.5f);
        // (0,0,10) and (0.01,0,10) quantise to one place.
        for (const gfx::V3d place : {gfx::V3d{0, 0, 0}, gfx::V3d{0, 0, 10}}) {
            const std::vector<ChunkVertex> both = VerticesAt(world, place);
            ASSERT_EQ(both.size(), 2u);
            for (const ChunkVertex& v : both) {
                EXPECT_NEAR(v.normal.x, r, 1e-5);
                EXPECT_NEAR(v.normal.y, r, 1e-5);
                EXPECT_EQ(v.prelight.r, 106);  // (100 + 111) / 2 + 0.5, truncated
            }
        }
        // (10,0,0) belongs to the first sector only, so it keeps that sector's normal and prelight
        // unchanged.
        const std::vector<ChunkVertex> alone = VerticesAt(world, {10, 0, 0});
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(alone[0].normal.x, 1);
        EXPECT_EQ(alone[0].prelight.r, 100);
        gfx::DestroyWorld(world);
    }
    // The chunk variable is still "1" here.
    gfx::World* world = Read(fixtures::WriteWorld(SharedEdgeWorld(true)));
    ASSERT_NE(world, nullptr);
    const std::vector<ChunkVertex> corner = VerticesAt(world, {0, 0, 0});
    ASSERT_EQ(corner.size(), 3u);
    const float third = 1 / std::sqrt(3.0f);
    for (const ChunkVertex& v : corner) {
        EXPECT_NEAR(v.normal.x, third, 1e-5);
        EXPECT_NEAR(v.normal.z, third, 1e-5);
        EXPECT_EQ(v.prelight.r, 137);  // 411 / 3 = 137
    }
    gfx::DestroyWorld(world);
}

TEST_F(WorldTest, ChunkGridFollowsTheVariableAndTheVertexLimit) {
    const std::string bytes = fixtures::WriteWorld(fixtures::LandscapeWorld(4, 4, 4));
    struct Case {
        const char* value;
        size_t chunks;
    } cases[] = {{nullptr, 4}, {"1", 1}, {"4", 16}, {"0", 4}, {"x", 4}};
    for (const Case& c : cases) {
        SetChunksVariable(c.value);
        gfx::World* world = Read(bytes);
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->chunks.size(), c.chunks) << (c.value ? c.value : "unset");
        gfx::DestroyWorld(world);
    }
    // Four sectors of 129 x 129 vertices: more than 16-bit indices reach in one chunk.
    SetChunksVariable("1");
    // Each sector has 129 x 129 = 16641 vertices. Three sectors make 49923 vertices, which fits in
    // one chunk; the fourth would bring the total to 66564, so it starts a second chunk.
    gfx::World* world = Read(fixtures::WriteWorld(fixtures::LandscapeWorld(2, 2, 128)));
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->chunks.size(), 2u);
    for (const gfx::DrawChunk& chunk : world->chunks) EXPECT_LE(chunk.geometry->vertexCount, 65535);
    EXPECT_EQ(world->sectors[3].chunk, 1);
    gfx::DestroyWorld(world);
}

TEST_F(WorldTest, EachVisibleChunkIsDrawnOncePerRender) {
    SetChunksVariable("1");
    // Three sectors and the chunk variable "1" give a single chunk covering all of them.
    gfx::World* world = Read(fixtures::WriteWorld(fixtures::LandscapeWorld(3, 1, 4)));  // three sectors along x
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->chunks.size(), 1u);
    // Static because a capture-less lambda is used as the callback; it is reset here so the counts
    // below start from zero.
    static int draws = 0;
    draws = 0;
    gfx::SetAtomicRenderCallback(world->chunks[0].atomic, [](gfx::Atomic* atomic) {
        ++draws;
        return atomic;
    });
    gfx::RenderWorld(world);  // no camera: every sector visible
    EXPECT_EQ(draws, 1);

    gfx::Camera* camera = gfx::CreateCamera();
    gfx::Frame* frame = gfx::CreateFrame();
    gfx::SetFrame(&camera->object, frame);
    // With a far clip of 50, the camera's view cannot reach the landscape from z 5000.
    gfx::SetCameraFarClip(camera, 50);
    gfx::GetFrameMatrix(frame)->pos = {48, 10, 16};  // at the landscape, looking along +z
    gfx::UpdateFrame(frame);
    gfx::BeginCameraUpdate(camera);
    gfx::RenderWorld(world);
    // Several sectors are visible, but their shared chunk is drawn once per render.
    EXPECT_EQ(draws, 2);
    gfx::EndCameraUpdate(camera);

    gfx::GetFrameMatrix(frame)->pos = {48, 10, 5000};  // looking away into nothing
    gfx::UpdateFrame(frame);
    gfx::BeginCameraUpdate(camera);
    gfx::RenderWorld(world);
    EXPECT_EQ(draws, 2);
    // A replacement sector callback that stamps nothing draws no landscape.
    gfx::GetFrameMatrix(frame)->pos = {48, 10, 16};
    gfx::UpdateFrame(frame);
    gfx::BeginCameraUpdate(camera);
    // The draw count stays at 2 because the replacing callback stamps nothing.
    gfx::SetSectorRenderCallback(world, [](gfx::Sector* sector) { return sector; });
    gfx::RenderWorld(world);
    EXPECT_EQ(draws, 2);
    gfx::EndCameraUpdate(camera);
    gfx::DestroyCamera(camera);
    gfx::DestroyFrame(frame);
    gfx::DestroyWorld(world);
}

TEST_F(WorldTest, WorldListsTakeAndReleaseObjects) {
    // The box lists the larger corner first; PointInWorld still treats it as spanning -10..10 on
    // each axis.
    const gfx::BBox box = {{10, 10, 10}, {-10, -10, -10}};
    gfx::World* a = gfx::CreateWorld(&box);
    gfx::World* b = gfx::CreateWorld(&box);
    gfx::Light* ambient = gfx::CreateLight(gfx::kLightAmbient);
    gfx::Light* point = gfx::CreateLight(gfx::kLightPoint);
    gfx::Clump* clump = gfx::CreateClump();
    gfx::Camera* camera = gfx::CreateCamera();
    gfx::AddLight(a, ambient);
    gfx::AddLight(a, point);
    // An ambient light goes to the global list and a point light to the local one.
    EXPECT_EQ(a->globalLights.size(), 1u);
    EXPECT_EQ(a->localLights.size(), 1u);
    gfx::AddClump(a, clump);
    gfx::AddClump(b, clump);  // moves
    EXPECT_TRUE(a->clumps.empty());
    EXPECT_EQ(gfx::GetClumpWorld(clump), b);
    gfx::AddCamera(b, camera);
    EXPECT_EQ(gfx::GetCameraWorld(camera), b);
    gfx::RemoveCamera(b, camera);
    EXPECT_EQ(gfx::GetCameraWorld(camera), nullptr);
    const gfx::V3d inside = {10, 0, -10}, outside = {0, 10.5f, 0};
    // (10,0,-10) lies on two faces of the box and counts as inside. (0,10.5,0) is half a unit past
    // the top.
    EXPECT_TRUE(gfx::PointInWorld(a, &inside));
    EXPECT_FALSE(gfx::PointInWorld(a, &outside));
    gfx::DestroyWorld(a);
    // Destroying a world detaches the lights that were added to it.
    EXPECT_EQ(gfx::GetLightWorld(point), nullptr);
    gfx::DestroyClump(clump);
    // Destroying the clump also removes it from the world that holds it.
    EXPECT_TRUE(b->clumps.empty());
    gfx::DestroyWorld(b);
    gfx::DestroyLight(ambient);
    gfx::DestroyLight(point);
    gfx::DestroyCamera(camera);
}

bool IsWater(const gfx::Material* material) {
    // Safe for a material or texture that is missing. The name compared is the one the fake
    // texture reader set.
    return material && material->texture && std::string(material->texture->name) == "water";
}

TEST_F(WorldTest, ShoreMaskMeasuresDistanceToLand) {
    // 256 x 256 units: land in the strip x 0..16, water beyond; 16 cells of 16.
    RwWorld want;
    want.format = 0x02 | 0x04;
    fixtures::RwMaterial water, grass;
    water.textured = grass.textured = true;
    water.texture.name = "water";
    grass.texture.name = "grass";
    want.materials = {water, grass};
    // Two triangles covering x0..x1 by 0..256 along z, with the given material on both.
    auto strip = [](float x0, float x1, uint16_t material) {
        fixtures::RwSector s;
        s.positions = {{x0, 0, 0}, {x0, 0, 256}, {x1, 0, 0}, {x1, 0, 256}};
        s.texCoords[0].assign(4, {0, 0});
        s.polygons = {{material, {0, 1, 2}}, {material, {2, 1, 3}}};
        s.inf = {x0, 0, 0};
        s.sup = {x1, 0, 256};
        return s;
    };
    // Grass (material 1) covers x 0..16, and water (material 0) covers x 16..256.
    want.sectors = {strip(0, 16, 1), strip(16, 256, 0)};
    gfx::World* world = Read(fixtures::WriteWorld(want));
    ASSERT_NE(world, nullptr);
    std::vector<uint8_t> mask;
    // 16 cells across 256 units makes 16-unit cells, and the 16 x 16 mask is 256 bytes.
    ASSERT_TRUE(gfx::BuildShoreMask(world, &IsWater, 16, 256, mask));
    ASSERT_EQ(mask.size(), 256u);
    // The land strip runs the full length along z, so every row gives the same values.
    for (int row : {0, 7, 15}) {
        EXPECT_EQ(mask[size_t(row) * 16 + 0], 0) << row;
        EXPECT_EQ(mask[size_t(row) * 16 + 8], 128) << row;
        EXPECT_EQ(mask[size_t(row) * 16 + 15], 239) << row;
    }
    std::vector<uint8_t> untouched = {7};
    // With no water material, or with zero cells, the call fails and leaves the mask as it was.
    EXPECT_FALSE(gfx::BuildShoreMask(world, [](const gfx::Material*) { return false; }, 16, 256, untouched));
    EXPECT_FALSE(gfx::BuildShoreMask(world, &IsWater, 0, 256, untouched));
    EXPECT_EQ(untouched, std::vector<uint8_t>{7});
    gfx::DestroyWorld(world);
}

// Hand-made world chunks around a sector tree given as bytes.
std::string WorldAround(const std::string& tree, uint32_t structBytes = 52) {
    fixtures::ChunkWriter w;
    w.Begin(gfx::kChunkWorld, 0x34003);
    w.Chunk(gfx::kChunkStruct, 0x34003, std::string(structBytes, '\0'));
    w.Begin(gfx::kChunkMaterialList, 0x34003);
    w.Chunk(gfx::kChunkStruct, 0x34003, std::string(4, '\0'));
    w.End();
    w.Bytes(tree.data(), tree.size());
    w.End();
    return w.bytes();
}

TEST_F(WorldTest, BrokenWorldsAreRefusedWithTheirLines) {
    // A valid world, cut at many lengths in the loop at the end.
    const std::string good = fixtures::WriteWorld(fixtures::LandscapeWorld(2, 2, 4));
    // A plane sector nested deeper than any landscape, with no data below.
    fixtures::ChunkWriter deep;
    // 200 nested plane sectors, each with a zeroed 24-byte struct and nothing beneath.
    for (int level = 0; level < 200; ++level) {
        deep.Begin(gfx::kChunkPlaneSector, 0x34003);
        deep.Chunk(gfx::kChunkStruct, 0x34003, std::string(24, '\0'));
    }
    for (int level = 0; level < 200; ++level) deep.End();
    // An atomic sector announcing more vertices than it holds.
    fixtures::ChunkWriter shortSector;
    shortSector.Begin(gfx::kChunkAtomicSector, 0x34003);
    shortSector.Begin(gfx::kChunkStruct, 0x34003);
    // 0, then 1 polygon and 3 vertices, then 32 zero bytes: a 44-byte struct, far short of what
    // three vertices and one polygon need.
    shortSector.U32(0);
    shortSector.U32(1);
    shortSector.U32(3);
    shortSector.Bytes(std::string(32, '\0').data(), 32);
    shortSector.End();
    shortSector.End();
    fixtures::ChunkWriter stray;
    // Chunk type 0x77 is not a sector chunk.
    stray.Chunk(0x77, 0x34003, "abcd");
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"short struct", WorldAround("", 40), "RW: BSP: bad world struct"},
        {"no tree", WorldAround(""), "RW: BSP: bad sector tree"},
        {"too deep", WorldAround(deep.bytes()), "sector tree too deep"},
        {"short sector", WorldAround(shortSector.bytes()), "RW: BSP sector too short (1 polygons, 3 vertices, 44 bytes)"},
        {"stray chunk", WorldAround(stray.bytes()), "RW: BSP: unexpected chunk 0x77 in the sector tree"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Read(c.bytes), nullptr) << c.name;
        EXPECT_TRUE(log.Has(c.logged)) << c.name;
    }
    // Every prefix of the valid world, from zero bytes upward in steps of 37, must be refused.
    // DestroyWorld is then called on the null result.
    for (size_t length = 0; length < good.size(); length += 37) {
        LogCapture log;
        gfx::World* world = Read(good.substr(0, length));
        EXPECT_EQ(world, nullptr) << length;
        gfx::DestroyWorld(world);
    }
}

}  // namespace
