// Intersection queries against worlds and atomics (checked against a
// brute-force walk over every triangle), frame interpolation between game
// steps, and the path forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/interpolate.h"
#include "gfx/core/intersect.h"
#include "gfx/core/matrix.h"
#include "gfx/core/path_form.h"
#include "gfx/core/stream.h"
#include "gfx/core/world.h"
#include "startup/switches.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Interpolation needs its frame extension before the first frame exists.
class InterpolationEnvironment : public ::testing::Environment {
public:
    // ASSERT_TRUE turns a failed start into a test failure instead of letting frames be made
    // without the extension.
    void SetUp() override { ASSERT_TRUE(gfx::StartFrameInterpolation()); }
};
// Registered during static initialisation; gtest owns the object and runs its SetUp before the
// first test.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new InterpolationEnvironment);


template <class T>
T* ReadFrom(const fixtures::TempFolder& folder, const std::string& bytes, uint32_t type,
            T* (*read)(gfx::Stream*)) {
    // Each call writes the bytes to data.rw in the given temp folder and reads them back as a file
    // stream.
    const std::string path = (folder.path() / "data.rw").string();
    EXPECT_TRUE(fixtures::WriteBinaryFile(path, bytes));
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
    // A stream that fails to open yields nullptr, which the callers' ASSERT_NE catches.
    if (!stream) return nullptr;
    // read runs only when FindChunk finds a chunk of the given type; otherwise the result is
    // nullptr, and the stream is closed in both cases.
    T* object = gfx::FindChunk(stream, type, nullptr, nullptr) ? read(stream) : nullptr;
    gfx::CloseStream(stream);
    return object;
}

using Hit = std::tuple<const gfx::Sector*, int, float>;

// Records each hit as sector, triangle index and distance, and returns the primitive so the walk
// goes on.
gfx::Intersection* CollectWorldHit(gfx::Intersection* primitive, gfx::Sector* sector, gfx::CollisionTriangle* triangle,
                                   float distance, void* data) {
    static_cast<std::vector<Hit>*>(data)->emplace_back(sector, triangle->index, distance);
    return primitive;
}

// Tests every polygon of every sector with the plain triangle tests, in sector order and then
// polygon order; the test compares vectors for equality, so the walk must report hits in this same
// order.
std::vector<Hit> BruteForce(gfx::World* world, const gfx::Intersection& primitive) {
    std::vector<Hit> hits;
    for (const gfx::Sector& sector : world->sectors)
        for (size_t p = 0; p < sector.polygons.size(); ++p) {
            const gfx::WorldPolygon& polygon = sector.polygons[p];
            const gfx::V3d a = sector.positions[polygon.vertex[0]], b = sector.positions[polygon.vertex[1]],
                           c = sector.positions[polygon.vertex[2]];
            float distance = 0;
            // Anything that is not a line is tested as a sphere.
            const bool hit = primitive.type == gfx::kIntersectLine
                                 ? gfx::LineHitsTriangle(primitive.line, a, b, c, &distance)
                                 : gfx::SphereHitsTriangle(primitive.centre, primitive.radius, a, b, c, &distance);
            // p is the polygon's index within its sector, matched against triangle->index from the
            // walk.
            if (hit) hits.emplace_back(&sector, int(p), distance);
        }
    return hits;
}

class WorldQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh world read from bytes written to its own temp folder.
        world_ = ReadFrom<gfx::World>(folder_, fixtures::WriteWorld(fixtures::LandscapeWorld(4, 4, 8)),
                                      gfx::kChunkWorld, &gfx::ReadWorld);
        ASSERT_NE(world_, nullptr);
    }
    // gtest runs TearDown even after SetUp fails, when world_ may still be nullptr.
    void TearDown() override { gfx::DestroyWorld(world_); }
    fixtures::TempFolder folder_;
    gfx::World* world_ = nullptr;
};

