// The cockpit display drawn into a camera raster on llvmpipe: each HUD
// image is a solid colour, and pixels are read where the display's
// formulas put the needle, the bullet holes, the ordnance picture and the
// map markers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game_object/quiet_game.h"
#include "game/planes/cockpit_display.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "gfx/core/texture.h"
#include "render/gl/render_state.h"
#include "tests/render/renderer_fixture.h"

namespace {

using game::CockpitView;
using game::HudImage;

// The camera raster's size; each view's viewWidth is set to the same 640.
constexpr int kViewWidth = 640, kViewHeight = 480;

struct Colour {
    HudImage image;
    gfx::RGBA rgba;
};
// Each HUD image gets one solid colour, so a read pixel names the image drawn there. The compass
// and map share black, so no check tells them apart.
constexpr Colour kColours[] = {
    {game::kHudSpeedDial, {0, 0, 255, 255}},   {game::kHudSpeedo, {255, 0, 0, 255}},
    {game::kHudBulletHole, {0, 255, 0, 255}},  {game::kHudBomb, {255, 255, 0, 255}},
    {game::kHudSmallEnemy, {255, 0, 255, 255}}, {game::kHudSmallAlly, {0, 255, 255, 255}},
    {game::kHudPlaneIcon, {255, 255, 255, 255}}, {game::kHudCompass, {0, 0, 0, 255}},
    {game::kHudMap, {0, 0, 0, 255}},
};

Pixel PixelOf(gfx::RGBA c) { return {c.r, c.g, c.b, 255}; }
// Returns all -1 for an image that has no entry in the table.
Pixel ColourOf(HudImage image) {
    for (const Colour& c : kColours)
        if (c.image == image) return PixelOf(c.rgba);
    return {-1, -1, -1, -1};
}

// Records each text draw as "x,y:text", so a test can compare the text and its place as strings.
class TextGame final : public game::QuietGame {
public:
    std::vector<std::string> texts;
    VeResult DrawText(std::int32_t x, std::int32_t y, const char* text) override {
        texts.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text);
        return kVeOk;
    }
};

// Each HUD image is a 2 x 2 texture of one colour. The scene then points the camera at its raster,
// resets the render state, begins the camera update and clears to grey, so every test draws into a
// fresh grey 640 x 480 image.
struct CockpitScene {
    gfx::Raster* raster = gfx::CreateRaster(kViewWidth, kViewHeight, 0, gfx::kRasterCamera);
    gfx::Camera* camera = gfx::CreateCamera();
    gfx::Frame* frame = gfx::CreateFrame();
    game::HudImages images;
    TextGame game;

    CockpitScene() {
        for (const Colour& c : kColours) {
            gfx::Raster* pixels = gfx::CreateRaster(2, 2, 16, gfx::kRasterTexture);
            auto* words = reinterpret_cast<std::uint16_t*>(gfx::LockRaster(pixels, 0));
            // All four texels hold the same 565-packed colour, so any filtering gives that colour
            // back within 565 precision, which is why pixels are compared with Near.
            for (int i = 0; i < 4; ++i) words[i] = std::uint16_t(gfx::PackColour(c.rgba, gfx::kFormat565));
            gfx::UnlockRaster(pixels);
            images.images[c.image] = gfx::CreateTexture(pixels);
        }
        gfx::SetCameraRaster(camera, raster);
        gfx::SetFrame(&camera->object, frame);
        render::CurrentRenderState() = render::RenderState();
        gfx::BeginCameraUpdate(camera);
        const gfx::RGBA grey = {60, 60, 60, 255};
        gfx::ClearCamera(camera, &grey, gfx::kClearImage | gfx::kClearZ);
    }
    // The camera update ends and the render target is unset before the textures, camera, frame and
    // raster are freed. The render state is reset again so the next test does not inherit it.
    ~CockpitScene() {
        gfx::EndCameraUpdate(camera);
        render::SetRenderTarget(nullptr);
        images.Release();
        gfx::DestroyCamera(camera);
        gfx::DestroyFrame(frame);
        gfx::DestroyRaster(raster);
        render::CurrentRenderState() = render::RenderState();
    }
};

// A plane in the middle of a 1000 x 1000 map heading along +z, an enemy
// 100 units along +x and an ally 100 units ahead.
CockpitView View(float throttle, float damage, float scale) {
    // Endurance 9 together with the damage sets how many bullet holes show, and the ordnance count
    // 3 is the text the display draws.
    CockpitView view;
    view.viewWidth = kViewWidth;
    view.hudScale = scale;
    view.throttle = throttle;
    view.damage = damage;
    view.endurance = 9;
    view.ordnanceType = 1;
    view.ordnanceCount = 3;
    view.position = {500, 300, 500};
    view.at = {0, 0, 1};
    view.right = {1, 0, 0};
    view.box = {0, 0, 1000, 1000};
    // Markers are given as world x and z: the enemy 100 along +x, the ally 100 along +z and the
    // own plane at the map's centre.
    view.markers = {{game::kHudSmallEnemy, 600, 500}, {game::kHudSmallAlly, 500, 600}, {game::kHudPlaneIcon, 500, 500}};
    return view;
}

