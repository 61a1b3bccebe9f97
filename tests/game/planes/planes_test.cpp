// Planes as a mission uses them, over a flat map and a stand-in game:
// loading an archetype, placing instances, touch-downs, gun bursts,
// damage up to the endurance, and the error log when a model is missing.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "framework/factory.h"
#include "game/errors/error_log.h"
#include "game/camera/itw_camera.h"
#include "game/landscape/itw_landscape.h"
#include "game/planes/itw_plane.h"
#include "game/planes/plane_core.h"
#include "game/planes/plane_render_hooks.h"
#include "gfx/core/frame.h"
#include "game/weapons/itw_weapons.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/game/controls/controls_fixture.h"
#include "tests/game/game_scene.h"
#include "tests/game/planes/plane_scene.h"
#include "tests/game/stand_in_game.h"

namespace {

using plane_test::Core;
using plane_test::kPlaneStep;
using plane_test::kScoutIni;
using plane_test::PlaneScene;

// Keeps the view messages a plane's camera buttons send.
class MessageCamera final : public ITwCamera {
public:
    // Each entry holds the event kind and its data cut to an int, in the order HandleEvent
    // received them.
    std::vector<std::pair<int, int>> messages;  // kind, value
    // Hands out itself for any interface id.
    VeResult QueryInterface(std::uint32_t, void** out) override {
        *out = this;
        return kVeOk;
    }
    // The counts are fixed because the camera lives on the test's stack. Releasing it must never
    // free it.
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }
    VeResult Init(const TwCameraRecord*) override { return kVeOk; }
    VeResult End() override { return kVeOk; }
    VeResult SetProperty(std::int32_t, const void*) override { return kVeOk; }
    VeResult GetProperty(std::int32_t, void**) override { return kVeFail; }
    VeResult Draw(gfx::Camera*) override { return kVeOk; }
    VeResult Update() override { return kVeOk; }
    VeResult HandleEvent(const InputEvent* event) override {
        messages.push_back({event->kind, int(event->data)});
        return kVeOk;
    }
    VeResult Damage(float, std::int32_t) override { return kVeOk; }
    std::int32_t IsDead() override { return 0; }
    gfx::Camera* GetRwCamera() override { return nullptr; }
    std::int32_t GetViewMode() override { return 0; }
    VeResult BeginRender(gfx::RGBA) override { return kVeOk; }
    VeResult EndRender() override { return kVeOk; }
    VeResult GetCursor(std::int32_t*, std::int32_t*, std::int32_t*) override { return kVeOk; }
};


// The start position is read from the map, and the plane stands on the ground there.
TEST(Planes, ArchetypeLoadsStandsOnTheGroundAndMeasuresItsModel) {
    LogCapture log;
    PlaneScene scene;
    ITwPlane* scout = scene.Archetype();
    EXPECT_EQ(log.Count("plane scout: start 515.0 0.0 650.0 (on ground)"), 1);
    const game::PlaneCore& core = Core(scout);
    EXPECT_EQ(core.IsDead(), 0);
    EXPECT_EQ(Core(scout).Body().state, game::kPlaneOnGround);
    EXPECT_EQ(ObjectTypeFlags(scout), 3);
    // plane.ini's downlength lifts it; then the model's bounds replace the lengths.
    EXPECT_NEAR(ObjectMatrix(scout)->pos.y, 2.0f, 1e-4f);
    // Flight values are read as a float array. Entries 13 to 18 are the lengths after the model's
    // bounds replace them, and entry 19 is the fire rate.
    const auto* values = static_cast<const float*>(ObjectPointer(scout, kPropFlightValues));
    const float expected[6] = {2.55f, 5.5f, 4, 4, 0.8f, 0.6f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(values[13 + i], expected[i], 1e-4f) << i;
    EXPECT_FLOAT_EQ(values[19], 10);  // fire rate
    EXPECT_FLOAT_EQ(ObjectEndurance(scout), 10);
}

// The four loads fail for different reasons: ghost has no model file, broken has no collision
// section, nowhere has no folder, and the last has no name. Only ghost's missing model is checked
// by its message.
TEST(Planes, LoadFailuresNameWhatIsMissing) {
    PlaneScene scene;
    const std::string logPath = (scene.folder.path() / "TarnwingErrorLog.txt").string();
    ASSERT_EQ(TwError_Open(logPath.c_str()), 1);
    EXPECT_EQ(scene.NewPlane()->LoadByName("ghost"), kVeFail);
    EXPECT_EQ(scene.NewPlane()->LoadByName("broken"), kVeFail);
    EXPECT_EQ(scene.NewPlane()->LoadByName("nowhere"), kVeFail);
    EXPECT_EQ(scene.NewPlane()->LoadByName(nullptr), kVeFail);
    // The log is closed before it is read, so everything written reaches the file.
    TwError_Close();
    std::ifstream file(logPath);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("twopplane line "), std::string::npos);
    EXPECT_NE(text.str().find(": Couldn't open clump file objects\\planes\\ghost\\ghost.dff"), std::string::npos);
}

