// Binary streams and clumps: chunk headers and search, clumps written by
// the fixture writers read back field for field, textures through the
// reading hook and the current dictionary, and broken streams refused with
// a "RW:" line naming the file, the chunk and the offset.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/stream.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "startup/log.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/log_capture.h"

namespace {

using fixtures::RwClump;

// Counts calls of the texture reading hook. SetUp and the version loop reset it, so each clump's
// reads can be counted.
int g_textureReads = 0;
// Reads no file. It returns a new empty texture carrying the requested name and mask, so tests see
// which names the loader asked for and how often.
gfx::Texture* FakeTextureReader(const char* name, const char* mask) {
    ++g_textureReads;
    gfx::Texture* texture = gfx::CreateTexture(nullptr);
    gfx::SetTextureName(texture, name);
    gfx::SetTextureMaskName(texture, mask);
    return texture;
}

// Each test gets the fake reader and a fresh current dictionary. TearDown unsets the dictionary
// before destroying it.
class ClumpStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::SetTextureReader(&FakeTextureReader);
        dictionary_ = gfx::CreateTexDictionary();
        gfx::SetCurrentTexDictionary(dictionary_);
        g_textureReads = 0;
    }
    void TearDown() override {
        gfx::SetCurrentTexDictionary(nullptr);
        gfx::DestroyTexDictionary(dictionary_);
    }
    // The default name model.dff is what the failure tests expect to find in the log.
    std::string WriteFile(const std::string& bytes, const std::string& name = "model.dff") {
        const std::string path = (folder_.path() / name).string();
        EXPECT_TRUE(fixtures::WriteBinaryFile(path, bytes));
        return path;
    }
    // Returns null when the file cannot be opened or holds no clump chunk at the outer level. The
    // stream is closed either way, and the caller owns the clump.
    gfx::Clump* Read(const std::string& bytes) {
        gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, WriteFile(bytes).c_str());
        EXPECT_NE(stream, nullptr);
        if (!stream) return nullptr;
        gfx::Clump* clump = nullptr;
        uint32_t size = 0, version = 0;
        if (gfx::FindChunk(stream, gfx::kChunkClump, &size, &version)) clump = gfx::ReadClump(stream);
        gfx::CloseStream(stream);
        return clump;
    }
    fixtures::TempFolder folder_;
    gfx::TexDictionary* dictionary_ = nullptr;
};

TEST(ChunkVersion, BothStampForms) {
    struct Case {
        uint32_t stamp, version, build;
    } cases[] = {
        {0x0302, 0x30200, 0},
        {0x0310, 0x31000, 0},
        {0x1003FFFF, 0x34003, 0xFFFF},
        {fixtures::RwStamp(0x36003, 0x1234), 0x36003, 0x1234},
        {fixtures::RwStamp(0x31001, 7), 0x31001, 7},
    };
    for (const Case& c : cases) {
        // The build starts at 99, so each case shows the call writes it, 0 for the short stamps.
        // RwStamp builds the long form from a version and a build.
        uint32_t build = 99;
        EXPECT_EQ(gfx::ChunkVersion(c.stamp, &build), c.version) << std::hex << c.stamp;
        EXPECT_EQ(build, c.build) << std::hex << c.stamp;
    }
}

TEST_F(ClumpStreamTest, FindChunkSeeksOverOtherChunksAtOneLevel) {
    // Chunk 0x20 is skipped whole, along with its nested 0x10, and 0x21's 100 bytes are seeked
    // over. The search stops at the outer 0x10 holding abcd. Once its data is read, no further
    // 0x10 remains and the second search fails.
    fixtures::ChunkWriter w;
    w.Begin(0x20, 0x34003);
    w.Chunk(0x10, 0x34003, "nested");  // inside chunk 0x20: not found at the outer level
    w.End();
    w.Chunk(0x21, 0x30200, std::string(100, 'z'));
    w.Chunk(0x10, 0x33002, "abcd");
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, WriteFile(w.bytes()).c_str());
    ASSERT_NE(stream, nullptr);
    uint32_t size = 0, version = 0;
    ASSERT_TRUE(gfx::FindChunk(stream, 0x10, &size, &version));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(version, 0x33002u);
    char data[4];
    ASSERT_TRUE(gfx::ReadBytes(stream, data, 4));
    EXPECT_EQ(std::string(data, 4), "abcd");
    EXPECT_FALSE(gfx::FindChunk(stream, 0x10, &size, &version));
    gfx::CloseStream(stream);
}