// The middle of a quad that stands on (bx, by) and reaches `length` along
// the angle's (-sin, -cos).
void StandingMiddle(float bx, float by, float angle, float length, int* x, int* y) {
    *x = int(std::lround(bx - std::sin(angle) * length / 2));
    *y = int(std::lround(by - std::cos(angle) * length / 2));
}

TEST(Cockpit, NeedleFollowsTheThrottle) {
    REQUIRE_RENDERER();
    // 0.628 - 1.256 is -0.628 radians. The needle's base sits at (64 - 35 sin, 85 - 26.25 cos) of
    // that angle and its quad reaches 32 pixels. The pixel halfway along shows the needle image at
    // full throttle and the dial behind it at zero.
    const float full = 0.628f - 1.256f;  // the needle angle at full throttle
    int x = 0, y = 0;
    StandingMiddle(64 - 35 * std::sin(full), 85 - 26.25f * std::cos(full), full, 32, &x, &y);
    const struct {
        float throttle;
        HudImage expected;
    } cases[] = {{1, game::kHudSpeedo}, {0, game::kHudSpeedDial}};
    for (const auto& c : cases) {
        CockpitScene scene;
        game::DrawCockpit(View(c.throttle, 0, 1), scene.images, &scene.game);
        EXPECT_TRUE(Near(ReadPixel(x, y), ColourOf(c.expected))) << c.throttle << " " << ReadPixel(x, y);
    }
}

TEST(Cockpit, OneBulletHolePerNinthOfTheEndurance) {
    REQUIRE_RENDERER();
    CockpitScene scene;
    game::DrawCockpit(View(0.5f, 4.5f, 1), scene.images, &scene.game);  // holes 0 to 4
    for (int i = 0; i < 9; ++i) {
        // Nine hole places step back 0.18212 radians from 0.9106. With damage 4.5 of endurance 9,
        // the first five show the hole colour and the rest show the dial.
        const float t = 0.9106f - 0.18212f * float(i);
        int x = 0, y = 0;
        StandingMiddle(64 - 42 * std::sin(t), 85 + 39.9f * std::cos(t), t, 8, &x, &y);
        const Pixel expected = ColourOf(i < 5 ? game::kHudBulletHole : game::kHudSpeedDial);
        EXPECT_TRUE(Near(ReadPixel(x, y), expected)) << "hole " << i << " at " << x << "," << y << " " << ReadPixel(x, y);
    }
    // The bomb picture for ordnance type 1 covers (52, 86), and the count 3 is drawn as text at
    // (66, 68).
    EXPECT_TRUE(Near(ReadPixel(52, 86), ColourOf(game::kHudBomb))) << ReadPixel(52, 86);
    EXPECT_EQ(scene.game.texts, std::vector<std::string>{"66,68:3"});
}

TEST(Cockpit, MarkersSitOnTheMapByOffsetAndHeading) {
    REQUIRE_RENDERER();
    const struct {
        float scale;
        int enemyX, enemyY, allyX, allyY, selfX, selfY;
    } cases[] = {
        // offset 100 units = 25.6 map pixels; the map turns with the heading
        {1, 524, 90, 550, 64, 550, 90},
        // twice the size, about the top-right corner
        {2, 409, 180, 460, 129, 460, 180},
    };
    // A new scene for each scale keeps the second draw from landing over the first.
    for (const auto& c : cases) {
        CockpitScene scene;
        game::DrawCockpit(View(0.5f, 0, c.scale), scene.images, &scene.game);
        EXPECT_TRUE(Near(ReadPixel(c.enemyX, c.enemyY), ColourOf(game::kHudSmallEnemy))) << c.scale << ReadPixel(c.enemyX, c.enemyY);
        EXPECT_TRUE(Near(ReadPixel(c.allyX, c.allyY), ColourOf(game::kHudSmallAlly))) << c.scale << ReadPixel(c.allyX, c.allyY);
        EXPECT_TRUE(Near(ReadPixel(c.selfX, c.selfY), ColourOf(game::kHudPlaneIcon))) << c.scale << ReadPixel(c.selfX, c.selfY);
    }
}

TEST(Cockpit, MarkersOutsideTheBoxAreNotDrawnAndFarOnesStopAtTheRim) {
    // PlaceMarker is plain arithmetic and needs no renderer. A marker at x 1200 lies outside the 0
    // to 1000 box and is not placed. One at 999 is placed but faded at the rim, 640 - 90 - 46 =
    // 504, and one at 510, 10 units from the plane, is placed unfaded.
    game::MarkerPlace place;
    const game::WorldBox box = {0, 0, 1000, 1000};
    EXPECT_FALSE(game::PlaceMarker(box, 640, 500, 500, 0, 1, 1, 0, 1200, 500, &place));
    ASSERT_TRUE(game::PlaceMarker(box, 640, 500, 500, 0, 1, 1, 0, 999, 500, &place));
    EXPECT_TRUE(place.faded);
    EXPECT_NEAR(place.x, 640 - 90 - 46, 1e-3f);
    ASSERT_TRUE(game::PlaceMarker(box, 640, 500, 500, 0, 1, 1, 0, 510, 500, &place));
    EXPECT_FALSE(place.faded);
    const game::WorldBox flat = {0, 0, 0, 1000};  // no width: nothing to scale by
    EXPECT_FALSE(game::PlaceMarker(flat, 640, 0, 500, 0, 1, 1, 0, 0, 500, &place));
}

}  // namespace
