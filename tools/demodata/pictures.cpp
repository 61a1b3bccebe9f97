/*
 * Paints every non-landscape picture of the demo procedurally: each small function maps a point
 * (u, v) in the unit square to a Colour, building shapes from distances to circles, boxes and
 * segments and layering them with Over or Mix. Recipes pairs each painter with a path, a file
 * format, a pixel size and a mask flag. WritePictures paints each recipe through Paint and writes
 * it with PutPicture; when the mask flag is set, it also writes MaskOf the same picture under the
 * path plus "m". Because painters work in unit coordinates, one painter serves several sizes. The
 * pointer strip is painted and written last, outside the recipe list.
 */
#include "tools/demodata/pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/demodata/canvas.h"
#include "tools/demodata/demo_folder.h"
#include "tools/demodata/picture_files.h"

namespace demodata {
namespace {

constexpr float kPi = 3.14159265f;
// A fully transparent base for Over, so a sprite's alpha comes only from the coverage layered onto
// it.
const Colour kClear = {0, 0, 0, 0};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // t projects the point onto the segment as a fraction of its length, clamped so that points
    // past either end measure to that end; the endpoints must differ, since dx*dx + dy*dy is the
    // divisor. For (0.5, 0.5) and the segment (0, 0)-(1, 0), t is 0.5 and the distance is 0.5.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Length(x - ax - t * dx, y - ay - t * dy);
}

// Colour channels come from Mix by coverage, while alpha is the larger of the lower alpha and the
// covered upper alpha, so layering never makes a pixel more transparent. On kClear with an opaque
// colour and coverage 0.3, alpha is 0.3.
Colour Over(const Colour& below, const Colour& above, float coverage) {
    Colour c = Mix(below, above, coverage);
    c.a = std::max(below.a, coverage * above.a);
    return c;
}

// --- cockpit display (white where opaque; masks from coverage) ---

Colour SpeedDial(float u, float v) {
    // Each r minus a radius below is negative inside that circle and goes to Inside as the shape's
    // distance; the dial is a dark disc of radius 0.47 with a pale rim band 0.03 wide around
    // radius 0.44.
    const float x = u - 0.5f, y = v - 0.5f, r = Length(x, y);
    Colour c = Over(kClear, {0.12f, 0.11f, 0.1f, 1}, Inside(r - 0.47f));
    c = Over(c, {0.85f, 0.8f, 0.65f, 1}, Inside(std::fabs(r - 0.44f) - 0.015f));
    // atan2(x, -y) is zero on the vertical through the centre toward smaller v, and runs to plus
    // or minus pi going either way round.
    const float angle = std::atan2(x, -y);
    // The angular distance to the nearest multiple of pi/8, times r, is the arc distance to the
    // nearest tick line.
    const float tick = std::fabs(std::remainder(angle, kPi / 8)) * r;
    // Ticks appear only in the ring from 0.36 to 0.43 and within 0.7 pi of the zero direction,
    // which leaves a gap opposite it: the multiples of pi/8 from -5pi/8 to 5pi/8, eleven ticks.
    if (r > 0.36f && r < 0.43f && std::fabs(angle) < 0.7f * kPi) c = Over(c, {0.95f, 0.9f, 0.75f, 1}, Inside(tick - 0.008f, 0.01f));
    return c;
}

Colour Needle(float u, float v) {
    // A capsule on the vertical centre line from v 0.08 to v 0.95, radius 0.06.
    return Over(kClear, {1, 0.35f, 0.15f, 1}, Inside(SegmentDistance(u, v, 0.5f, 0.95f, 0.5f, 0.08f) - 0.06f, 0.05f));
}

Colour Ring(float u, float v, Colour colour, bool cross) {
    const float x = u - 0.5f, y = v - 0.5f;
    // A band between radii 0.26 and 0.40.
    float coverage = Inside(std::fabs(Length(x, y) - 0.33f) - 0.07f, 0.08f);
    // The cross is two bars 0.08 wide, multiplied by a disc of radius 0.48 that cuts them off
    // there; max then joins the cross to the ring.
    if (cross) coverage = std::max(coverage, Inside(std::min(std::fabs(x), std::fabs(y)) - 0.04f, 0.08f) * Inside(Length(x, y) - 0.48f, 0.08f));
    return Over(kClear, colour, coverage);
}

Colour Disc(float u, float v, Colour colour, float radius) {
    return Over(kClear, colour, Inside(Length(u - 0.5f, v - 0.5f) - radius, 0.08f));
}

Colour GunMarker(float u, float v) {
    // The Chebyshev distance gives a square of half-side 0.22 centred at (0.5, 0.6); min with the
    // barrel capsule unites the two shapes.
    const float box = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.6f)) - 0.22f;
    const float barrel = SegmentDistance(u, v, 0.5f, 0.55f, 0.85f, 0.12f) - 0.07f;
    return Over(kClear, {1, 0.85f, 0.2f, 1}, Inside(std::min(box, barrel), 0.08f));
}