TEST_F(WorldQueryTest, LinesAndSpheresAgreeWithEveryTriangleTested) {
    // A fixed seed makes a failing segment or sphere come back under the same number on every run.
    std::mt19937 random(12345);
    const gfx::BBox& box = world_->box;
    // x and z reach 20 past the world's box on each side and y spans -60 to 60, so some primitives
    // miss the world entirely.
    std::uniform_real_distribution<float> x(box.inf.x - 20, box.sup.x + 20), y(-60, 60), z(box.inf.z - 20, box.sup.z + 20);
    std::uniform_real_distribution<float> radius(0.5f, 30);
    size_t lineHits = 0, sphereHits = 0;
    for (int i = 0; i < 1500; ++i) {
        gfx::Intersection line;
        line.type = gfx::kIntersectLine;
        line.line = {{x(random), y(random), z(random)}, {x(random), y(random), z(random)}};
        // When i % 3 is 2, both endpoints stay random.
        if (i % 3 == 0) line.line.end = {line.line.start.x + 5, -100, line.line.start.z};  // steep, mostly hitting
        // Short ones, as planes' probes: a few cells of a sector's grid.
        if (i % 3 == 1) line.line.end = {line.line.start.x + 6, line.line.start.y - 80, line.line.start.z - 4};
        std::vector<Hit> found;
        // The walk and the brute force see the same line, so agreement covers both which triangles
        // are hit and at what distance.
        gfx::ForAllWorldIntersections(world_, &line, &CollectWorldHit, &found);
        EXPECT_EQ(found, BruteForce(world_, line)) << "segment " << i;
        lineHits += found.size();

        gfx::Intersection sphere;
        sphere.type = gfx::kIntersectSphere;
        // Centres use a quarter of the y range, -15 to 15, which keeps them near the ground.
        sphere.centre = {x(random), y(random) / 4, z(random)};
        sphere.radius = radius(random);
        found.clear();
        gfx::ForAllWorldIntersections(world_, &sphere, &CollectWorldHit, &found);
        EXPECT_EQ(found, BruteForce(world_, sphere)) << "sphere " << i;
        sphereHits += found.size();
    }
    EXPECT_GT(lineHits, 300u);  // the table above means something only with hits in it
    EXPECT_GT(sphereHits, 300u);
}

TEST_F(WorldQueryTest, LineHitsTheFrontAtItsHeightAndNotTheBack) {
    // Sector 5's vertex 40 lies on the surface, so a vertical line through it must hit there.
    const gfx::V3d vertex = world_->sectors[5].positions[40];
    gfx::Intersection down;
    down.type = gfx::kIntersectLine;
    down.line = {{vertex.x, 100, vertex.z}, {vertex.x, -100, vertex.z}};
    std::vector<Hit> found;
    gfx::ForAllWorldIntersections(world_, &down, &CollectWorldHit, &found);
    ASSERT_FALSE(found.empty());
    // Distance is measured as a fraction of the line: the surface at height y lies (100 - y) into
    // the 200-unit drop, so y 0 gives 0.5, and every triangle sharing the vertex hits at that
    // distance.
    for (const Hit& hit : found) EXPECT_NEAR(std::get<2>(hit), (100 - vertex.y) / 200, 1e-4);

    gfx::Intersection up = down;
    std::swap(up.line.start, up.line.end);
    found.clear();
    gfx::ForAllWorldIntersections(world_, &up, &CollectWorldHit, &found);
    // Going up, the line meets the same triangles from behind, and those hits are not reported.
    EXPECT_TRUE(found.empty());

    // A callback returning none ends the walk at the first hit.
    int calls = 0;
    gfx::ForAllWorldIntersections(
        world_, &down,
        [](gfx::Intersection*, gfx::Sector*, gfx::CollisionTriangle*, float, void* data) -> gfx::Intersection* {
            ++*static_cast<int*>(data);
            return nullptr;
        },
        &calls);
    EXPECT_EQ(calls, 1);
}

TEST_F(WorldQueryTest, UnsupportedTypesAreLoggedOnceAndFindNothing) {
    LogCapture log;
    gfx::IntersectionStats before, after;
    gfx::IntersectionTimes(&before);
    gfx::Intersection box;
    // 2 is neither kIntersectLine nor kIntersectSphere.
    box.type = 2;
    std::vector<Hit> found;
    gfx::ForAllWorldIntersections(world_, &box, &CollectWorldHit, &found);
    gfx::ForAllWorldIntersections(world_, &box, &CollectWorldHit, &found);
    EXPECT_TRUE(found.empty());
    // EXPECT_LE allows zero because an earlier test in this process may already have written the
    // once-only line.
    EXPECT_LE(log.Count("RW: intersection type 2 not ported"), 1);
    gfx::IntersectionTimes(&after);
    // Both calls count in worldCalls even though they find nothing.
    EXPECT_EQ(after.worldCalls, before.worldCalls + 2);
}

struct AtomicHit {
    gfx::Atomic* atomic;
    float distance;
};

