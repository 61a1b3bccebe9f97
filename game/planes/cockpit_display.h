#pragma once
// The player's cockpit display: the HUD images and the drawing of one
// view's display from what the plane reports. See cockpit_display.cpp.

#include <vector>

#include "game/planes/cockpit_layout.h"

namespace gfx {
struct Texture;
}
struct ITwGame;

namespace game {

enum HudImage : int {
    kHudSpeedDial,
    kHudSpeedo,
    kHudSmallTarget,
    kHudGun,
    kHudSmallAlly,
    kHudSmallEnemy,
    kHudPlaneIcon,
    kHudCompass,
    kHudBulletHole,
    kHudBomb,
    kHudRocket,
    kHudSplat,
    kHudMap,
    kHudImageCount
};

// One reference to each image that could be read; null where not.
struct HudImages {
    gfx::Texture* images[kHudImageCount] = {};
    HudImages() = default;
    HudImages(const HudImages&) = delete;
    HudImages& operator=(const HudImages&) = delete;
    ~HudImages() { Release(); }
    // Reads each image with its "m" mask from .\Ui\.
    void Load();
    void Release();
};

struct CockpitMarker {
    HudImage image;
    float x, z;
};

// What one view's display shows.
struct CockpitView {
    float viewWidth = 640;
    float hudScale = 1;
    float throttle = 0;
    float damage = 0, endurance = 1;
    float hitFlash = 0;
    int ordnanceType = 0, ordnanceCount = 0;
    gfx::V3d position = {0, 0, 0};
    gfx::V3d at = {0, 0, 1};
    gfx::V3d right = {1, 0, 0};
    WorldBox box = {0, 0, 1, 1};
    std::vector<CockpitMarker> markers;  // in drawing order, the plane itself last
};

// Draws with depth test and depth writes off, restoring them afterwards;
// the ordnance count goes through the game's text.
void DrawCockpit(const CockpitView& view, const HudImages& images, ITwGame* game);

}  // namespace game
