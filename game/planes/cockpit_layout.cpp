/*
 * Builds the cockpit display's vertex fans as pure functions of their arguments. Pieces come from
 * Square for upright images or StandingQuad for images turned about a base point; the dial pieces
 * sit around (64, 85) on the 128-pixel dial, the map disc and compass 92 pixels in from the right
 * edge.
 */
#include "game/planes/cockpit_layout.h"

#include <cmath>

namespace game {
namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr float kDialDepth = 0.9f, kMapDepth = 0.8f, kCompassDepth = 0.6f, kMarkerDepth = 0.75f;
constexpr float kRimStep = 0.628318f;
constexpr float kCornerAngles[4] = {0.785f, 2.355f, 3.925f, 5.495f};
constexpr float kMarkerRange = 46.0f, kMarkerRadius = 5.6f;

gfx::Im2DVertex Vertex(float x, float y, float depth, std::uint32_t colour, float u, float v) {
    return {x, y, depth, 1.0f / depth, colour, 0, u, v};
}

// A w-wide quad standing on a base centre and reaching `length` along the
// unit direction (dx, dy); the image's top edge at the far end.
CockpitQuad StandingQuad(float baseX, float baseY, float dx, float dy, float width, float length, float depth,
                         std::uint32_t colour = kOpaqueWhite) {
    // For base (0, 0), direction (0, -1), width 8 and length 8: (px, py) is (4, 0) and the tip (0,
    // -8), giving corners (-4, -8), (4, -8), (4, 0), (-4, 0).
    const float px = -dy * width / 2, py = dx * width / 2;
    const float tx = baseX + dx * length, ty = baseY + dy * length;
    return {Vertex(tx - px, ty - py, depth, colour, 0, 0), Vertex(tx + px, ty + py, depth, colour, 1, 0),
            Vertex(baseX + px, baseY + py, depth, colour, 1, 1), Vertex(baseX - px, baseY - py, depth, colour, 0, 1)};
}

CockpitQuad Square(float left, float top, float right, float bottom, float depth, std::uint32_t colour = kOpaqueWhite) {
    return {Vertex(left, top, depth, colour, 0, 0), Vertex(right, top, depth, colour, 1, 0),
            Vertex(right, bottom, depth, colour, 1, 1), Vertex(left, bottom, depth, colour, 0, 1)};
}

}  // namespace

CockpitQuad SpeedDial() { return Square(0, 0, 128, 128, kDialDepth); }

CockpitQuad ThrottleNeedle(float throttle) {
    // At throttle 0.5 theta is 0, so the base is (64, 58.75) and the needle points toward smaller
    // y.
    const float theta = 0.628f - 1.256f * throttle;
    const float s = std::sin(theta), c = std::cos(theta);
    return StandingQuad(64 - 35 * s, 85 - 26.25f * c, -s, -c, 32, 32, kDialDepth);
}

CockpitQuad BulletHole(int index, float* baseX, float* baseY) {
    // Index 5 brings the angle to 0, base (64, 124.9); the written base gives the splat its
    // centre.
    const float t = 0.9106f - 0.18212f * float(index);
    const float s = std::sin(t), c = std::cos(t);
    *baseX = 64 - 42 * s;
    *baseY = 85 + 39.9f * c;
    return StandingQuad(*baseX, *baseY, -s, -c, 8, 8, kDialDepth);
}

// At most 9: endurance 90 and damage 25 pass sums 0, 10 and 20 below 25, so 3 holes; no damage
// gives 0.
int BulletHoleCount(float damage, float endurance) {
    int count = 0;
    for (float sum = 0; count < 9 && sum < damage; sum += endurance / 9) {
        ++count;
        if (!(endurance > 0)) break;  // a zero endurance never grows the sum
    }
    return count;
}

CockpitQuad Splat(float centreX, float centreY, float flash) {
    // Flash 1 gives size 0 and alpha 255; as the flash falls toward 0 the splat grows to 60 pixels
    // across while its alpha drops toward 63.
    const float half = 30 * (1 - flash);
    const std::uint32_t alpha = std::uint32_t(63 + int(192 * flash)) << 24;
    return Square(centreX - half, centreY - half, centreX + half, centreY + half, kDialDepth, alpha | 0x00FFFFFFu);
}