Colour PlaneIcon(float u, float v) {
    // Fuselage, wings and tailplane are capsules, and min over their distances unites them into
    // one silhouette.
    const float body = SegmentDistance(u, v, 0.5f, 0.1f, 0.5f, 0.9f) - 0.07f;
    const float wings = SegmentDistance(u, v, 0.1f, 0.38f, 0.9f, 0.38f) - 0.08f;
    const float tail = SegmentDistance(u, v, 0.32f, 0.82f, 0.68f, 0.82f) - 0.06f;
    return Over(kClear, {1, 1, 1, 1}, Inside(std::min({body, wings, tail}), 0.08f));
}

Colour Compass(float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f, r = Length(x, y);
    Colour c = Over(kClear, {0.9f, 0.88f, 0.8f, 1}, Inside(std::fabs(r - 0.46f) - 0.012f));
    const float angle = std::atan2(x, -y);
    // Four points, the north one red.
    const float point = std::fabs(std::remainder(angle, kPi / 2));
    // The star's radius is 0.42 along each multiple of pi/2 and shrinks by 0.5 per radian away
    // from it, down to about 0.03 at 45 degrees.
    const float star = r - (0.42f - point * 0.5f);
    // The point within pi/4 of the zero direction is red and the rest are grey; the bool r > 0.04
    // becomes 0 or 1 and blanks a tiny centre.
    c = Over(c, std::fabs(angle) < kPi / 4 ? Colour{0.85f, 0.15f, 0.1f, 1} : Colour{0.8f, 0.78f, 0.7f, 1}, Inside(star, 0.02f) * (r > 0.04f));
    return c;
}

Colour BulletHole(float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f, r = Length(x, y);
    // sin(5 theta) nears zero along ten directions pi/5 apart; there the cracks reach radius 0.42,
    // and elsewhere the pale edge stops at 0.25.
    const float crack = std::fabs(std::sin(std::atan2(y, x) * 5)) < 0.25f ? 0.42f : 0.25f;
    Colour c = Over(kClear, {0.75f, 0.75f, 0.72f, 1}, Inside(r - crack, 0.06f));
    // The black hole of radius 0.18 is laid over the pale edge last.
    return Over(c, {0.05f, 0.05f, 0.05f, 1}, Inside(r - 0.18f, 0.06f));
}

Colour BombIcon(float u, float v) {
    // Scaling x by 1.6 squeezes the circle into an ellipse that is narrower across u.
    const float body = Length((u - 0.5f) * 1.6f, v - 0.55f) - 0.3f;
    // The fins are a box of half-size 0.18 by 0.08 centred at v 0.15.
    const float fins = std::max(std::fabs(u - 0.5f) - 0.18f, std::fabs(v - 0.15f) - 0.08f);
    return Over(kClear, {0.55f, 0.6f, 0.5f, 1}, Inside(std::min(body, fins), 0.05f));
}

Colour RocketIcon(float u, float v) {
    const float body = SegmentDistance(u, v, 0.5f, 0.1f, 0.5f, 0.8f) - 0.08f;
    const float fins = SegmentDistance(u, v, 0.3f, 0.88f, 0.7f, 0.88f) - 0.05f;
    return Over(kClear, {0.8f, 0.75f, 0.65f, 1}, Inside(std::min(body, fins), 0.05f));
}