// Returns the primitive so the walk goes on to further atomics.
gfx::Intersection* CollectAtomic(gfx::Intersection* primitive, gfx::Sector*, gfx::Atomic* atomic, float distance,
                                 void* data) {
    static_cast<std::vector<AtomicHit>*>(data)->push_back({atomic, distance});
    return primitive;
}

TEST_F(WorldQueryTest, AtomicsAreFoundByTheirWorldSpheres) {
    gfx::Clump* clump = ReadFrom<gfx::Clump>(folder_, fixtures::WriteClump(fixtures::PlaneClump()), gfx::kChunkClump,
                                             &gfx::ReadClump);
    ASSERT_NE(clump, nullptr);
    // The clump joins the world and is then moved; UpdateFrame makes its world sphere follow the
    // move.
    gfx::AddClump(world_, clump);
    gfx::GetFrameMatrix(clump->object.frame)->pos = {100, 50, 100};
    gfx::UpdateFrame(clump->object.frame);
    gfx::Atomic* fuselage = clump->atomics[0];
    const gfx::Sphere sphere = gfx::AtomicWorldBoundingSphere(fuselage);
    // The fuselage's world sphere is centred where the frame was moved, at x 100.
    EXPECT_FLOAT_EQ(sphere.center.x, 100);

    // Only atomic 0 stays testable, so the answers are about its sphere.
    for (size_t a = 1; a < clump->atomics.size(); ++a) clump->atomics[a]->object.flags &= ~gfx::kAtomicCollisionTest;
    struct Case {
        const char* name;
        gfx::Intersection primitive;
        bool hit;
        float distance;
    };
    auto line = [](gfx::V3d a, gfx::V3d b) {
        gfx::Intersection i;
        i.type = gfx::kIntersectLine;
        i.line = {a, b};
        return i;
    };
    gfx::Intersection ball;
    ball.type = gfx::kIntersectSphere;
    // The ball's centre is r along x from the fuselage's centre, and its radius is r.
    ball.centre = {100 + sphere.radius, 50, 100};
    ball.radius = sphere.radius;
    gfx::Intersection far = ball;
    // far's centre moves a further r + 0.01, leaving the centres 2r + 0.01 apart, just over the
    // summed radii 2r.
    far.centre.x += sphere.radius + 0.01f;
    const float r = sphere.radius;
    // Traced: "crosses" runs 4r and meets the sphere after r, giving 0.25; "starts inside" begins
    // within the sphere, so its distance is 0; for "touching spheres", 0.5 equals the centre gap r
    // over the summed radii 2r.
    const Case cases[] = {
        {"starts inside", line({100, 50, 100.5f}, {100, 50, 300}), true, 0},
        {"crosses", line({100, 50, 100 - 2 * r}, {100, 50, 100 + 2 * r}), true, 0.25f},
        {"stops short", line({100, 50, 100 - 3 * r}, {100, 50, 100 - 1.5f * r}), false, 0},
        {"passes by", line({100 + 2 * r, 50, 0}, {100 + 2 * r, 50, 200}), false, 0},
        {"touching spheres", ball, true, 0.5f},
        {"apart", far, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<AtomicHit> found;
        gfx::Intersection primitive = c.primitive;
        gfx::ForAllAtomicIntersectionsInWorld(world_, &primitive, &CollectAtomic, &found);
        // ASSERT stops at the first case with the wrong count, before found[0] is read.
        ASSERT_EQ(found.size(), c.hit ? 1u : 0u) << c.name;
        if (c.hit) {
            EXPECT_EQ(found[0].atomic, fuselage) << c.name;
            EXPECT_NEAR(found[0].distance, c.distance, 1e-4) << c.name;
        }
    }
    gfx::DestroyClump(clump);
}

TEST_F(WorldQueryTest, AtomicTrianglesAreTestedWhereTheFramePutsThem) {
    gfx::Clump* clump = ReadFrom<gfx::Clump>(folder_, fixtures::WriteClump(fixtures::PlaneClump()), gfx::kChunkClump,
                                             &gfx::ReadClump);
    ASSERT_NE(clump, nullptr);
    // Moved to z 50 without AddClump; the triangle test works on the atomic by itself.
    gfx::GetFrameMatrix(clump->object.frame)->pos = {0, 0, 50};
    gfx::UpdateFrame(clump->object.frame);
    // The fuselage box reaches z 47.5 .. 52.5; a line along +z meets its back
    // face (normal -z) first.
    gfx::Intersection line;
    line.type = gfx::kIntersectLine;
    line.line = {{0.1f, 0.1f, 40}, {0.1f, 0.1f, 60}};
    struct Found {
        float distance;
        gfx::V3d normal;
    };
    std::vector<Found> found;
    gfx::ForAllAtomicTriangleIntersections(
        clump->atomics[0], &line,
        [](gfx::Intersection* primitive, gfx::CollisionTriangle* triangle, float distance, void* data) {
            static_cast<std::vector<Found>*>(data)->push_back({distance, triangle->normal});
            return primitive;
        },
        &found);
    // Only one hit: the face at z 52.5 faces +z and is met from behind, so it is skipped.
    ASSERT_EQ(found.size(), 1u);
    // The line runs 20 units from z 40 and reaches 47.5 after 7.5, giving a distance of 0.375.
    EXPECT_NEAR(found[0].distance, 7.5f / 20, 1e-5);
    EXPECT_NEAR(found[0].normal.z, -1, 1e-5);
    gfx::DestroyClump(clump);
}

// Frame interpolation.

struct Move {
    // A frame's position before and after a game step.
    gfx::V3d from, to;
};

// CORVUS_NOINTERP is read once; these tests change it while they run.
void SetNoInterpolation(const char* value) {
    // The variable is set or cleared first, and RereadSwitches then makes the change take effect.
    fixtures::SetVariable("CORVUS_NOINTERP", value);
    RereadSwitches();
}

// Frames at their first places at a game step, then moved.
std::vector<gfx::Frame*> MovedFrames(std::initializer_list<Move> moves) {
    std::vector<gfx::Frame*> frames;
    for (const Move& move : moves) {
        // Each frame is placed at its from position before the step is recorded.
        frames.push_back(gfx::CreateFrame());
        gfx::GetFrameMatrix(frames.back())->pos = move.from;
    }
    // Records every frame's current matrix as the previous step; the new positions are written and
    // updated after it.
    gfx::RecordFrameStep();
    size_t i = 0;
    for (const Move& move : moves) {
        gfx::GetFrameMatrix(frames[i])->pos = move.to;
        // i walks the frames in the order of the moves.
        gfx::UpdateFrame(frames[i++]);
    }
    return frames;
}

TEST(FrameInterpolation, BlendsMovesButNotJumps) {
    SetNoInterpolation(nullptr);
    ASSERT_TRUE(gfx::FrameInterpolationOn());
    const std::vector<gfx::Frame*> frames =
        MovedFrames({{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {300, 0, 0}}, {{5, 5, 5}, {5, 5, 5}}});
    gfx::Frame* moved = frames[0];
    gfx::Frame* jumped = frames[1];
    gfx::Frame* still = frames[2];
    // A quarter of the way from 0 to 10 is 2.5; the 300-unit jump is drawn where it ends; the
    // frame that did not move keeps the same flags as the identity.
    gfx::BeginFrameInterpolation(0.25f);
    EXPECT_FLOAT_EQ(gfx::GetFrameWorldMatrix(moved)->pos.x, 2.5f);
    EXPECT_FLOAT_EQ(gfx::GetFrameWorldMatrix(jumped)->pos.x, 300);
    EXPECT_EQ(gfx::GetFrameMatrix(still)->flags, gfx::IdentityMatrix().flags);
    // Ending puts back the game's matrix, pos x 10, along with its flags.
    gfx::EndFrameInterpolation();
    EXPECT_FLOAT_EQ(gfx::GetFrameWorldMatrix(moved)->pos.x, 10);
    EXPECT_EQ(gfx::GetFrameMatrix(moved)->flags, gfx::IdentityMatrix().flags);

    gfx::BeginFrameInterpolation(1.5f);  // clamped to 1: as it is
    EXPECT_FLOAT_EQ(gfx::GetFrameWorldMatrix(moved)->pos.x, 10);
    gfx::EndFrameInterpolation();

    // A frame the game changes while drawing keeps the change.
    gfx::BeginFrameInterpolation(0.5f);
    gfx::GetFrameMatrix(moved)->pos.y = 7;
    // pos.y was written during drawing, so the drawn matrix is kept as it stands: x stays at the
    // blended 5 instead of going back to 10.
    gfx::EndFrameInterpolation();
    EXPECT_FLOAT_EQ(gfx::GetFrameMatrix(moved)->pos.y, 7);
    EXPECT_FLOAT_EQ(gfx::GetFrameMatrix(moved)->pos.x, 5);

    SetNoInterpolation("1");
    // With the switch set, FrameInterpolationOn reports false and BeginFrameInterpolation leaves
    // matrices untouched.
    EXPECT_FALSE(gfx::FrameInterpolationOn());
    gfx::GetFrameMatrix(moved)->pos = {20, 0, 0};
    gfx::BeginFrameInterpolation(0.5f);
    EXPECT_FLOAT_EQ(gfx::GetFrameMatrix(moved)->pos.x, 20);
    // The switch is cleared before the frames go, so later tests run with interpolation on.
    SetNoInterpolation(nullptr);
    for (gfx::Frame* frame : {moved, jumped, still}) gfx::DestroyFrame(frame);
    gfx::RecordFrameStep();  // the chain no longer holds them
}

TEST(FrameInterpolation, TurnsKeepAxisLengthsAndSharpTurnsAreNotSwept) {
    SetNoInterpolation(nullptr);
    struct Case {
        float degrees;
        bool blended;
    } cases[] = {{40, true}, {80, false}};
    for (const Case& c : cases) {
        gfx::Frame* frame = gfx::CreateFrame();
        gfx::Matrix* m = gfx::GetFrameMatrix(frame);
        // Each axis has length 2, so the test can check that blending keeps axis lengths.
        m->right = {2, 0, 0};
        m->up = {0, 2, 0};
        m->at = {0, 0, 2};
        // Called after the axes are written directly, before the step is recorded.
        gfx::MarkMatrixUpdated(m);
        gfx::RecordFrameStep();
        const gfx::V3d axis = {0, 1, 0};
        // The turn about y comes after the step is recorded, so it is the change that gets
        // blended.
        gfx::RotateMatrix(m, &axis, c.degrees, gfx::kCombinePostConcat);
        const gfx::Matrix turned = *m;
        gfx::BeginFrameInterpolation(0.5f);
        const gfx::Matrix drawn = *gfx::GetFrameMatrix(frame);
        gfx::EndFrameInterpolation();
        if (c.blended) {
            EXPECT_NEAR(std::sqrt(gfx::Dot(drawn.right, drawn.right)), 2, 1e-4);
            // Halfway through a 40-degree turn, the drawn right axis points 20 degrees round,
            // measured with atan2(-z, x) in degrees; a blended matrix carries none of the known
            // flags.
            EXPECT_NEAR(std::atan2(-drawn.right.z, drawn.right.x) * 57.29578f, c.degrees / 2, 0.5);
            EXPECT_EQ(drawn.flags & gfx::kMatrixKnownFlags, 0u);
        } else {
            // An 80-degree turn is drawn at its end, with no sweep.
            EXPECT_FLOAT_EQ(drawn.right.x, turned.right.x);
        }
        // After EndFrameInterpolation the frame holds the full turn in both cases.
        EXPECT_FLOAT_EQ(gfx::GetFrameMatrix(frame)->right.x, turned.right.x);
        gfx::DestroyFrame(frame);
    }
}

TEST(PathForms, DrivePathsAndPortablePaths) {
    struct Case {
        const char* drive;
        const char* portable;
    } cases[] = {
        {"C:\\data\\x.bsp", "/dev/drive-c/data/x.bsp"},
        {"d:\\", "/dev/drive-d/"},
        {"maps\\land.bsp", "maps/land.bsp"},
    };
    for (const Case& c : cases) {
        std::string out;
        // 0 means success.
        EXPECT_EQ(gfx::ToPortablePath(c.drive, out), 0);
        EXPECT_EQ(out, c.portable);
        EXPECT_EQ(gfx::FromPortablePath(c.portable, out), 0);
        // Only the first character is lowercased, which for drive paths is the drive letter, so
        // the round trip gives "c:\\data\\x.bsp"; relative paths come back unchanged.
        std::string lower = c.drive;
        lower[0] = char(std::tolower(static_cast<unsigned char>(lower[0])));
        EXPECT_EQ(out, std::string(c.drive).find(':') != std::string::npos ? lower : std::string(c.drive));
    }
    std::string out;
    EXPECT_EQ(gfx::ToPortablePath("\"a:b\"\\x", out), 0);  // a colon in quotes is no drive
    EXPECT_EQ(out, "\"a:b\"/x");
    // A drive with nothing after the colon, and a drive form with no separator after the letter,
    // both return this error code instead of 0.
    EXPECT_EQ(gfx::ToPortablePath("c:data", out), int32_t(0x80030000));
    EXPECT_EQ(gfx::FromPortablePath("/dev/drive-c", out), int32_t(0x80030000));
}

}  // namespace