// The expected endurances are the record's 10 × 2 = 20 for the group-9 enemy and 10 × 0.5 = 5 for
// the group-8 ally.
TEST(Planes, InstanceCopiesTheArchetypeAndScalesEndurance) {
    PlaneScene scene;
    scene.game.enemyEndurance = 2;
    scene.game.difficulty = 0.5f;
    ITwPlane* enemy = scene.Instance({500, 200, 500}, 1 << 9);
    ITwPlane* ally = scene.Instance({600, 200, 500}, 1 << 8);
    EXPECT_FLOAT_EQ(ObjectEndurance(enemy), 20);
    EXPECT_FLOAT_EQ(ObjectEndurance(ally), 5);
    EXPECT_EQ(ObjectTypeFlags(enemy), kTypeFlagPlane | kTypeFlagSoft);
    EXPECT_NE(ObjectModel(enemy), nullptr);
    // Each instance gets its own model rather than sharing the archetype's.
    EXPECT_NE(ObjectModel(enemy), ObjectModel(scene.Archetype()));
    EXPECT_EQ(Core(enemy).OrdnanceCount(), 2);
}

// A plane sinking onto flat ground: gravity alone moves it (no speed, no
// lift), so the closing speed is 10 x mass.
TEST(Planes, TouchDownBouncesSitsDownOrDestroysByClosingSpeed) {
    const struct {
        float closingSpeed;
        int state;
        bool movesUp;
    } cases[] = {{-7, game::kPlaneFlying, true}, {-4, game::kPlaneOnGround, false}, {-11, game::kPlaneDestroyed, false}};
    for (const auto& c : cases) {
        PlaneScene scene;
        ITwPlane* plane = scene.Instance({500, 0, 500});
        auto* values = static_cast<game::FlightValues*>(ObjectPointer(plane, kPropFlightValues));
        // For example, a closing speed of -7 gives a mass of 0.7, and gravity of 10 × mass closes
        // at 7 in the step.
        values->mass = -c.closingSpeed / 10;
        values->stallSpeed = 0;
        // The plane starts 0.05 above the height where downLength rests it on the ground.
        const gfx::V3d start = {500, values->downLength + 0.05f, 500};
        plane->SetProperty(kPropPosition, &start);
        game::FlightBody& body = Core(plane).Body();
        // Flying with no speed and no throttle, so gravity alone moves it during the single
        // Update.
        body.state = game::kPlaneFlying;
        body.speed = 0;
        body.throttle = 0;
        scene.game.step = kPlaneStep;
        plane->Update();
        EXPECT_EQ(body.state, c.state) << c.closingSpeed;
        EXPECT_EQ(plane->IsDead(), c.state == game::kPlaneDestroyed ? 1 : 0) << c.closingSpeed;
        if (c.movesUp) {
            EXPECT_GT(body.flight.pos.y, start.y) << c.closingSpeed;
        }
        if (c.state == game::kPlaneOnGround) {
            EXPECT_NEAR(body.flight.pos.y, values->downLength + 0.05f, 1e-3f);
        }
    }
}

