/*
 * Builds the "vale" map from one height function, ValeHeight. MakeSector samples it on a grid to
 * give each world sector its positions, its normals (by central differences), its prelight and its
 * materials. The picture painters sample the same height and material rules, so the map pictures
 * and the sky silhouettes show the land the world has. WriteLandscape puts the world, the ground
 * textures and the pictures into the demo folder.
 */
#include "tools/demodata/landscape.h"

#include <algorithm>
#include <cmath>

#include "tools/demodata/canvas.h"
#include "tools/demodata/demo_folder.h"
#include "tools/demodata/picture_files.h"

namespace demodata {
namespace {

// kValeSize is 32 * 15 * 8 = 3840, so the centre is at 1920 on both axes.
constexpr float kCentre = kValeSize / 2;
// These are compared with fromAirfield in ValeHeight, which scales x by 0.8 and z by 0.6. The flat
// ground therefore reaches 525 units from the centre in x and 700 in z, and blending ends at 875
// and about 1167.
constexpr float kAirfieldRadius = 420.0f;  // flat inside
constexpr float kAirfieldBlend = 700.0f;   // back to open land by here

// The values are material indexes into the world, which ValeWorld fills in kMaterialNames order.
// The two lists must stay aligned and start at zero.
enum ValeMaterial : uint16_t { kGrass, kField, kRunway, kRock };
const char* const kMaterialNames[] = {"valegrass", "valefield", "valerunway", "valerock"};

// A cubic ease from 0 at `from` to 1 at `to`, clamped outside that range; halfway gives 0.5.
float SmoothStep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Takes the slope over 8 units each way. The surface y = h(x, z) has normal (-dx, 1, -dz) before
// scaling, so flat land gives (0, 1, 0).
gfx::V3d Normal(float x, float z) {
    const float dx = (ValeHeight(x + 4, z) - ValeHeight(x - 4, z)) / 8;
    const float dz = (ValeHeight(x, z + 4) - ValeHeight(x, z - 4)) / 8;
    const float length = std::sqrt(dx * dx + 1 + dz * dz);
    return {-dx / length, 1 / length, -dz / length};
}

// Sunlight from the south-west, a little warm, with sky light from above.
gfx::RGBA Prelight(const gfx::V3d& normal, float height) {
    // A Lambert term against a fixed light direction. Flat land gets 0.75, so at kValeLowest the
    // light is 0.8625, which gives red 219, green 213 and blue 193 after truncation.
    const float sun = std::max(0.0f, normal.x * -0.45f + normal.y * 0.75f + normal.z * -0.48f);
    // Higher ground is a little brighter: 300 units of height add 0.12.
    const float light = 0.45f + 0.55f * sun + (height - kValeLowest) * 0.0004f;
    auto channel = [&](float tint) { return uint8_t(std::clamp(light * tint * 255.0f, 0.0f, 255.0f)); };
    return {channel(1.0f), channel(0.97f), channel(0.88f), 255};
}

// A strip 80 wide in x and 720 long in z through the centre, which lies inside the flat airfield.
bool OnRunway(float x, float z) { return std::fabs(x - kCentre) < 40 && std::fabs(z - kCentre) < 360; }

uint16_t MaterialAt(float x, float z, const gfx::V3d& normal) {
    // The checks run in this order: the runway wins over slope and height, and rock wins over
    // crops.
    if (OnRunway(x, z)) return kRunway;
    // A normal.y below 0.8 means a slope steeper than about 37 degrees.
    if (normal.y < 0.8f || ValeHeight(x, z) > 360) return kRock;
    // Patches of crops on the lower land.
    return TileNoise(x / 300, z / 300, 64, 17) > 0.62f && ValeHeight(x, z) < 260 ? kField : kGrass;
}

fixtures::RwSector MakeSector(int sx, int sz) {
    fixtures::RwSector sector;
    // Each sector side is 480 units, so sector (sx, sz) starts at (480 sx, 480 sz). Its last row
    // and column sit on the next sector's first, so neighbours share their edge heights.
    const float size = kValeCell * kValeQuads;
    for (int j = 0; j <= kValeQuads; ++j)
        for (int i = 0; i <= kValeQuads; ++i) {
            const float x = float(sx) * size + float(i) * kValeCell, z = float(sz) * size + float(j) * kValeCell;
            const float y = ValeHeight(x, z);
            const gfx::V3d normal = Normal(x, z);
            sector.positions.push_back({x, y, z});
            sector.normals.push_back(normal);
            sector.prelight.push_back(Prelight(normal, y));
            // The texture repeats once every 128 units, that is every four cells.
            sector.texCoords[0].push_back({x / 128, z / 128});
        }
    for (int j = 0; j < kValeQuads; ++j)
        for (int i = 0; i < kValeQuads; ++i) {
            // Vertex indexes are row-major: a is at (i, j), b one row on in z, c one step on in x,
            // and d diagonal. The largest index is 255, so uint16_t holds them.
            const uint16_t a = uint16_t(j * (kValeQuads + 1) + i), b = uint16_t(a + kValeQuads + 1);
            const uint16_t c = uint16_t(a + 1), d = uint16_t(b + 1);
            const float x = float(sx) * size + (float(i) + 0.5f) * kValeCell;
            const float z = float(sz) * size + (float(j) + 0.5f) * kValeCell;
            // Sampled at the quad's centre, so both triangles of a quad share one material.
            const uint16_t material = MaterialAt(x, z, Normal(x, z));
            // Wound so that each triangle's face normal points up.
            sector.polygons.push_back({material, {a, b, c}});
            sector.polygons.push_back({material, {c, b, d}});
        }
    fixtures::FitSectorBox(sector);
    return sector;
}

// --- pictures from the same field ---

Colour LandColour(float x, float z) {
    const float h = ValeHeight(x, z);
    const gfx::V3d normal = Normal(x, z);
    // Uses the same light direction as Prelight, with a higher floor of 0.55 for the flat picture.
    const float shade = 0.55f + 0.45f * std::max(0.0f, normal.x * -0.45f + normal.y * 0.75f + normal.z * -0.48f);
    Colour c;
    switch (MaterialAt(x, z, normal)) {
    case kRunway: c = {0.55f, 0.6f, 0.4f, 1}; break;
    case kRock: c = {0.5f, 0.47f, 0.42f, 1}; break;
    case kField: c = {0.62f, 0.55f, 0.3f, 1}; break;
    // Grass shades with height. (h - 120) / 300 runs from 0 to 1 over the clamped height range, so
    // h = 270 mixes halfway.
    default: c = Mix({0.28f, 0.42f, 0.18f, 1}, {0.38f, 0.4f, 0.25f, 1}, (h - kValeLowest) / 300); break;
    }
    return {c.r * shade, c.g * shade, c.b * shade, 1};
}

// The top view: north (towards +z) up.
Colour MapView(float u, float v) { return LandColour(u * kValeSize, (1 - v) * kValeSize); }

Colour Sky(float height) {
    // A height of 0 gives the pale horizon colour, and 1 gives the blue that SkyTop uses for clear
    // sky.
    return Mix({0.62f, 0.68f, 0.74f, 1}, {0.25f, 0.4f, 0.65f, 1}, height);
}

// A side face of the sky box: the far hills of that edge of the map as a
// hazy silhouette in the lower half. `edge` walks the map's border.
Colour SkySide(float u, float v, int face) {
    // Front, right, back and left, in that order, form one loop around the border, each starting
    // where the previous one ends, so the hills do not jump at the box's corners.
    float x = 0, z = 0;
    switch (face) {
    case 0: x = u * kValeSize; z = kValeSize; break;            // front: north
    case 1: x = 0; z = u * kValeSize; break;                    // left: west
    case 2: x = (1 - u) * kValeSize; z = 0; break;              // back: south
    default: x = kValeSize; z = (1 - u) * kValeSize; break;     // right: east
    }
    // The hills fill the face from the bottom up to between 0.5 and 0.62 of its height, by the
    // land height at that border point, plus a little noise.
    const float ridge = 0.5f + 0.12f * (ValeHeight(x, z) - kValeLowest) / (kValeHighest - kValeLowest) +
                        0.03f * TileNoise(u * 12, float(face), 12, 51);
    // v runs down the face, so `up` is 1 at the top edge.
    const float up = 1 - v;
    // The lower half is ground below the horizon, darkening towards the bottom edge. The band
    // above it, up to the ridge, is hazy hills.
    if (up < ridge && v > 0.5f - 0.001f) return Mix({0.3f, 0.36f, 0.3f, 1}, {0.55f, 0.6f, 0.65f, 1}, (up - 0.3f) * 4);
    if (up < ridge) return Mix({0.45f, 0.5f, 0.5f, 1}, {0.6f, 0.65f, 0.7f, 1}, up);
    // Only cloud values above 0.55 whiten the sky, reaching full white at 0.95.
    const float cloud = TileFractal(u * 6 + float(face) * 6, v * 3, 24, 53);
    // At the top edge Sky gets 1, so clear sky has the same colour where the side faces meet
    // SkyTop.
    return Mix(Sky((up - 0.5f) * 2), {0.92f, 0.92f, 0.9f, 1}, std::max(0.0f, cloud - 0.55f) * 2.5f);
}

Colour SkyTop(float u, float v) {
    // Cloud cover starts above 0.5 and reaches full white at 1.
    const float cloud = TileFractal(u * 4, v * 4, 4, 57);
    return Mix({0.25f, 0.4f, 0.65f, 1}, {0.92f, 0.92f, 0.9f, 1}, std::max(0.0f, cloud - 0.5f) * 2);
}

Colour GroundTexture(float u, float v, ValeMaterial material) {
    // Each material gets a different noise seed, so the textures do not share one pattern.
    const float fine = TileFractal(u * 8, v * 8, 8, 60 + material, 4);
    switch (material) {
    // |sin(16 pi u)| gives 16 furrows across the tile and is 0 at both u = 0 and u = 1, so the
    // stripes meet across repeats.
    case kField: return Mix({0.6f, 0.52f, 0.28f, 1}, {0.5f, 0.42f, 0.22f, 1}, std::fabs(std::sin(u * 3.14159265f * 16)) * 0.6f + fine * 0.4f);
    case kRunway: return Mix({0.48f, 0.56f, 0.34f, 1}, {0.56f, 0.62f, 0.4f, 1}, fine);
    case kRock: return Mix({0.42f, 0.4f, 0.36f, 1}, {0.62f, 0.6f, 0.55f, 1}, fine);
    default: return Mix({0.22f, 0.38f, 0.14f, 1}, {0.36f, 0.48f, 0.2f, 1}, fine);
    }
}

}  // namespace

float ValeHeight(float x, float z) {
    // Rolling land from noise, higher towards the map's edges.
    const float land = TileFractal(x / 640, z / 640, 64, 5, 4);
    // This is 0 at the centre and 1 on the square edge of the map, taken from the larger of the
    // two axis distances.
    const float rim = std::max(std::fabs(x - kCentre), std::fabs(z - kCentre)) / kCentre;
    // Base height 150, plus up to 200 from the squared noise, plus up to 90 towards the map's edge
    // once rim passes 0.5.
    float height = 150 + 200 * land * land + 90 * SmoothStep(0.5f, 1.0f, rim);
    const float fromAirfield = std::max(std::fabs(x - kCentre) * 0.8f, std::fabs(z - kCentre) * 0.6f);
    // Pulls the land towards kAirfieldHeight near the centre. At the centre the factor is 0, so
    // the height is exactly 130.
    height = kAirfieldHeight + (height - kAirfieldHeight) * SmoothStep(kAirfieldRadius, kAirfieldBlend, fromAirfield);
    return std::clamp(height, kValeLowest, kValeHighest);
}

fixtures::RwWorld ValeWorld() {
    fixtures::RwWorld world;
    world.format = 0x02 | 0x04 | 0x08 | 0x10;  // positions, texture coordinates, prelight, normals
    // Created in kMaterialNames order, so a sector's ValeMaterial value is its index here. The
    // texture names are the same names WriteLandscape gives the ground pictures.
    for (const char* name : kMaterialNames) {
        fixtures::RwMaterial material;
        material.textured = true;
        material.texture.name = name;
        world.materials.push_back(material);
    }
    // Row-major: the writer's tree splits along z first, then along x.
    for (int sz = 0; sz < kValeSectors; ++sz)
        for (int sx = 0; sx < kValeSectors; ++sx) world.sectors.push_back(MakeSector(sx, sz));
    return world;
}

// The map's pictures are PNG: the rendering layer's texture reader finds
// .tga, .bmp and .png only.
void WriteLandscape(DemoFolder& folder) {
    folder.Put("maps/vale/vale.bsp", fixtures::WriteWorld(ValeWorld()));
    // Loops over the enum as integers, which relies on kGrass..kRock being contiguous.
    for (uint16_t material = kGrass; material <= kRock; ++material)
        PutPicture(folder, std::string("maps/vale/") + kMaterialNames[material], PictureFormat::kPng,
                   Paint(128, 128, [&](float u, float v) { return GroundTexture(u, v, ValeMaterial(material)); }));
    const char* const faces[] = {"front", "left", "back", "right"};
    // The face number picks SkySide's case, so this name order must match the switch there.
    for (int face = 0; face < 4; ++face)
        PutPicture(folder, std::string("maps/vale/valesky") + faces[face], PictureFormat::kPng,
                   Paint(256, 256, [&](float u, float v) { return SkySide(u, v, face); }));
    PutPicture(folder, "maps/vale/valeskyup", PictureFormat::kPng, Paint(256, 256, SkyTop));
    // The same MapView painting is written twice: as a 128-pixel BMP here and as a 256-pixel JPEG
    // below.
    PutPicture(folder, "Ui/map", PictureFormat::kBmp, Paint(128, 128, MapView));
    PutPicture(folder, "language/english/Menus/valebrief", PictureFormat::kJpeg, Paint(256, 256, MapView));
}

}  // namespace demodata