CockpitQuad OrdnancePicture() { return Square(36, 70, 68, 102, kDialDepth); }

float CockpitHeading(float atX, float atZ) {
    float heading = atX != 0 ? std::atan(atZ / atX) : (atZ >= 0 ? 1.5707963f : -1.5707963f);
    if (atX >= 0) heading += 3.14159f;
    return heading - 1.57f;
}

// The 58-pixel rim stays still while its texture coordinates turn by heading on a 0.2 circle about
// the map point, so the map rotates under the disc.
std::array<gfx::Im2DVertex, 12> MapDisc(float viewWidth, float heading, float mapU, float mapV) {
    constexpr std::uint32_t kHalfWhite = 0x80FFFFFFu;
    const float cx = viewWidth - 92, cy = 92;
    std::array<gfx::Im2DVertex, 12> fan;
    fan[0] = Vertex(cx, cy, kMapDepth, kHalfWhite, mapU, mapV);
    for (int k = 0; k < 11; ++k) {
        const float angle = kRimStep * float(k), u = heading + kRimStep * float(k);
        fan[k + 1] = Vertex(cx + 58 * std::cos(angle), cy + 58 * std::sin(angle), kMapDepth, kHalfWhite,
                            mapU + 0.2f * std::cos(u), mapV + 0.2f * std::sin(u));
    }
    return fan;
}

CockpitQuad Compass(float viewWidth, float heading) {
    const float cx = viewWidth - 92, cy = 92;
    CockpitQuad quad;
    for (int k = 0; k < 4; ++k) {
        // Texture coordinates turn with heading about 0.5 and leave 0 .. 1, where DrawCockpit's
        // clamp addressing applies.
        const float a = kCornerAngles[k], u = heading + 1.57f * float(k);
        quad[k] = Vertex(cx + 128 * std::cos(a), cy + 128 * std::sin(a), kCompassDepth, kOpaqueWhite,
                         std::cos(u) + 0.5f, std::sin(u) + 0.5f);
    }
    return quad;
}

bool PlaceMarker(const WorldBox& box, float viewWidth, float ownX, float ownZ, float atX, float atZ, float rightX,
                 float rightZ, float memberX, float memberZ, MarkerPlace* out) {
    if (memberX < box.minX || memberX > box.maxX || memberZ < box.minZ || memberZ > box.maxZ) return false;
    const float spanX = box.maxX - box.minX, spanZ = box.maxZ - box.minZ;
    if (!(spanX > 0) || !(spanZ > 0)) return false;
    // Offsets run 256 units across the box, so a 1000-wide box puts a member 100 away in x at
    // 25.6; past 46 the offset is pulled to the rim and the marker fades.
    float ox = (memberX - ownX) * 256 / spanX, oz = (memberZ - ownZ) * 256 / spanZ;
    const float length = std::sqrt(ox * ox + oz * oz);
    out->faded = length > kMarkerRange;
    if (out->faded) ox *= kMarkerRange / length, oz *= kMarkerRange / length;
    const float atLength = std::sqrt(atX * atX + atZ * atZ);
    if (atLength > 0) atX /= atLength, atZ /= atLength;
    out->x = viewWidth - 90 - (ox * rightX + oz * rightZ);
    out->y = 90 - (ox * atX + oz * atZ);
    return true;
}

CockpitQuad Marker(const MarkerPlace& place) {
    const std::uint32_t colour = place.faded ? 0x80FFFFFFu : kOpaqueWhite;
    CockpitQuad quad;
    for (int k = 0; k < 4; ++k) {
        const float a = kCornerAngles[k];
        // 0.7 times cos 45 degrees is about 0.495, so the corners sample 0.005 .. 0.995, almost
        // the whole image.
        quad[k] = Vertex(place.x + kMarkerRadius * std::cos(a), place.y + kMarkerRadius * std::sin(a), kMarkerDepth,
                         colour, 0.5f + 0.7f * std::cos(a), 0.5f + 0.7f * std::sin(a));
    }
    return quad;
}

}  // namespace game