TEST(Planes, GunBurstsFireOnThenPause) {
    const struct {
        const char* armaments;
        int perSecond[4];
    } cases[] = {
        {"firerate=10\nfireon=1\nfireoff=2\n", {10, 0, 0, 10}},
        {"fireon=1\nfireoff=2\n", {10, 0, 0, 10}},  // no firerate: 10 per second
        {"firerate=10\n", {10, 10, 10, 10}},          // no fireoff: continuous
        {"firerate=30\nfireon=0.5\n", {30, 30, 30, 30}},
    };
    for (const auto& c : cases) {
        PlaneScene scene;
        std::string ini = kScoutIni;
        // Replaces everything from firerate up to [appearance]. endurance=10 comes before
        // firerate, so it stays.
        ini.replace(ini.find("firerate"), ini.find("[appearance]") - ini.find("firerate"), c.armaments);
        // The archetype is loaded lazily by the first Instance, so rewriting plane.ini here
        // changes what it reads.
        scene.folder.Write("objects/planes/scout/plane.ini", ini);
        ITwPlane* plane = scene.Instance({500, 300, 500});
        scene.game.step = kPlaneStep;
        for (int second = 0; second < 4; ++second) {
            const int before = scene.game.weapons.fired[0];
            // Sixty Fire calls at a 1/60 step make one simulated second with no Update. The first
            // case fires 10, pauses for the 2-second fireoff, then fires 10 again at second 3.
            for (int i = 0; i < 60; ++i) plane->Fire(kFireGuns);
            EXPECT_EQ(scene.game.weapons.fired[0] - before, c.perSecond[second]) << c.armaments << " second " << second;
        }
    }
}

TEST(Planes, SecondaryWeaponWaitsHalfASecondAndRunsOut) {
    PlaneScene scene;
    ITwPlane* plane = scene.Instance({500, 300, 500});
    scene.game.step = kPlaneStep;
    // One step (1/60 s) after placing is still inside the half-second wait.
    plane->Update();
    EXPECT_EQ(plane->Fire(kFireSecondary), kVeOk);
    EXPECT_EQ(scene.game.weapons.fired[1], 0);  // 0.5 s since the plane was placed not yet passed
    // 40 more steps bring the total to 41/60 s, past 0.5 s, so the next shot launches.
    for (int i = 0; i < 40; ++i) plane->Update();
    plane->Fire(kFireSecondary);
    plane->Fire(kFireSecondary);  // too soon after the first
    EXPECT_EQ(scene.game.weapons.fired[1], 1);
    for (int i = 0; i < 40; ++i) plane->Update();
    plane->Fire(kFireSecondary);
    for (int i = 0; i < 40; ++i) plane->Update();
    // The record loads 2 bombs, so the third request launches nothing, yet it still reports kVeOk.
    EXPECT_EQ(plane->Fire(kFireSecondary), kVeOk);  // none left: fails quietly
    EXPECT_EQ(scene.game.weapons.fired[1], 2);
    EXPECT_EQ(Core(plane).OrdnanceCount(), 0);
}

TEST(Planes, DamageExactlyAtTheEnduranceStartsTheSpin) {
    PlaneScene scene;
    ITwPlane* plane = scene.Instance({500, 300, 500});
    Core(plane).Body().state = game::kPlaneFlying;
    // The scout's endurance is 10. Four points leave it alive, and Damage reports kVeFail for a
    // hit that does not bring it down.
    EXPECT_EQ(plane->Damage(4, 7), kVeFail);
    EXPECT_EQ(plane->IsDead(), 0);
    EXPECT_EQ(scene.game.EmittedInto(3), 1);  // the hit puff
    // 4 + 6 reaches exactly 10, which is enough to start the spin.
    EXPECT_EQ(plane->Damage(6, 7), kVeOk);
    EXPECT_EQ(Core(plane).Body().state, game::kPlaneSpinning);
    EXPECT_EQ(plane->IsDead(), 1);
    // Damage past the endurance is refused, so the total stays at 10.
    EXPECT_EQ(plane->Damage(1, 7), kVeFail);  // already at full damage
    EXPECT_FLOAT_EQ(Core(plane).Part().DamageTaken(), 10);
    scene.game.step = kPlaneStep;
    for (int i = 0; i < 30; ++i) plane->Update();
    EXPECT_GT(scene.game.EmittedInto(4), 0);  // spinning down trails smoke
}

