#pragma once
// Where the cockpit display puts each of its pieces, as 2D fans in HUD
// coordinates (640 x 480 space scaled by the HUD scale): the speed dial,
// the throttle needle, the bullet holes, the ordnance picture, the map
// disc, the compass and the group markers. Pure geometry, so the drawing
// (cockpit_display.cpp) and the tests share it.

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/core/immediate.h"

namespace game {

using CockpitQuad = std::array<gfx::Im2DVertex, 4>;

// The needle of the throttle (0 .. 1) on the speed dial.
CockpitQuad ThrottleNeedle(float throttle);
// The dial image square.
CockpitQuad SpeedDial();
// Bullet hole i (0 .. 8) and where its base sits (the splat's centre).
CockpitQuad BulletHole(int index, float* baseX, float* baseY);
// How many holes show for the damage taken.
int BulletHoleCount(float damage, float endurance);
// The splat over the newest hole while the hit flash f (0 .. 1) runs.
CockpitQuad Splat(float centreX, float centreY, float flash);
CockpitQuad OrdnancePicture();

// The heading angle t of the map and compass from the plane's at-vector.
float CockpitHeading(float atX, float atZ);
// The map disc: centre and 11 rim vertices about (W - 92, 92).
std::array<gfx::Im2DVertex, 12> MapDisc(float viewWidth, float heading, float mapU, float mapV);
CockpitQuad Compass(float viewWidth, float heading);

// A group member's marker relative to the plane; `faded` when it was
// pulled in to the map's rim.
struct MarkerPlace {
    float x, y;
    bool faded;
};
struct WorldBox {
    float minX, minZ, maxX, maxZ;
};
// Null when the member lies outside the world box.
bool PlaceMarker(const WorldBox& box, float viewWidth, float ownX, float ownZ, float atX, float atZ, float rightX,
                 float rightZ, float memberX, float memberZ, MarkerPlace* out);
CockpitQuad Marker(const MarkerPlace& place);

}  // namespace game
