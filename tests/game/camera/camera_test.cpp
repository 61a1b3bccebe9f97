// The player camera: the follow rule (wanted points, closing rate, jumps,
// the steep-view shift), its view modes from keys and plane messages, the
// cursor, and Init's refusals.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/factory.h"
#include "game/camera/follow_camera.h"
#include "game/camera/itw_camera.h"
#include "gfx/core/raster.h"
#include "gfx/core/world.h"
#include "platform/input/key_codes.h"
#include "tests/game/stand_in_game.h"

namespace {

using namespace game;

// Heads the plane along at: right is (at.z, 0, -at.x), level and square to at, and up is at ×
// right; for at = (0, 0, 1) that gives right (1, 0, 0) and up (0, 1, 0), level flight.
gfx::Matrix Flying(gfx::V3d at, gfx::V3d position) {
    gfx::Matrix m = gfx::IdentityMatrix();
    m.at = at;
    m.right = {at.z, 0, -at.x};
    m.up = gfx::Cross(m.at, m.right);
    m.pos = position;
    return m;
}

float Length(gfx::V3d v) { return std::sqrt(gfx::Dot(v, v)); }

TEST(FollowCamera, WantedPointsPerViewMode) {
    // Level flight along +z at height 500: d = (0, 0, 1), distance 30 x factor.
    const gfx::Matrix m = Flying({0, 0, 1}, {0, 500, 0});
    struct Case {
        int mode;
        gfx::V3d direction;  // before normalising, with the 5 units of lift
        float distance;
    };
    // Each expected point is the plane's position plus the normalised direction times the
    // distance, so only the direction's proportions matter: chase's (0, 5, -10) comes out near (0,
    // 513.4, -26.8).
    const Case cases[] = {
        {kViewChase, {0, 5, -10}, 30},  {kViewBehind, {0, 5, 15}, 45}, {kViewLeft, {-10, 5, 0}, 30},
        {kViewRight, {10, 5, 0}, 30},  {kViewAbove, {0, 45, -20}, 60},
    };
    for (const Case& c : cases) {
        const gfx::V3d wanted = WantedCameraPosition(m, c.mode);
        gfx::V3d unit;
        gfx::NormalizeVector(&unit, &c.direction);
        EXPECT_NEAR(wanted.x, unit.x * c.distance, 1e-3f) << c.mode;
        EXPECT_NEAR(wanted.y, 500 + unit.y * c.distance, 1e-3f) << c.mode;
        EXPECT_NEAR(wanted.z, unit.z * c.distance, 1e-3f) << c.mode;
    }
    // Low down the camera stands further back: 30 + (200 - 100) x 0.1.
    const gfx::V3d low = WantedCameraPosition(Flying({0, 0, 1}, {0, 100, 0}), kViewChase);
    EXPECT_NEAR(Length(gfx::Sub(low, {0, 100, 0})), 40.0f, 1e-3f);
}

TEST(FollowCamera, ClosesAtFourTimesTheStepAndJumpsFromAfar) {
    FollowTarget target;
    target.display = Flying({0, 0, 1}, {0, 500, 0});
    const gfx::V3d wanted = WantedCameraPosition(target.display, kViewChase);
    const float dt = 1.0f / 60.0f;

    // 50 units off along x is short of a jump, so the camera closes by 50 × 4 × dt, about 3.33
    // units at 60 steps a second.
    const gfx::V3d near = gfx::Add(wanted, {50, 0, 0});
    const FollowResult step = StepFollowCamera(near, target, kViewChase, dt);
    EXPECT_NEAR(step.camera.pos.x, wanted.x + 50 - 50 * dt * 4, 1e-3f);

    // A one-second step is cut to 0.25 s, so the camera closes 50 × 0.25 × 4 = 50 units and lands
    // exactly on the wanted point.
    const gfx::V3d slow = StepFollowCamera(near, target, kViewChase, 1.0f).camera.pos;
    EXPECT_NEAR(slow.x, wanted.x + 50 - 50 * 0.25f * 4, 1e-3f) << "the step counts at most 0.25 s";

    const gfx::V3d far = gfx::Add(wanted, {200, 0, 0});
    EXPECT_NEAR(StepFollowCamera(far, target, kViewChase, dt).camera.pos.x, wanted.x, 1e-3f) << "200 away: a jump";

    // With the target dead the camera is not moved at all, not even by the jump from 200 away.
    target.dead = true;
    EXPECT_NEAR(StepFollowCamera(far, target, kViewChase, dt).camera.pos.x, far.x, 1e-3f) << "stays while dead";
}

TEST(FollowCamera, ASteepViewIsShiftedSidewaysExceptFromAbove) {
    FollowTarget target;
    target.display = Flying({0, 0, 1}, {0, 500, 0});
    // Straight above the plane, looking down.
    const gfx::V3d over = {0, 560, 15};
    // A dt of 0 stops any closing, so the x that moves comes from the sideways shift alone: (-0.6
    // - -1.0) × 5 × right.x = 0.4 × 5 × 1 = 2 units along the plane's right.
    const FollowResult chase = StepFollowCamera(over, target, kViewChase, 0);
    EXPECT_NEAR(chase.camera.pos.x, (-0.6f - -1.0f) * 5 * target.display.right.x, 0.05f);
    const FollowResult above = StepFollowCamera(over, target, kViewAbove, 0);
    EXPECT_NEAR(above.camera.pos.x, 0, 1e-4f);
    // The camera's axes: right from world up x view, up from view x right.
    EXPECT_NEAR(gfx::Dot(chase.camera.right, chase.camera.at), 0, 1e-4f);
    EXPECT_NEAR(Length(chase.camera.up), 1, 1e-4f);
}

// Owns a world, camera and depth rasters created without pixel memory, and a camera made through
// the factory; Init is left to each test.
struct CameraScene {
    fixtures::StandInGame game;
    gfx::BBox box = {{100, 100, 100}, {-100, -100, -100}};
    gfx::World* world = gfx::CreateWorld(&box);
    gfx::Raster* raster = gfx::CreateRaster(320, 200, 0, gfx::kRasterCamera | gfx::kRasterDontAllocate);
    gfx::Raster* depth = gfx::CreateRaster(320, 200, 0, gfx::kRasterZBuffer | gfx::kRasterDontAllocate);
    ITwCamera* camera = CreateInstanceAs<ITwCamera>(kClassTwCamera, kIidTwCamera);
    // The camera is ended and released before the rasters and world it may have been initialised
    // with are destroyed.
    ~CameraScene() {
        camera->End();
        camera->Release();
        gfx::DestroyRaster(raster);
        gfx::DestroyRaster(depth);
        gfx::DestroyWorld(world);
    }
    // Sends a key press or release, source 1 with the key code in the last field, straight to the
    // camera's HandleEvent.
    void Key(std::uint32_t key, bool pressed) {
        const InputEvent event = {1, pressed ? port::input::kKeyPressed : port::input::kKeyReleased, 0, key};
        camera->HandleEvent(&event);
    }
};

TEST(TwCameraTest, InitNeedsAWorldAndBothRasters) {
    CameraScene scene;
    TwCameraRecord record;
    EXPECT_EQ(scene.camera->Init(nullptr), kVeOutOfRange);
    EXPECT_EQ(scene.camera->Init(&record), kVeOutOfRange);
    record.world = scene.world;
    record.cameraRaster = scene.raster;
    EXPECT_EQ(scene.camera->Init(&record), kVeOutOfRange) << "no depth raster";
    record.depthRaster = scene.depth;
    record.farClip = 600;
    // Only with world and both rasters set does Init succeed; near clip comes out 1, far clip the
    // record's 600, and the world gains the camera.
    ASSERT_EQ(scene.camera->Init(&record), kVeOk);
    gfx::Camera* rw = scene.camera->GetRwCamera();
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(gfx::GetCameraNearClip(rw), 1.0f);
    EXPECT_EQ(gfx::GetCameraFarClip(rw), 600.0f);
    EXPECT_EQ(scene.world->cameras.size(), 1u);
}

TEST(TwCameraTest, ArrowKeysAndPlaneMessagesPickViews) {
    CameraScene scene;
    using namespace port::input;
    EXPECT_EQ(scene.camera->GetViewMode(), kViewChase);
    scene.Key(kKeyLeft, true);
    EXPECT_EQ(scene.camera->GetViewMode(), kViewLeft);
    scene.Key(kKeyLeft, false);
    EXPECT_EQ(scene.camera->GetViewMode(), kViewChase) << "left pressed and released: chase again";
    // Up then Down pressed, then Up released: behind is expected, so releasing Up, the key of a
    // view no longer shown, leaves the view alone.
    scene.Key(kKeyUp, true);
    scene.Key(kKeyDown, true);
    scene.Key(kKeyUp, false);
    EXPECT_EQ(scene.camera->GetViewMode(), kViewBehind) << "releasing a key of another view changes nothing";

    const struct {
        std::uint16_t message;
        int mode;
    } messages[] = {{kCameraMessageAbove, kViewAbove}, {kCameraMessageLeft, kViewLeft}, {kCameraMessageRight, kViewRight},
                    {kCameraMessageBehind, kViewBehind}};
    // Each plane message arrives with source 0: data 1 turns its view on and data 0 returns the
    // camera to chase.
    for (const auto& m : messages) {
        InputEvent event = {0, m.message, 0, 1};
        scene.camera->HandleEvent(&event);
        EXPECT_EQ(scene.camera->GetViewMode(), m.mode);
        event.data = 0;
        scene.camera->HandleEvent(&event);
        EXPECT_EQ(scene.camera->GetViewMode(), kViewChase);
    }
}

TEST(TwCameraTest, TheCursorStaysEightPixelsInsideAndButtonsSetBits) {
    CameraScene scene;
    TwCameraRecord record;
    record.world = scene.world;
    record.cameraRaster = scene.raster;
    record.depthRaster = scene.depth;
    ASSERT_EQ(scene.camera->Init(&record), kVeOk);
    using namespace port::input;
    // The cursor is held 8 pixels inside the 320 × 200 raster: x pushed to -1000 stops at 8, y
    // pushed to 5000 stops at 200 - 8 = 192.
    InputEvent move = {2, kMouseX, 0, std::uint32_t(-1000)};
    scene.camera->HandleEvent(&move);
    move = {2, kMouseY, 0, 5000};
    scene.camera->HandleEvent(&move);
    // The right button sets bit value 2 in the buttons word and its release clears it; GetCursor
    // takes null for outputs not wanted.
    const InputEvent press = {2, kMouseRight, 0, kMousePressed};
    scene.camera->HandleEvent(&press);
    std::int32_t x = 0, y = 0, buttons = 0;
    scene.camera->GetCursor(&x, &y, &buttons);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 192);
    EXPECT_EQ(buttons, 2);
    const InputEvent release = {2, kMouseRight, 0, kMouseReleased};
    scene.camera->HandleEvent(&release);
    scene.camera->GetCursor(nullptr, nullptr, &buttons);
    EXPECT_EQ(buttons, 0);
}

}  // namespace