// A player's keys through HandleEvent: throttle up, guns, the view
// behind; and the invulnerability cheat.
TEST(Planes, PlayerKeysFlyFireAndTurnTheCamera) {
    using controls_test::KeyPress;
    using controls_test::KeyRelease;
    PlaneScene scene;
    // The player flag makes the plane take its controls from HandleEvent.
    ITwPlane* plane = scene.Instance({500, 300, 500}, 1 << 8, kTypeFlagPlane | kTypeFlagPlayer);
    controls::ControlRecord record = {};
    record.analogue[controls::kThrottle] = {controls::kKeyboardControl, 'q', 'a', 1, 0};
    record.buttons[controls::kFire] = {controls::kKeyboardControl, 'f', 0};
    record.buttons[controls::kCamBehind] = {controls::kKeyboardControl, 'b', 0};
    ASSERT_EQ(plane->SetProperty(kPlanePropControls, &record), kVeOk);
    MessageCamera camera;
    plane->SetProperty(kPlanePropCamera, static_cast<ITwCamera*>(&camera));
    scene.game.step = kPlaneStep;
    // Keys are only pressed here. Their effects appear through the Updates that follow.
    for (char key : {'q', 'f', 'b'}) plane->HandleEvent(&static_cast<const InputEvent&>(KeyPress(key)));
    for (int i = 0; i < 30; ++i) plane->Update();
    // Holding q for 30 steps (half a second) brings the throttle to 0.5.
    EXPECT_NEAR(Core(plane).Body().throttle, 0.5f, 1e-3f);
    // Ten shots per second for half a second gives 30 / 60 × 10 = 5.
    EXPECT_EQ(scene.game.weapons.fired[0], 5);
    // Each Update sends four view messages, so 30 Updates give 120. Index 3 carries the held b as
    // 1, and index 0 carries the above view as 0.
    ASSERT_EQ(camera.messages.size(), 4u * 30);
    EXPECT_EQ(camera.messages[3], std::make_pair(int(kCameraMessageBehind), 1));
    EXPECT_EQ(camera.messages[0], std::make_pair(int(kCameraMessageAbove), 0));
    plane->HandleEvent(&static_cast<const InputEvent&>(KeyRelease('b')));
    plane->Update();
    EXPECT_EQ(camera.messages.back(), std::make_pair(int(kCameraMessageBehind), 0));

    // cheats[3] is read through GetCheat as invulnerability. A hit of 100 is refused and no damage
    // is recorded.
    scene.game.cheats[3] = 1;
    EXPECT_EQ(plane->Damage(100, 5), kVeFail);
    EXPECT_FLOAT_EQ(Core(plane).Part().DamageTaken(), 0);
}

// A global is used because the hook lambdas capture nothing and must still reach a shared list.
std::vector<gfx::Clump*> gCasters;

