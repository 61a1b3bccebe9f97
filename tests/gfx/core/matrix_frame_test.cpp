/*
 * Checks the core matrix, vector, frame, random and extension layers through their public calls,
 * against values worked out by hand. Matrices start from the identity or are filled field by
 * field, then combined by replacing, pre-concatenating or post-concatenating. Frames carry those
 * matrices through a parent chain into world matrices. Some tests share process-wide state: the
 * random generator's seed and the extension table for ObjectKind::Geometry, whose extensions must
 * all be registered before its first object is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gfx/core/extension.h"
#include "gfx/core/frame.h"
#include "gfx/core/matrix.h"
#include "gfx/core/random.h"

namespace {

using namespace gfx;

// Compares each axis within 1e-5, so results that pass through sines and square roots still match
// the exact values written in the tests.
void ExpectVector(V3d got, V3d expected, const char* what) {
    EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-5f) << what;
}

// With kCombineReplace the identity's contents are not combined in, so the result is a pure
// translation whose axes stay those of the identity.
Matrix Translation(float x, float y, float z) {
    Matrix m = IdentityMatrix();
    V3d offset = {x, y, z};
    TranslateMatrix(&m, &offset, kCombineReplace);
    return m;
}

TEST(Matrix, RotationAndTheOrderOfCombining) {
    const V3d z = {0, 0, 1};
    Matrix m = IdentityMatrix();
    RotateMatrix(&m, &z, 90, kCombineReplace);
    // Turning 90 degrees about +z sends (1,0,0) to (0,1,0) and (0,1,0) to (-1,0,0); of the known
    // flags, only the orthonormal one is set.
    ExpectVector(m.right, {0, 1, 0}, "x turns to y");
    ExpectVector(m.up, {-1, 0, 0}, "y turns to -x");
    EXPECT_EQ(m.flags & kMatrixKnownFlags, kMatrixOrthonormal);

    // Post-concatenation turns after moving, pre-concatenation before.
    Matrix after = Translation(1, 0, 0);
    // Traced: the translation's pos (1,0,0) is turned along with the axes and lands at (0,1,0).
    RotateMatrix(&after, &z, 90, kCombinePostConcat);
    ExpectVector(after.pos, {0, 1, 0}, "post");
    Matrix before = Translation(1, 0, 0);
    // Here the rotation comes first, so the axes turn but pos stays (1,0,0).
    RotateMatrix(&before, &z, 90, kCombinePreConcat);
    ExpectVector(before.pos, {1, 0, 0}, "pre");
    ExpectVector(before.right, {0, 1, 0}, "pre");

    const V3d point = {1, 0, 0};
    V3d moved;
    // A point is turned and then moved: (1,0,0) turns to (0,1,0), and adding pos (0,1,0) gives
    // (0,2,0); TransformVectors skips pos and leaves (0,1,0).
    TransformPoints(&moved, &point, 1, &after);
    ExpectVector(moved, {0, 2, 0}, "point");
    TransformVectors(&moved, &point, 1, &after);
    ExpectVector(moved, {0, 1, 0}, "vector");
}

TEST(Matrix, Inversion) {
    // Orthonormal: transposed, the position rotated back.
    const V3d z = {0, 0, 1};
    // The matrix now has right (0,1,0), up (-1,0,0), at (0,0,1) and pos (1,2,3).
    Matrix turned = Translation(1, 2, 3);
    RotateMatrix(&turned, &z, 90, kCombinePreConcat);
    Matrix inverse;
    InvertMatrix(&inverse, &turned);
    ExpectVector(inverse.right, {0, -1, 0}, "right");
    ExpectVector(inverse.up, {1, 0, 0}, "up");
    // The new pos is minus the old pos projected on each old axis: -(2, -1, 3).
    ExpectVector(inverse.pos, {-2, 1, -3}, "position");

    // General: cofactors.
    Matrix scaled = {};
    scaled.right = {2, 0, 0};
    scaled.up = {0, 4, 0};
    scaled.at = {0, 0, 8};
    scaled.pos = {2, 4, 8};
    // Each axis scale inverts (2 to 0.5, 8 to 0.125), and pos becomes -(2*0.5, 4*0.25, 8*0.125) =
    // (-1,-1,-1); a scaled matrix carries none of the known flags.
    InvertMatrix(&inverse, &scaled);
    ExpectVector(inverse.right, {0.5f, 0, 0}, "right");
    ExpectVector(inverse.at, {0, 0, 0.125f}, "at");
    ExpectVector(inverse.pos, {-1, -1, -1}, "position");
    EXPECT_EQ(inverse.flags & kMatrixKnownFlags, 0u);

    // A singular matrix gives a result, not a division by zero.
    Matrix flat = scaled;
    flat.at = {0, 0, 0};
    InvertMatrix(&inverse, &flat);
    // Only finiteness is checked; the values for a singular input are left open here.
    EXPECT_TRUE(std::isfinite(inverse.right.x));

    Matrix identity = IdentityMatrix();
    InvertMatrix(&inverse, &identity);
    // Inverting the identity gives exactly the known flags, with no other bit set.
    EXPECT_EQ(inverse.flags, kMatrixKnownFlags);
}

TEST(Matrix, OrthoNormalizationKeepsTheMostPerpendicularPair) {
    Matrix skewed = {};
    skewed.right = {2, 0, 0};
    skewed.up = {0.1f, 3, 0};
    skewed.at = {0, 0, 0.5f};
    skewed.pos = {5, 6, 7};
    // One bit outside kMatrixKnownFlags is set beside them, so the test can show that only the
    // known flags are cleared.
    skewed.flags = kMatrixKnownFlags | 0x100;
    Matrix m;
    OrthoNormalizeMatrix(&m, &skewed);
    // up and at are perpendicular: kept; right = up x at.
    float length = std::sqrt(0.01f + 9.0f);
    ExpectVector(m.up, {0.1f / length, 3 / length, 0}, "up");
    ExpectVector(m.at, {0, 0, 1}, "at");
    // With at = (0,0,1), up × at is (up.y, -up.x, 0), which gives this right axis.
    ExpectVector(m.right, {3 / length, -0.1f / length, 0}, "right");
    ExpectVector(m.pos, {5, 6, 7}, "position");
    // Orthonormalising clears every known flag and keeps the other bit.
    EXPECT_EQ(m.flags, 0x100u);
}

TEST(Vector, InverseLengthWorksOnAReducedSquare) {
    const V3d zero = {0, 0, 0}, threeFour = {3, 4, 0};
    // A zero vector gives 0 rather than a division by zero.
    EXPECT_EQ(InverseLength(&zero), 0.0f);
    EXPECT_FLOAT_EQ(InverseLength(&threeFour), 0.2f);
    // 1 + 0x1200 / 2^23 rounds to 1 + 0x1000 / 2^23.
    const V3d v = {1, 0.0234375f, 0};
    // EXPECT_EQ makes the reduced square exact: the true 1/sqrt(1.00054931640625) would not pass.
    EXPECT_EQ(InverseLength(&v), 1.0f / std::sqrt(1.00048828125f));

    V3d unit;
    // NormalizeVector returns the length it divided by: sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(NormalizeVector(&unit, &threeFour), 5);
    ExpectVector(unit, {0.6f, 0.8f, 0}, "unit");
}

TEST(Frame, WorldMatricesFollowTheHierarchy) {
    const V3d z = {0, 0, 1};
    Frame* parent = CreateFrame();
    Frame* child = CreateFrame();
    Frame* other = CreateFrame();
    *GetFrameMatrix(child) = Translation(1, 0, 0);
    UpdateFrame(child);
    AddChildFrame(parent, child);
    *GetFrameMatrix(parent) = Translation(10, 0, 0);
    UpdateFrame(parent);
    // The world matrix is the parent's applied to the child's: 10 + 1 on x.
    ExpectVector(GetFrameWorldMatrix(child)->pos, {11, 0, 0}, "moved parent");

    RotateMatrix(GetFrameMatrix(parent), &z, 90, kCombinePreConcat);
    UpdateFrame(parent);
    // The pre-concatenated turn keeps the parent at (10,0,0) but turns the child's (1,0,0) offset
    // to (0,1,0), so the child sits at (10,1,0) with its right axis turned as well.
    ExpectVector(GetFrameWorldMatrix(child)->pos, {10, 1, 0}, "turned parent");
    ExpectVector(GetFrameWorldMatrix(child)->right, {0, 1, 0}, "turned parent");

    // Moving the child to another parent takes it out of the first.
    AddChildFrame(other, child);
    EXPECT_EQ(parent->child, nullptr);
    EXPECT_EQ(child->parent, other);
    // other was never moved and keeps the identity, so the child's world position is its own
    // (1,0,0).
    ExpectVector(GetFrameWorldMatrix(child)->pos, {1, 0, 0}, "new parent");
    // Putting other under its own child would close a loop, so the call returns nullptr.
    EXPECT_EQ(AddChildFrame(child, other), nullptr) << "a cycle is refused";

    Frame* second = CreateFrame();
    AddChildFrame(other, second);
    EXPECT_EQ(other->child, child);
    EXPECT_EQ(child->next, second) << "appended at the end";

    // Destroying a parent leaves its children alive with no parent; they are destroyed one by one
    // below.
    DestroyFrame(other);
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_EQ(second->parent, nullptr);
    DestroyFrame(child);
    DestroyFrame(second);
    DestroyFrame(parent);
}

TEST(Random, FirstValues) {
    // The expected numbers are the fixed outputs for seed 1, so any change to the generator shows
    // up here.
    SeedRandom(1);
    EXPECT_EQ(Random(), 2078917053u);
    EXPECT_EQ(Random(), 143302914u);
    EXPECT_EQ(Random(), 1027100827u);

    // Never seeding is seeding with 0x9A319039.
    const uint32_t expected[] = {1373023817u, 253234266u, 2145093567u};
    SeedRandom(0x9A319039u);
    for (uint32_t value : expected) EXPECT_EQ(Random(), value);

    // Restoring the saved state replays the value that followed it, whatever was drawn in between.
    RandomState state;
    GetRandomState(&state);
    uint32_t next = Random();
    Random();
    SetRandomState(&state);
    EXPECT_EQ(Random(), next);
}

// Plays the kind's own fields: five ints that NewObject must zero before the extensions.
struct Extended {
    int own[5];
};
// Slot 0 gets the call number for the extension with id 0xA1 and slot 1 the number for the other,
// so the test can compare their order.
int g_constructed[2];
void Construct(void* object, int offset, int size) {
    // The counter only grows, so a lower number means an earlier call.
    static int order = 0;
    g_constructed[offset == ExtensionOffset(ObjectKind::Geometry, 0xA1) ? 0 : 1] = ++order;
    // Fills the whole extension with 0x5A, which the test reads back at its last byte.
    std::memset(ExtensionData(object, offset), 0x5A, size_t(size));
}

TEST(Extension, OffsetsSizesAndOrder) {
    // The kind's own fields come first; the layer may have declared them
    // bigger than this test's record, so offsets are checked relative to it.
    DeclareObjectSize(ObjectKind::Geometry, sizeof(Extended));
    // Four bytes are asked for; the result is the extension's offset within each object.
    const int first = RegisterExtension(ObjectKind::Geometry, 4, 0xA1, &Construct, nullptr, nullptr);
    EXPECT_GE(first, static_cast<int>(sizeof(Extended)));
    EXPECT_EQ(first % 8, 0) << "placed at the end rounded up to 8 bytes";
    const int second = RegisterExtension(ObjectKind::Geometry, 10, 0xA2, &Construct, nullptr, nullptr);
    // The 4-byte extension's slot is rounded up to 8, so the next one starts 8 bytes on.
    EXPECT_EQ(second, first + 8);
    Extended* object = NewObject<Extended>(ObjectKind::Geometry);
    EXPECT_LT(g_constructed[0], g_constructed[1]) << "registration order";
    EXPECT_EQ(object->own[4], 0) << "own fields zeroed";
    // The 10-byte extension spans second to second + 9; finding 0x5A at its end shows the
    // constructor filled all of it.
    EXPECT_EQ(*static_cast<uint8_t*>(ExtensionData(object, second + 9)), 0x5A);
    // Once a Geometry object exists, registering another extension returns -1.
    EXPECT_EQ(RegisterExtension(ObjectKind::Geometry, 4, 0xA3, nullptr, nullptr, nullptr), -1)
        << "objects made before it would be too small";
    DeleteObject(ObjectKind::Geometry, object);
}

}  // namespace