Colour Splat(float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f;
    // TileNoise varies the rim's radius with the angle around a base of 0.3, giving a ragged edge.
    const float edge = 0.3f + 0.15f * TileNoise(std::atan2(y, x) * 2 + 10, 0.5f, 16, 41);
    return Over(kClear, {0.6f, 0.08f, 0.05f, 1}, Inside(Length(x, y) - edge, 0.05f));
}

// --- menu pictures (JPEG, opaque) ---

Colour Backdrop(float u, float v) {
    // The factor v * 1.4 reaches 1 at v of about 0.71, just above where the hills start.
    Colour sky = Mix({0.16f, 0.22f, 0.34f, 1}, {0.62f, 0.58f, 0.5f, 1}, v * 1.4f);
    const float cloud = TileFractal(u * 8, v * 5, 8, 7);
    // Only cloud values above 0.55 show, ramped by 2.5, and the (1 - v) factor thins them toward
    // larger v.
    sky = Mix(sky, {0.85f, 0.82f, 0.76f, 1}, std::max(0.0f, cloud - 0.55f) * 2.5f * (1 - v));
    // The hill line sits near v 0.78, rolled by a sine and by noise; below it the ground darkens
    // over 0.2 of height, because its factor is (v - hills) * 5.
    const float hills = 0.78f + 0.06f * std::sin(u * 9) + 0.04f * TileNoise(u * 20, 0.3f, 20, 9);
    return v > hills ? Mix({0.17f, 0.2f, 0.12f, 1}, {0.08f, 0.09f, 0.06f, 1}, (v - hills) * 5) : sky;
}

Colour TitlePicture(float u, float v) {
    Colour c = Backdrop(u, v);
    // A band for the title text, and a bird's silhouette above it.
    if (v > 0.36f && v < 0.52f) c = Mix(c, {0.05f, 0.05f, 0.07f, 1}, 0.6f);
    // Bird coordinates are 4 times the offset from (0.5, 0.24), so |x| < 0.6 spans u from 0.35 to
    // 0.65.
    const float x = (u - 0.5f) * 4, y = (v - 0.24f) * 4;
    // This is the distance from the curve y = 0.12 x^2 - 0.25|x|, so the wing tips sit at smaller
    // v than the body.
    const float wing = std::fabs(y + 0.25f * std::fabs(x) - 0.12f * x * x);
    // The stroke half-width is 0.042 at the body and thins to 0.03 at the tips.
    if (std::fabs(x) < 0.6f && wing < 0.03f + 0.02f * (0.6f - std::fabs(x))) c = {0.05f, 0.05f, 0.06f, 1};
    return c;
}

// Ignores u, giving a vertical gradient.
Colour LoadBar(float, float v) { return Mix({0.95f, 0.7f, 0.2f, 1}, {0.6f, 0.35f, 0.05f, 1}, v); }

Colour SliderBar(float, float v, Colour line) {
    // A horizontal line band about 0.16 wide runs across the middle of a dark ground.
    return Mix({0.1f, 0.1f, 0.12f, 1}, line, Inside(std::fabs(v - 0.5f) - 0.08f, 0.1f));
}

Colour SliderArrow(float u, float v) {
    const Colour bar = SliderBar(u, v, {0.6f, 0.6f, 0.55f, 1});
    // The triangle's apex is at v 0.1, and it widens by 0.5 per unit of v up to a half-width of
    // 0.375, where it is cut off at v 0.85.
    const float triangle = std::max(v - 0.85f, std::fabs(u - 0.5f) - (v - 0.1f) * 0.5f);
    return Mix(bar, {1, 0.8f, 0.25f, 1}, Inside(triangle, 0.1f));
}

Colour SliderDefault(float u, float v) {
    // The default marker is a vertical post 0.12 wide and 0.6 tall, made by multiplying two band
    // coverages.
    return Mix(SliderBar(u, v, {0.6f, 0.6f, 0.55f, 1}), {0.85f, 0.85f, 0.8f, 1}, Inside(std::fabs(u - 0.5f) - 0.06f, 0.1f) * Inside(std::fabs(v - 0.5f) - 0.3f, 0.1f));
}