TEST(OpenStream, OnlyFileStreams) {
    LogCapture log;
    // Any type but kStreamFile is refused with a log line. A file type on a missing file also
    // gives null.
    EXPECT_EQ(gfx::OpenStream(1, gfx::kStreamRead, "x"), nullptr);
    EXPECT_TRUE(log.Has("RW: gfx::OpenStream type 1 not ported"));
    EXPECT_EQ(gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, "no such file.dff"), nullptr);
}

// Compares the reader's geometry with the writer's input. The sizes 12, 8 and 4 are bytes per
// position or normal, per texture coordinate and per prelight colour.
void ExpectSameGeometry(const fixtures::RwGeometry& want, const gfx::Geometry* got, uint32_t version) {
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->flags, want.flags);
    ASSERT_EQ(got->vertexCount, int(want.positions.size()));
    ASSERT_EQ(got->triangles.size(), want.triangles.size());
    for (size_t t = 0; t < want.triangles.size(); ++t) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(got->triangles[t].vertex[i], want.triangles[t].v[i]);
        EXPECT_EQ(got->triangles[t].material, want.triangles[t].material);
    }
    ASSERT_EQ(got->morphTargets.size(), 1u);
    const gfx::MorphTarget& target = got->morphTargets[0];
    ASSERT_EQ(target.positions.size(), want.positions.size());
    EXPECT_EQ(0, std::memcmp(target.positions.data(), want.positions.data(), want.positions.size() * 12));
    if (want.flags & gfx::kGeometryNormals) {
        ASSERT_EQ(target.normals.size(), want.normals.size());
        EXPECT_EQ(0, std::memcmp(target.normals.data(), want.normals.data(), want.normals.size() * 12));
    } else {
        EXPECT_TRUE(target.normals.empty());
    }
    if (want.flags & gfx::kGeometryPrelit) {
        ASSERT_EQ(got->prelight.size(), want.prelight.size());
        EXPECT_EQ(0, std::memcmp(got->prelight.data(), want.prelight.data(), want.prelight.size() * 4));
    } else {
        EXPECT_TRUE(got->prelight.empty());
    }
    const int sets = gfx::TexCoordSetCount(want.flags);
    ASSERT_EQ(int(want.texCoords.size()), sets);
    for (int set = 0; set < gfx::kMaxTexCoordSets; ++set) {
        // Sets past the count the flags give must come back empty.
        if (set >= sets) {
            EXPECT_TRUE(got->texCoords[set].empty());
            continue;
        }
        ASSERT_EQ(got->texCoords[set].size(), want.positions.size());
        EXPECT_EQ(0, std::memcmp(got->texCoords[set].data(), want.texCoords[size_t(set)].data(), want.positions.size() * 8));
    }
    // The sphere written is wrong on purpose: the reader computes its own.
    EXPECT_GT(target.sphere.radius, 0);
    ASSERT_EQ(got->materials.size(), want.materials.size());
    for (size_t m = 0; m < want.materials.size(); ++m) {
        // A material written as a reuse is compared against the one it refers to, and must be that
        // same object.
        const fixtures::RwMaterial& w =
            want.materials[m].reuse >= 0 ? want.materials[size_t(want.materials[m].reuse)] : want.materials[m];
        const gfx::Material* material = got->materials[m];
        if (want.materials[m].reuse >= 0) {
            EXPECT_EQ(material, got->materials[size_t(want.materials[m].reuse)]);
        }
        EXPECT_EQ(0, std::memcmp(&material->colour, &w.colour, 4));
        // Above 0x303FF the surface values come from each material; otherwise they come from the
        // geometry.
        const float* surface = version > 0x303FF ? w.surface : want.surface;
        EXPECT_EQ(material->surface.ambient, surface[0]);
        EXPECT_EQ(material->surface.specular, surface[1]);
        EXPECT_EQ(material->surface.diffuse, surface[2]);
        ASSERT_EQ(material->texture != nullptr, w.textured);
        if (!w.textured) continue;
        EXPECT_STREQ(material->texture->name, w.texture.name.c_str());
        EXPECT_STREQ(material->texture->mask, w.texture.mask.c_str());
        const uint32_t addressing = w.texture.filterAddressing;
        // When the 0xF000 bits are empty the reader copies the 0x0F00 bits into them. Example:
        // 0x0112 becomes 0x1112, while 0x2112 stays as written.
        EXPECT_EQ(material->texture->filterAddressing,
                  (addressing & 0xF000) ? addressing : addressing | (addressing & 0x0F00) << 4);
    }
}

