// The common object part through TwObject: the property table, Init with
// and without a record, damage and death, the hit flash handing the model
// to the game's per-frame list, and the tint's recovery.

#include <gtest/gtest.h>

#include "framework/factory.h"
#include "game/objects/itw_object.h"
#include "game/objects/object_links.h"
#include "gfx/core/world.h"
#include "tests/game/game_scene.h"
#include "tests/game/stand_in_game.h"

namespace {

struct ObjectScene {
    fixtures::StandInGame game;
    gfx::BBox box = {{1000, 1000, 1000}, {-1000, -1000, -1000}};
    gfx::World* world = gfx::CreateWorld(&box);
    ITwObject* object = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
    ~ObjectScene() {
        object->End();
        object->Release();
        gfx::DestroyWorld(world);
    }
};

// Init with no record gives endurance 1. Damage of exactly 1 leaves the object alive and 0.01 more
// kills it, so death needs damage strictly above the endurance.
TEST(TwObject, WithoutARecordItIsAnEmptyObjectOfEnduranceOne) {
    ObjectScene scene;
    ASSERT_NE(scene.object, nullptr);
    ASSERT_EQ(scene.object->Init(nullptr), kVeOk);
    EXPECT_EQ(ObjectEndurance(scene.object), 1.0f);
    EXPECT_EQ(ObjectIdentifier(scene.object), 0);
    EXPECT_EQ(ObjectModel(scene.object), nullptr);
    EXPECT_FALSE(scene.object->IsDead());
    scene.object->Damage(1.0f, 0);
    EXPECT_FALSE(scene.object->IsDead()) << "dead only past its endurance";
    scene.object->Damage(0.01f, 0);
    EXPECT_TRUE(scene.object->IsDead());
}

TEST(TwObject, CommonProperties) {
    ObjectScene scene;
    scene.object->Init(nullptr);
    const gfx::V3d position = {1, 2, 3}, at = {0, 0, 1}, up = {0, 1, 0}, right = {1, 0, 0};
    struct VectorCase {
        TwProperty number;
        gfx::V3d value;
        gfx::V3d gfx::Matrix::*field;
    };
    // Each case pairs a property number with a value and the matrix member that value must land
    // in, read back through a pointer to member.
    const VectorCase vectors[] = {{kPropPosition, position, &gfx::Matrix::pos},
                                  {kPropAt, at, &gfx::Matrix::at},
                                  {kPropUp, up, &gfx::Matrix::up},
                                  {kPropRight, right, &gfx::Matrix::right}};
    for (const VectorCase& c : vectors) {
        ASSERT_EQ(scene.object->SetProperty(c.number, &c.value), kVeOk) << c.number;
        const gfx::Matrix* m = ObjectMatrix(scene.object);
        EXPECT_EQ((m->*c.field).x, c.value.x) << c.number;
        EXPECT_EQ((m->*c.field).y, c.value.y) << c.number;
        EXPECT_EQ((m->*c.field).z, c.value.z) << c.number;
    }
    struct IntCase {
        TwProperty number;
        std::int32_t value;
    };
    // Type flags, identifier and groups round-trip as plain integers; 0x210 sets bits 4 and 9.
    for (const IntCase& c : {IntCase{kPropTypeFlags, 1024}, IntCase{kPropIdentifier, 77}, IntCase{kPropGroups, 0x210}}) {
        ASSERT_EQ(SetObjectInt(scene.object, c.number, c.value), kVeOk);
        EXPECT_EQ(ObjectInt(scene.object, c.number), c.value) << c.number;
    }
    const float endurance = 40;
    scene.object->SetProperty(kPropEndurance, &endurance);
    EXPECT_EQ(ObjectEndurance(scene.object), 40.0f);
    // out is first set to its own address, so reading nullptr afterwards shows that GetProperty
    // cleared it for the out-of-range number.
    for (std::int32_t unknown : {15, 26, -1, 99}) {
        void* out = &out;
        EXPECT_EQ(scene.object->GetProperty(unknown, &out), kVeOutOfRange) << unknown;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(scene.object->SetProperty(unknown, nullptr), kVeOutOfRange) << unknown;
    }
    EXPECT_EQ(scene.object->SetProperty(kPropMatrix, nullptr), kVeOutOfRange) << "no matrix to copy";
}

TEST(TwObject, AnAttachedModelJoinsTheWorldAndCarriesTheMatrix) {
    ObjectScene scene;
    scene.object->Init(nullptr);
    scene.object->SetProperty(kPropWorld, scene.world);
    gfx::Clump* model = fixtures::CubeClump(1, {5, 0, 0});
    // A non-capturing lambda gives the atomic a known render callback before the model is
    // attached, so the draw-function property can be compared against it.
    model->atomics[0]->render = [](gfx::Atomic* atomic) { return atomic; };
    const gfx::AtomicRenderCallback own = model->atomics[0]->render;
    ASSERT_EQ(scene.object->SetProperty(kPropModel, model), kVeOk);
    EXPECT_EQ(reinterpret_cast<gfx::AtomicRenderCallback>(ObjectPointer(scene.object, kPropDrawFunction)), own);
    EXPECT_EQ(model->world, scene.world);
    EXPECT_EQ(ObjectMatrix(scene.object)->pos.x, 5.0f) << "the model's frame matrix is the object's";
    // OwnerOfAtomic maps the model's atomic back to the object that attached it.
    EXPECT_EQ(game::OwnerOfAtomic(model->atomics[0]), scene.object);
    const gfx::V3d moved = {9, 0, 0};
    // The object's matrix is the model's frame, so moving the object moves the frame's world
    // matrix from x 5 to x 9.
    scene.object->SetProperty(kPropPosition, &moved);
    EXPECT_EQ(gfx::GetFrameWorldMatrix(model->object.frame)->pos.x, 9.0f);
    scene.object->End();
    EXPECT_TRUE(scene.world->clumps.empty()) << "End removes and destroys the model";
}

// The archetype owns a model in the scene's world. Init from the record copies the identifier,
// position, endurance and groups, and clones that model.
TEST(TwObject, InitFromARecordClonesTheArchetypesModel) {
    ObjectScene scene;
    ITwObject* archetype = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
    archetype->Init(nullptr);
    archetype->SetProperty(kPropWorld, scene.world);
    archetype->SetProperty(kPropModel, fixtures::CubeClump(1));
    TwInstanceRecord record;
    record.identifier = 12;
    record.matrix.pos = {30, 40, 50};
    record.archetype = archetype;
    record.endurance = 20;
    record.typeFlags = kTypeFlagGround;
    record.groups = 1 << 7;
    ASSERT_EQ(scene.object->Init(&record), kVeOk);
    gfx::Clump* model = ObjectModel(scene.object);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model, ObjectModel(archetype)) << "a clone";
    EXPECT_EQ(ObjectMatrix(scene.object)->pos.y, 40.0f);
    EXPECT_EQ(ObjectIdentifier(scene.object), 12);
    EXPECT_EQ(ObjectEndurance(scene.object), 20.0f);
    EXPECT_EQ(ObjectInt(scene.object, kPropGroups), 1 << 7);
    // The instance property returns the record's own address, not a copy of the record.
    EXPECT_EQ(ObjectPointer(scene.object, kPropInstance), &record);
    EXPECT_EQ(ObjectPointer(scene.object, kPropDrawFunction), ObjectPointer(archetype, kPropDrawFunction))
        << "the part's own draw function, as the archetype had it";
    // The clone's atomics render through HitFlashCheck, while the object's draw-function property
    // still reports the archetype's original callback.
    EXPECT_EQ(model->atomics[0]->render, &game::HitFlashCheck);

    // A member of group 7 that is hit flashes: its parts go to the game's
    // per-frame list instead of being drawn, until the flash runs out.
    scene.object->Damage(1, 0);
    model->atomics[0]->render(model->atomics[0]);
    EXPECT_EQ(scene.game.frameDraws.size(), 1u);
    // One Update with a 0.3 step runs the flash out, so the next render call adds nothing to
    // frameDraws.
    scene.game.step = 0.3f;
    scene.object->Update();
    model->atomics[0]->render(model->atomics[0]);
    EXPECT_EQ(scene.game.frameDraws.size(), 1u) << "the flash is over";
    // The archetype is ended and released here, before the scene's destructor destroys the world
    // that holds its model.
    archetype->End();
    archetype->Release();
}

}  // namespace