// The Mods menu's pages: the options frame's backdrop with a dark panel
// behind the white text, and the Mods page's backdrop with a pale one
// behind the black entries.
Colour OptionsBackdrop(float u, float v) {
    // The panel is a box of half-size 0.31 by 0.27 centred at (0.5, 0.6); the backdrop is darkened
    // by 35 percent first, then the panel is laid on at strength 0.85.
    const float panel = std::max(std::fabs(u - 0.5f) - 0.31f, std::fabs(v - 0.6f) - 0.27f);
    return Mix(Mix(Backdrop(u, v), {0, 0, 0, 1}, 0.35f), {0.06f, 0.06f, 0.08f, 1}, Inside(panel, 0.02f) * 0.85f);
}

Colour MainMenuBackdrop(float u, float v) {
    // A box of half-size 0.2 by 0.3 at the centre, laid at strength 0.8 over the plain backdrop.
    const float panel = std::max(std::fabs(u - 0.5f) - 0.2f, std::fabs(v - 0.5f) - 0.3f);
    return Mix(Backdrop(u, v), {0.8f, 0.77f, 0.68f, 1}, Inside(panel, 0.02f) * 0.8f);
}

// A slider's end: the bar's line ending in a post on the outer side.
Colour SliderEnd(float u, float v, bool left) {
    // Measuring from the outer side lets one formula draw both ends mirrored; the post covers
    // outer below about 0.3 and |v - 0.5| below 0.35.
    const float outer = left ? u : 1 - u;
    return Mix(SliderBar(u, v, {0.6f, 0.6f, 0.55f, 1}), {0.85f, 0.85f, 0.8f, 1},
               Inside(outer - 0.3f, 0.1f) * Inside(std::fabs(v - 0.5f) - 0.35f, 0.1f));
}

Colour CheckBox(float u, float v, bool on, bool rollover) {
    // rollover changes only the face colour; on only adds the tick.
    const Colour face = rollover ? Colour{0.35f, 0.32f, 0.22f, 1} : Colour{0.12f, 0.12f, 0.14f, 1};
    const float box = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f));
    // The border is a square band at Chebyshev distance 0.35 to 0.45.
    Colour c = Mix(face, {0.8f, 0.78f, 0.7f, 1}, Inside(std::fabs(box - 0.4f) - 0.05f, 0.08f));
    if (on) {
        // The tick is two segments that share the corner (0.45, 0.72).
        const float tick = std::min(SegmentDistance(u, v, 0.25f, 0.5f, 0.45f, 0.72f), SegmentDistance(u, v, 0.45f, 0.72f, 0.78f, 0.25f));
        c = Mix(c, {1, 0.85f, 0.3f, 1}, Inside(tick - 0.06f, 0.08f));
    }
    return c;
}

// --- particle sprites (PNG with masks) ---

Colour Puff(float u, float v, Colour colour, std::uint32_t seed) {
    const float x = u - 0.5f, y = v - 0.5f;
    // 1 - 2r falls from 1 at the centre to 0 at radius 0.5, and the fractal factor breaks the fade
    // into lumps.
    const float density = (1 - Length(x, y) * 2) * (0.6f + 0.4f * TileFractal(u * 4, v * 4, 4, seed, 3));
    Colour c = colour;
    // Alpha is the density times 1.5, clamped to [0, 1], which widens the opaque core.
    c.a = std::clamp(density * 1.5f, 0.0f, 1.0f);
    return c;
}

Colour Spark(float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f, r = Length(x, y);
    // |cos 3 theta| peaks in six directions pi/3 apart, and the eighth power narrows them to thin
    // rays.
    const float rays = std::pow(std::fabs(std::cos(std::atan2(y, x) * 3)), 8.0f);
    Colour c = Mix({1, 0.6f, 0.1f, 1}, {1, 1, 0.8f, 1}, 1 - r * 3);
    // The ray term fades to zero at radius 0.5, and the core term adds only within 0.15; at the
    // centre alpha is at least 1.2 before the clamp.
    c.a = std::clamp((0.5f - r) * 2 * (0.3f + rays) + (0.15f - r) * 6, 0.0f, 1.0f);
    return c;
}