TEST_F(ClumpStreamTest, ClumpsReadBackFieldForFieldInEveryVersion) {
    // 0x30200: an old exporter, no geometry list (atomics carry their own),
    // surface properties in the geometry; 0x33002: list, surface in the
    // geometry; 0x34003: surface properties in the materials.
    for (const uint32_t version : {0x30200u, 0x33002u, 0x34003u}) {
        SCOPED_TRACE(version);
        RwClump want = fixtures::PlaneClump();
        want.version = version;
        // Each geometry's second surface value becomes 0.25, which the older versions must return
        // as specular.
        for (auto& g : want.geometries) g.surface[1] = 0.25f;
        gfx::Clump* clump = Read(fixtures::WriteClump(want));
        ASSERT_NE(clump, nullptr);

        // Frames: the hierarchy, local matrices, orthonormal but not identity.
        gfx::Frame* root = clump->object.frame;
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->local.flags, gfx::kMatrixOrthonormal);
        std::vector<gfx::Frame*> children;
        // Three children in sibling order. The third holds a child whose world position ends at x
        // 0.3 and z -3.
        for (gfx::Frame* child = root->child; child; child = child->next) children.push_back(child);
        ASSERT_EQ(children.size(), 3u);
        EXPECT_FLOAT_EQ(children[2]->local.pos.z, -3);
        ASSERT_NE(children[2]->child, nullptr);
        EXPECT_FLOAT_EQ(gfx::GetFrameWorldMatrix(children[2]->child)->pos.x, 0.3f);
        EXPECT_FLOAT_EQ(gfx::GetFrameWorldMatrix(children[2]->child)->pos.z, -3);

        ASSERT_EQ(clump->atomics.size(), want.atomics.size());
        for (size_t a = 0; a < want.atomics.size(); ++a) {
            const gfx::Atomic* atomic = clump->atomics[a];
            EXPECT_EQ(atomic->object.flags, want.atomics[a].flags);
            EXPECT_EQ(atomic->clump, clump);
            ExpectSameGeometry(want.geometries[size_t(want.atomics[a].geometry)], atomic->geometry, version);
        }
        EXPECT_EQ(clump->atomics[1]->object.frame, children[0]);
        EXPECT_EQ(clump->atomics[3]->object.frame, children[2]->child);
        // Atomics 0 and 3 share one geometry from the list; old files read it twice.
        EXPECT_EQ(clump->atomics[0]->geometry == clump->atomics[3]->geometry, version >= 0x30400);
        // Wings: a mesh list was written; others get one mesh per used material.
        EXPECT_EQ(clump->atomics[1]->geometry->meshList.meshes.size(), 3u);
        // Atomic 0 has no written mesh list, so its three meshes and 36 indices are built from its
        // twelve triangles.
        EXPECT_EQ(clump->atomics[0]->geometry->meshList.meshes.size(), 3u);
        EXPECT_EQ(clump->atomics[0]->geometry->meshList.indices.size(), 36u);
        // Textures: read once each, then shared through the dictionary.
        EXPECT_EQ(g_textureReads, 2);
        EXPECT_NE(gfx::FindNamedTexture(dictionary_, "canvas"), nullptr);
        gfx::DestroyClump(clump);
        g_textureReads = 0;
        // Each version gets a fresh dictionary so it reads its two textures again. With the old
        // dictionary kept, later versions would find the textures there and read none.
        TearDown();
        SetUp();
    }
}