// The shadow: a flattened copy of the plane's matrix half a unit above the
// ground under the wing tips, registered as a shadow caster while it lives.
TEST(Planes, ShadowLiesOnTheGroundUnderThePlane) {
    game::PlaneRenderHooks hooks;
    hooks.addShadowCaster = [](gfx::Clump* model) { gCasters.push_back(model); };
    hooks.removeShadowCaster = [](gfx::Clump* model) { std::erase(gCasters, model); };
    // The hooks are set before the scene exists, so the plane sees them when it creates its
    // shadow.
    game::SetPlaneRenderHooks(hooks);
    {
        PlaneScene scene;
        std::string ini = kScoutIni;
        // The appended shadow= key lands in [appearance], the last section of kScoutIni.
        scene.folder.Write("objects/planes/scout/plane.ini", ini + "shadow=scout.dff\n");
        ITwPlane* plane = scene.Instance({500, 100, 500});
        Core(plane).Body().state = game::kPlaneFlying;
        // The 30-degree bank tilts the plane, yet the shadow's axes must still have no y part.
        Core(plane).Body().bank = 30;
        scene.game.step = kPlaneStep;
        plane->Update();
        gfx::Clump* shadow = Core(plane).Shadow();
        ASSERT_NE(shadow, nullptr);
        // Exactly one caster is registered, and it is the shadow model.
        EXPECT_EQ(gCasters, std::vector<gfx::Clump*>{shadow});
        const gfx::Matrix* m = gfx::GetFrameMatrix(shadow->object.frame);
        // The ground of the flat map is at 0, so the shadow sits at 0.5.
        EXPECT_NEAR(m->pos.y, 0.5f, 1e-4f);
        EXPECT_NEAR(m->pos.x, ObjectMatrix(plane)->pos.x, 1e-3f);
        EXPECT_NEAR(m->pos.z, ObjectMatrix(plane)->pos.z, 1e-3f);
        EXPECT_EQ(m->right.y, 0);
        EXPECT_EQ(m->up.y, 0);
        EXPECT_EQ(m->at.y, 0);
    }
    // Ending the plane in the scene's destructor removes its caster.
    EXPECT_TRUE(gCasters.empty());
    // The hooks are cleared so later tests do not touch gCasters.
    game::SetPlaneRenderHooks({});
}

// The nose probe running into a cube: the plane and the object trade
// damage by each other's endurance, a hard object by the plane's whole.
TEST(Planes, CollisionProbesTradeDamageWithObjects) {
    // The plane starts at z 511, facing the 5-unit cube at z 520. With speed 100 the nose probe
    // reaches the cube in one step. In the soft case the plane takes 1/60 × 3 × 2 × 15 = 1.5 and
    // the cube 5. In the plane case they take 0.2 and about 0.067.
    const struct {
        const char* name;
        std::int32_t flags;
        float objectEndurance;
        float planeDamage;
        float objectDamage;
    } cases[] = {
        {"hard", 0, 1000, 10, kPlaneStep * 10 * 2 * 15},  // endurance + 1, capped at the endurance
        {"soft", kTypeFlagSoft, 3, kPlaneStep * 3 * 2 * 15, kPlaneStep * 10 * 2 * 15},
        {"plane", kTypeFlagSoft | kTypeFlagPlane, 30, kPlaneStep * 30 * 2 * 0.2f, kPlaneStep * 10 * 2 * 0.2f},
    };
    for (const auto& c : cases) {
        PlaneScene scene;
        ITwPlane* plane = scene.Instance({500, 100, 511});
        ITwObject* cube = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
        cube->Init(nullptr);
        cube->SetProperty(kPropWorld, scene.landscape->GetWorld());
        cube->SetProperty(kPropModel, fixtures::CubeClump(5, {500, 100, 520}));
        SetObjectInt(cube, kPropTypeFlags, c.flags);
        SetObjectInt(cube, kPropIdentifier, 99);
        cube->SetProperty(kPropEndurance, &c.objectEndurance);
        game::FlightBody& body = Core(plane).Body();
        body.state = game::kPlaneFlying;
        body.speed = 100;
        body.throttle = 1;
        scene.game.step = kPlaneStep;
        plane->Update();
        EXPECT_NEAR(Core(plane).Part().DamageTaken(), c.planeDamage, 1e-3f) << c.name;
        // Only the hard case reaches the plane's full 10, so only there is it dead.
        EXPECT_EQ(plane->IsDead(), c.planeDamage >= 10 ? 1 : 0) << c.name;
        // The cube's damage shows in its IsDead (damage above its endurance).
        const float justBelow = c.objectDamage * 0.99f, justAbove = c.objectDamage * 1.01f;
        cube->SetProperty(kPropEndurance, &justBelow);
        EXPECT_EQ(cube->IsDead(), 1) << c.name;
        cube->SetProperty(kPropEndurance, &justAbove);
        EXPECT_EQ(cube->IsDead(), 0) << c.name;
        // The cube was created by hand, so it is ended and released here. The scene only cleans up
        // its own planes.
        cube->End();
        cube->Release();
    }
}

}  // namespace