Colour Clod(float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f;
    // A ragged edge as in Splat around radius 0.3, while the fractal picks between two earth
    // browns.
    const float edge = 0.3f + 0.12f * TileNoise(std::atan2(y, x) * 1.5f + 5, 0.5f, 10, 23);
    Colour c = Mix({0.32f, 0.22f, 0.12f, 1}, {0.2f, 0.14f, 0.08f, 1}, TileFractal(u * 4, v * 4, 4, 29, 3));
    c.a = Inside(Length(x, y) - edge, 0.05f);
    return c;
}

Colour Cloth(float u, float v) {
    // The product of two sines gives a checker weave, mixed between two canvas tones.
    const float weave = 0.5f + 0.5f * std::sin(u * 60) * std::sin(v * 60);
    Colour c = Mix({0.78f, 0.74f, 0.62f, 1}, {0.62f, 0.58f, 0.48f, 1}, weave);
    // Alpha covers a square of half-side 0.4, whose edge TileNoise moves by 0.05 times its value.
    c.a = Inside(std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) - 0.4f + 0.05f * TileNoise(u * 8, v * 8, 8, 31), 0.04f);
    return c;
}

// --- textures of the models (tiling) ---

Colour Linen(float u, float v, Colour base, std::uint32_t seed) {
    // Eight whole cosine periods across u, so the ribs meet seamlessly where the texture repeats;
    // the factor stays between 0.8 and 1.
    const float ribs = 0.9f + 0.1f * std::cos(u * 2 * kPi * 8);
    const float grain = 0.85f + 0.15f * TileFractal(u * 8, v * 8, 8, seed, 3);
    Colour c = base;
    // Only the colour channels are scaled, so base alpha carries through.
    c.r *= ribs * grain;
    c.g *= ribs * grain;
    c.b *= ribs * grain;
    return c;
}

Colour Roundel(float u, float v, Colour base, std::uint32_t seed) {
    Colour c = Linen(u, v, base, seed);
    const float r = Length(u - 0.75f, v - 0.25f);
    // A roundel centred at (0.75, 0.25), laid hard over the linen: red inside radius 0.07, white
    // out to 0.14 and blue out to 0.2.
    if (r < 0.2f) c = r < 0.07f ? Colour{0.7f, 0.1f, 0.1f, 1} : r < 0.14f ? Colour{0.9f, 0.9f, 0.88f, 1} : Colour{0.15f, 0.2f, 0.5f, 1};
    return c;
}

Colour Planks(float u, float v, Colour base, std::uint32_t seed) {
    // remainder(u * 8, 1) is the offset from the nearest whole number, so seams fall at eight
    // plank boundaries, each 0.12/8 of the width (about 2 of 128 pixels), darkened to 0.6.
    const float seam = std::fabs(std::remainder(u * 8, 1.0f)) < 0.06f ? 0.6f : 1.0f;
    const float grain = 0.75f + 0.25f * TileFractal(u * 8, v * 2, 8, seed, 3);
    // Alpha is forced to 1 whatever base holds.
    return {base.r * seam * grain, base.g * seam * grain, base.b * seam * grain, 1};
}

Colour Corrugated(float u, float v, Colour base, std::uint32_t seed) {
    // Sixteen whole ridge periods across u.
    const float ridge = 0.8f + 0.2f * std::sin(u * 2 * kPi * 16);
    const float rust = TileFractal(u * 4, v * 4, 4, seed, 4);
    // Rust shows only where the fractal exceeds 0.6, ramped by 2.
    return Mix({base.r * ridge, base.g * ridge, base.b * ridge, 1}, {0.45f, 0.25f, 0.12f, 1}, std::max(0.0f, rust - 0.6f) * 2);
}

Colour Burnt(float u, float v) {
    const float soot = TileFractal(u * 4, v * 4, 4, 61, 4);
    // Scaling soot by 1.3 pushes more of the picture toward near black.
    return Mix({0.25f, 0.2f, 0.16f, 1}, {0.04f, 0.04f, 0.04f, 1}, soot * 1.3f);
}

Colour Bark(float u, float v) {
    // Scaling u by 16 and v by 2 stretches the noise along v into furrows.
    const float furrow = 0.6f + 0.4f * TileFractal(u * 16, v * 2, 16, 71, 3);
    return {0.3f * furrow, 0.22f * furrow, 0.14f * furrow, 1};
}