TEST_F(ClumpStreamTest, GeometryVertexLayoutsRoundTrip) {
    const uint32_t layouts[] = {
        0x02,
        0x02 | 0x04,
        0x02 | 0x08 | 0x80,
        0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40,
        0x02 | 0x04 | (3u << 16),
        0x02 | 0x10 | (8u << 16),
    };
    // For each layout, the reader must return exactly what the writer was given.
    for (const uint32_t flags : layouts) {
        SCOPED_TRACE(flags);
        RwClump clump = fixtures::PlaneClump();
        fixtures::RwGeometry geometry = clump.geometries[0];
        geometry.flags = flags;
        // As many coordinate sets as the flags ask for. Each is a copy of set 0 with vertex 1's x
        // set to the set number plus 0.5, so the sets differ.
        geometry.texCoords.resize(size_t(gfx::TexCoordSetCount(flags)), geometry.texCoords[0]);
        for (size_t set = 0; set < geometry.texCoords.size(); ++set) geometry.texCoords[set][1].x = float(set) + 0.5f;
        gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead,
                                              WriteFile(fixtures::WriteGeometry(geometry, 0x34003)).c_str());
        ASSERT_NE(stream, nullptr);
        uint32_t size = 0;
        // The version output may be null.
        ASSERT_TRUE(gfx::FindChunk(stream, gfx::kChunkGeometry, &size, nullptr));
        gfx::Geometry* got = gfx::ReadGeometry(stream);
        ExpectSameGeometry(geometry, got, 0x34003);
        gfx::DestroyGeometry(got);
        gfx::CloseStream(stream);
    }
}

TEST_F(ClumpStreamTest, MeshesFromTrianglesSkipUnusedAndUnknownMaterials) {
    RwClump want = fixtures::PlaneClump();
    fixtures::RwGeometry& g = want.geometries[0];
    // Even triangles use material 0 and odd ones material 2, leaving 1 unused. Of the twelve
    // triangles the sixth moves to 7, so material 0 keeps six (18 indices) and material 2 five
    // (15), placed after the first mesh's.
    for (size_t t = 0; t < g.triangles.size(); ++t) g.triangles[t].material = t % 2 ? 2 : 0;
    g.triangles[5].material = 7;  // outside the list: left out
    gfx::Clump* clump = Read(fixtures::WriteClump(want));
    ASSERT_NE(clump, nullptr);
    const gfx::MeshList& list = clump->atomics[0]->geometry->meshList;
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].material, clump->atomics[0]->geometry->materials[0]);
    EXPECT_EQ(list.meshes[0].indexCount, 18u);
    EXPECT_EQ(list.meshes[1].material, clump->atomics[0]->geometry->materials[2]);
    EXPECT_EQ(list.meshes[1].indexCount, 15u);
    EXPECT_EQ(list.meshes[1].firstIndex, 18u);
    gfx::DestroyClump(clump);
}

TEST_F(ClumpStreamTest, TextureNamesMatchTheDictionaryOnTheirStoredLength) {
    gfx::Texture* existing = gfx::CreateTexture(nullptr);
    // The clump's 40-character lowercase name still finds this texture. The match is made on the
    // stored 31 characters and without regard to letter case.
    gfx::SetTextureName(existing, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // kept as 31 characters
    gfx::AddTexture(dictionary_, existing);
    RwClump want = fixtures::PlaneClump();
    want.geometries[0].materials[0].texture.name = "abcdefghijklmnopqrstuvwxyz0123456789abcd";  // 40
    gfx::Clump* clump = Read(fixtures::WriteClump(want));
    ASSERT_NE(clump, nullptr);
    EXPECT_EQ(clump->atomics[0]->geometry->materials[0]->texture, existing);
    EXPECT_EQ(existing->refCount, 2);  // the dictionary's and the material's
    gfx::DestroyClump(clump);
    // Destroying the clump drops the material's reference and leaves the dictionary's.
    EXPECT_EQ(existing->refCount, 1);
}

TEST_F(ClumpStreamTest, ACutOffAtomicListFailsTheWholeClump) {
    RwClump want = fixtures::PlaneClump();
    // Five atomics are announced but fewer are written.
    want.announcedAtomics = 5;
    LogCapture log;
    EXPECT_EQ(Read(fixtures::WriteClump(want)), nullptr);
    EXPECT_TRUE(log.Has("fewer atomics than announced"));
    EXPECT_TRUE(log.Has("model.dff"));
}

TEST_F(ClumpStreamTest, TruncatedAnywhereGivesNoneWithoutCrashing) {
    const std::string bytes = fixtures::WriteClump(fixtures::PlaneClump());
    // Every seventh prefix, starting with the empty file, must give null, and DestroyClump is
    // called on that null too.
    for (size_t length = 0; length < bytes.size(); length += 7) {
        LogCapture log;
        gfx::Clump* clump = Read(bytes.substr(0, length));
        EXPECT_EQ(clump, nullptr) << length;
        gfx::DestroyClump(clump);
    }
}

TEST_F(ClumpStreamTest, LyingSizesAndCountsAreRefusedWithTheirPlace) {
    const std::string good = fixtures::WriteClump(fixtures::PlaneClump());
    // Copies the good stream and overwrites four bytes at offset with value in native byte order.
    auto patch = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        std::memcpy(&bytes[offset], &value, 4);
        return bytes;
    };
    // Offsets: clump header 0, clump struct header 12 (data at 24), frame
    // list header 36, its struct header 48, frame count at 60.
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"struct size past the clump", patch(16, 0x7FFFFFF0), "chunk size past its parent's end (chunk 0x1 at offset 12)"},
        {"negative frame count", patch(60, 0xFFFFFFFF), "frame count past the chunk's end (chunk 0xE"},
        {"huge frame count", patch(60, 0x10000000), "frame count past the chunk's end"},
        {"negative atomic count", patch(24, 0x80000000), "atomic count past the chunk's end"},
        {"frame list past the clump", patch(40, 0xFFFFFF00), "chunk size past its parent's end (chunk 0xE at offset 36)"},
    };
    // The 0xFFFFFFFF and 0x80000000 counts must fail as negative, and 0x10000000 as too many for
    // the chunk's remaining bytes. Each log line names the chunk and its offset.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Read(c.bytes), nullptr) << c.name;
        EXPECT_TRUE(log.Has(c.logged)) << c.name;
        EXPECT_TRUE(log.Has("RW: ")) << c.name;
    }
}