Colour Leaves(float u, float v) {
    const float clump = TileFractal(u * 4, v * 4, 4, 83, 4);
    Colour c = Mix({0.1f, 0.25f, 0.08f, 1}, {0.3f, 0.45f, 0.15f, 1}, TileFractal(u * 16, v * 16, 16, 89, 2));
    // 0.45 - clump is negative where clump exceeds 0.45, with the same sign sense as r minus a
    // radius above, so leaves stand where the fractal is high and the rest is cut out.
    c.a = Inside(0.45f - clump, 0.05f);
    return c;
}

Colour Paintwork(float u, float v) {
    const float wear = TileFractal(u * 8, v * 8, 8, 97, 4);
    // Worn grey patches appear where wear exceeds 0.65, ramped by 3.
    return Mix({0.3f, 0.33f, 0.25f, 1}, {0.45f, 0.45f, 0.42f, 1}, std::max(0.0f, wear - 0.65f) * 3);
}

Colour TracerGlow(float u, float v) {
    // r is twice the horizontal distance from the centre line: 0 in the middle and 1 at the left
    // and right edges.
    const float r = std::fabs(u - 0.5f) * 2;
    Colour c = Mix({1, 1, 0.85f, 1}, {1, 0.6f, 0.1f, 1}, r);
    // Alpha is 1 on the centre at v 0.5, falls to 0 at the sides and to 0.5 at the top and bottom
    // edges.
    c.a = std::clamp(1 - r, 0.0f, 1.0f) * std::clamp(1 - std::fabs(v - 0.5f), 0.0f, 1.0f);
    return c;
}

// --- mouse pointer: frames side by side on magenta, hard edges (the top
// left pixel is the colour key, so no pixel may blend into it) ---

constexpr int kPointerFrame = 32;
constexpr int kPointerFrames = 5;  // four of the arrow's shine, one waiting

fixtures::RgbaPicture PointerFrames() {
    return Paint(kPointerFrame * kPointerFrames, kPointerFrame, [](float u, float v) -> Colour {
        // u spans the whole 160 by 32 strip, so frame is the frame index from 0 to 4 and x the
        // position within that frame, from 0 to 1.
        const int frame = int(u * kPointerFrames);
        const float x = u * kPointerFrames - float(frame), y = v;
        const Colour key = {1, 0, 1, 1};
        if (frame == kPointerFrames - 1) {
            // An hourglass while a control is captured.
            const float width = std::fabs(y - 0.5f) * 0.7f + 0.04f;
            const bool glass = std::fabs(x - 0.5f) < width && y > 0.12f && y < 0.88f;
            // Sand fills the glass beyond y 0.7 and a band from y 0.2 to 0.35.
            const bool sand = glass && (y > 0.7f || (y < 0.35f && y > 0.2f));
            return sand ? Colour{0.95f, 0.8f, 0.3f, 1} : glass ? Colour{0.9f, 0.9f, 0.95f, 1} : key;
        }
        // An arrow with its tip at (1, 1) pixels; a band of light runs down it.
        // The first row and column stay the key, whose colour the pointer
        // takes from the picture's top left pixel.
        if (x * kPointerFrame < 1 || y * kPointerFrame < 1) return key;
        // Four box and half-plane tests bound the arrow, all meeting near the frame's (0, 0)
        // corner.
        const bool inside = x < 0.7f && y < 0.75f && x < y * 0.9f + 0.03f && x + y * 0.35f < 0.62f + y * 0.3f;
        // The outline is the strip along small x, the strip just inside the diagonal side, and the
        // bottom beyond y 0.7.
        const bool edge = inside && (x < 0.06f || x > y * 0.9f - 0.03f || y > 0.7f);
        if (!inside) return key;
        if (edge) return {0.1f, 0.08f, 0.05f, 1};
        // The shine band is centred at y 0.1, 0.3, 0.5 and 0.7 in frames 0 to 3, 0.08 either side;
        // shine is only 0 or 1, so Mix picks one of two colours and no pixel blends toward the
        // key.
        const float shine = std::fabs(y - 0.2f * float(frame) - 0.1f) < 0.08f ? 1.0f : 0.0f;
        return Mix({0.85f, 0.68f, 0.3f, 1}, {1, 0.97f, 0.85f, 1}, shine);
    });
}

struct PictureRecipe {
    const char* path;  // without extension
    PictureFormat format;
    bool mask;  // also "<path>m" with the coverage as a mask
    int width, height;
    // Called with (u, v) in the unit square whatever the width and height are.
    std::function<Colour(float, float)> paint;
};

std::vector<PictureRecipe> Recipes() {
    // The two plane skin tones, captured by value into the skin lambdas below.
    const Colour scout = {0.52f, 0.5f, 0.32f, 1}, raider = {0.45f, 0.5f, 0.56f, 1};
    // Ui pictures are BMP with masks, menu pictures are opaque JPEG, and particles are PNG with
    // masks; model textures are JPEG apart from the masked PNG leaves and the masked BMP tracer,
    // and the 12-pixel sm entries reuse the 16-pixel painters.
    return {
        {"Ui/speeddial", PictureFormat::kBmp, true, 128, 128, SpeedDial},
        {"Ui/speedo", PictureFormat::kBmp, true, 32, 32, Needle},
        {"Ui/smalltarget", PictureFormat::kBmp, true, 16, 16, [](float u, float v) { return Ring(u, v, {1, 0.3f, 0.2f, 1}, true); }},
        {"Ui/gun", PictureFormat::kBmp, true, 16, 16, GunMarker},
        {"Ui/smallally", PictureFormat::kBmp, true, 16, 16, [](float u, float v) { return Disc(u, v, {0.3f, 0.55f, 1, 1}, 0.3f); }},
        {"Ui/smallenemy", PictureFormat::kBmp, true, 16, 16, [](float u, float v) { return Ring(u, v, {1, 0.15f, 0.1f, 1}, false); }},
        {"Ui/planeicon", PictureFormat::kBmp, true, 16, 16, PlaneIcon},
        {"Ui/compass", PictureFormat::kBmp, true, 128, 128, Compass},
        {"Ui/bullethole", PictureFormat::kBmp, true, 16, 16, BulletHole},
        {"Ui/bomb", PictureFormat::kBmp, true, 32, 32, BombIcon},
        {"Ui/rocket", PictureFormat::kBmp, true, 32, 32, RocketIcon},
        {"Ui/splat", PictureFormat::kBmp, true, 64, 64, Splat},

        {"language/english/Menus/backdrop", PictureFormat::kJpeg, false, 640, 480, Backdrop},
        {"language/english/Menus/title", PictureFormat::kJpeg, false, 640, 480, TitlePicture},
        {"language/english/Menus/loadbar", PictureFormat::kJpeg, false, 16, 16, LoadBar},
        {"language/english/Menus/slidebar", PictureFormat::kJpeg, false, 16, 16, [](float u, float v) { return SliderBar(u, v, {0.6f, 0.6f, 0.55f, 1}); }},
        {"language/english/Menus/slidearrow", PictureFormat::kJpeg, false, 16, 16, SliderArrow},
        {"language/english/Menus/options", PictureFormat::kJpeg, false, 640, 480, OptionsBackdrop},
        {"language/english/Menus/mainmenu", PictureFormat::kJpeg, false, 640, 480, MainMenuBackdrop},
        {"language/english/Menus/barleft", PictureFormat::kJpeg, false, 8, 16, [](float u, float v) { return SliderEnd(u, v, true); }},
        {"language/english/Menus/barright", PictureFormat::kJpeg, false, 8, 16, [](float u, float v) { return SliderEnd(u, v, false); }},
        {"language/english/Menus/slidedefault", PictureFormat::kJpeg, false, 16, 16, SliderDefault},
        {"language/english/Menus/smslidebar", PictureFormat::kJpeg, false, 12, 12, [](float u, float v) { return SliderBar(u, v, {0.6f, 0.6f, 0.55f, 1}); }},
        {"language/english/Menus/smslidearrow", PictureFormat::kJpeg, false, 12, 12, SliderArrow},
        {"language/english/Menus/smslidedefault", PictureFormat::kJpeg, false, 12, 12, SliderDefault},
        {"language/english/Menus/checkon", PictureFormat::kJpeg, false, 16, 16, [](float u, float v) { return CheckBox(u, v, true, false); }},
        {"language/english/Menus/checkonroll", PictureFormat::kJpeg, false, 16, 16, [](float u, float v) { return CheckBox(u, v, true, true); }},
        {"language/english/Menus/checkoff", PictureFormat::kJpeg, false, 16, 16, [](float u, float v) { return CheckBox(u, v, false, false); }},
        {"language/english/Menus/checkoffroll", PictureFormat::kJpeg, false, 16, 16, [](float u, float v) { return CheckBox(u, v, false, true); }},
        {"language/english/Menus/smcheckon", PictureFormat::kJpeg, false, 12, 12, [](float u, float v) { return CheckBox(u, v, true, false); }},
        {"language/english/Menus/smcheckonroll", PictureFormat::kJpeg, false, 12, 12, [](float u, float v) { return CheckBox(u, v, true, true); }},
        {"language/english/Menus/smcheckoff", PictureFormat::kJpeg, false, 12, 12, [](float u, float v) { return CheckBox(u, v, false, false); }},
        {"language/english/Menus/smcheckoffroll", PictureFormat::kJpeg, false, 12, 12, [](float u, float v) { return CheckBox(u, v, false, true); }},

        {"objects/particles/maroon", PictureFormat::kPng, true, 32, 32, [](float u, float v) { return Puff(u, v, {0.4f, 0.28f, 0.16f, 1}, 101); }},
        {"objects/particles/hit", PictureFormat::kPng, true, 32, 32, Spark},
        {"objects/particles/smoke", PictureFormat::kPng, true, 32, 32, [](float u, float v) { return Puff(u, v, {0.8f, 0.8f, 0.8f, 1}, 103); }},
        {"objects/particles/clod", PictureFormat::kPng, true, 32, 32, Clod},
        {"objects/particles/cloth", PictureFormat::kPng, true, 32, 32, Cloth},

        {"objects/planes/textures/scoutskin", PictureFormat::kJpeg, false, 128, 128, [=](float u, float v) { return Roundel(u, v, scout, 111); }},
        {"objects/planes/textures/raiderskin", PictureFormat::kJpeg, false, 128, 128, [=](float u, float v) { return Linen(u, v, raider, 113); }},
        {"objects/ground/textures/hangarwall", PictureFormat::kJpeg, false, 128, 128, [](float u, float v) { return Planks(u, v, {0.5f, 0.42f, 0.3f, 1}, 121); }},
        {"objects/ground/textures/hangarroof", PictureFormat::kJpeg, false, 128, 128, [](float u, float v) { return Corrugated(u, v, {0.5f, 0.5f, 0.48f, 1}, 123); }},
        {"objects/ground/textures/hangarburnt", PictureFormat::kJpeg, false, 64, 64, Burnt},
        {"objects/ground/textures/tentcanvas", PictureFormat::kJpeg, false, 64, 64, [](float u, float v) { return Linen(u, v, {0.6f, 0.56f, 0.42f, 1}, 127); }},
        {"objects/ground/textures/treebark", PictureFormat::kJpeg, false, 64, 64, Bark},
        {"objects/ground/textures/treeleaves", PictureFormat::kPng, true, 64, 64, Leaves},
        {"objects/ground/textures/aagunpaint", PictureFormat::kJpeg, false, 64, 64, Paintwork},
        {"objects/ordinance/tracer", PictureFormat::kBmp, true, 16, 16, TracerGlow},
    };
}

}  // namespace

void WritePictures(DemoFolder& folder) {
    // Each recipe is painted once, and that one picture feeds both the file and its mask, so the
    // two match pixel for pixel.
    for (const PictureRecipe& recipe : Recipes()) {
        const fixtures::RgbaPicture picture = Paint(recipe.width, recipe.height, recipe.paint);
        PutPicture(folder, recipe.path, recipe.format, picture);
        // The m goes onto the path before the extension, so Ui/speeddial gets Ui/speeddialm.bmp,
        // written in the recipe's own format.
        if (recipe.mask) PutPicture(folder, std::string(recipe.path) + "m", recipe.format, MaskOf(picture));
    }
    // No mask file is written for the pointer strip.
    PutPicture(folder, "Ui/pointer", PictureFormat::kBmp, PointerFrames());
}

}  // namespace demodata