TEST_F(ClumpStreamTest, CloneSharesGeometryCopiesFramesAndJoinsTheWorld) {
    gfx::Clump* clump = Read(fixtures::WriteClump(fixtures::PlaneClump()));
    ASSERT_NE(clump, nullptr);
    const gfx::BBox box = {{100, 100, 100}, {-100, -100, -100}};
    gfx::World* world = gfx::CreateWorld(&box);
    gfx::AddClump(world, clump);
    // The copy shares each atomic's geometry but gets its own frames. It also joins the world the
    // original is in.
    gfx::Clump* copy = gfx::CloneClump(clump);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(gfx::GetClumpWorld(copy), world);
    EXPECT_EQ(world->clumps.size(), 2u);
    EXPECT_NE(copy->object.frame, clump->object.frame);
    ASSERT_EQ(copy->atomics.size(), clump->atomics.size());
    EXPECT_EQ(copy->atomics[0]->geometry, clump->atomics[0]->geometry);
    // Atomics 0 and 3 hold this geometry in both clumps, making four references.
    EXPECT_EQ(clump->atomics[0]->geometry->refCount, 4);  // two atomics in each clump
    // Atomic 3's frame is a grandchild of the copy's root, as in the original.
    EXPECT_EQ(copy->atomics[3]->object.frame->parent->parent, copy->object.frame);
    EXPECT_EQ(copy->atomics[2]->object.flags, 4);

    // The copy's frames move on their own.
    gfx::GetFrameMatrix(copy->object.frame)->pos = {10, 0, 0};
    gfx::UpdateFrame(copy->object.frame);
    gfx::V3d centre, half, centreCopy, halfCopy;
    ASSERT_TRUE(gfx::ClumpBoundingBox(clump, &centre, &half));
    ASSERT_TRUE(gfx::ClumpBoundingBox(copy, &centreCopy, &halfCopy));
    EXPECT_NEAR(centreCopy.x - centre.x, 10, 1e-4);
    EXPECT_NEAR(halfCopy.y, half.y, 1e-4);

    // Destroying the original leaves the copy in the world. Destroying the world then detaches the
    // copy, which still holds its two references.
    gfx::DestroyClump(clump);
    EXPECT_EQ(world->clumps.size(), 1u);
    gfx::DestroyWorld(world);
    EXPECT_EQ(gfx::GetClumpWorld(copy), nullptr);
    EXPECT_EQ(copy->atomics[0]->geometry->refCount, 2);
    gfx::DestroyClump(copy);
}

TEST_F(ClumpStreamTest, RenderAndWalksFollowListOrderAndFlags) {
    gfx::Clump* clump = Read(fixtures::WriteClump(fixtures::PlaneClump()));
    ASSERT_NE(clump, nullptr);
    // Static because the renderer callback is a capture-less lambda converted to a function
    // pointer.
    static std::vector<gfx::Atomic*> drawn;
    drawn.clear();
    gfx::SetDefaultAtomicRenderer([](gfx::Atomic* atomic) {
        drawn.push_back(atomic);
        return atomic;
    });
    // Only atomics with the render bit are drawn, in list order.
    gfx::RenderClump(clump);
    gfx::SetDefaultAtomicRenderer(nullptr);
    // Atomic 3 has no render bit.
    EXPECT_EQ(drawn, (std::vector<gfx::Atomic*>{clump->atomics[0], clump->atomics[1], clump->atomics[2]}));

    int visited = 0;
    // The walk stops as soon as the callback returns null, here on the second atomic.
    gfx::ForAllAtomics(
        clump,
        [](gfx::Atomic* atomic, void* data) -> gfx::Atomic* { return ++*static_cast<int*>(data) == 2 ? nullptr : atomic; },
        &visited);
    EXPECT_EQ(visited, 2);
    // Only one morph target exists, so index 1 gives null.
    EXPECT_EQ(gfx::GetMorphTarget(clump->atomics[0]->geometry, 1), nullptr);
    EXPECT_NE(gfx::GetMorphTarget(clump->atomics[0]->geometry, 0), nullptr);
    // The values reach every material, the third included.
    gfx::SetSurfaceProperties(clump->atomics[0]->geometry, 0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(clump->atomics[0]->geometry->materials[2]->surface.diffuse, 0.3f);
    gfx::DestroyClump(clump);
}

}  // namespace
