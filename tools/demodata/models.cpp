/*
 * Makes the demo's models as clumps and writes them. Each model function builds one geometry per
 * moving part with MeshBuilder. ClumpOf pairs each geometry with a frame given by its index in the
 * frame list, and the frames' parent links form the hierarchy. DemoClumps names each clump by its
 * path in the demo folder, and WriteModels serialises each one with fixtures::WriteClump and
 * stores it with Put.
 */
#include "tools/demodata/models.h"

#include <cmath>

#include "tools/demodata/demo_folder.h"
#include "tools/demodata/mesh_builder.h"

namespace demodata {
namespace {

using fixtures::RwClump;
using fixtures::RwFrame;

// A clump of one frame per entry (parent indexes into the list) and one
// atomic per geometry, on the frame given with it.
RwClump ClumpOf(std::vector<RwFrame> frames, std::vector<std::pair<int, fixtures::RwGeometry>> parts) {
    RwClump clump;
    clump.frames = std::move(frames);
    for (auto& [frame, geometry] : parts) {
        // The atomic takes the index the geometry is about to get, so atomic k uses geometry k.
        clump.atomics.push_back({frame, int32_t(clump.geometries.size()), 5});
        clump.geometries.push_back(std::move(geometry));
    }
    return clump;
}

RwFrame FrameAt(gfx::V3d pos, int parent) {
    RwFrame frame;
    frame.pos = pos;
    // -1 marks the root; any other value is the parent's index in the frame list.
    frame.parent = parent;
    return frame;
}

// A biplane along +z (the nose): fuselage, two wings, tail; the propeller
// on a hub frame, the root's only child, which the game spins.
RwClump Plane(const std::string& skin, float span, float length, gfx::RGBA trim) {
    // Material 0 is the skin, 1 the trim, and 2 a dark brown for the struts, axle and wheels.
    MeshBuilder body({TexturedMaterial(skin), PlainMaterial(trim), PlainMaterial({60, 50, 40, 255})});
    // The fuselage is centred on the origin along z; the scout's length of 6.5 spans z from -3.25
    // to 3.25.
    body.Box({0, 0, 0}, {0.55f, 0.6f, length / 2}, 0);
    body.Box({0, 0.9f, 0.6f}, {span / 2, 0.06f, 0.8f}, 0, 4);     // upper wing
    body.Box({0, -0.55f, 0.5f}, {span / 2 - 0.4f, 0.06f, 0.75f}, 0, 4);  // lower wing
    // The struts stand at 0.3 of the span on each side: x = ±2.7 for the scout.
    for (float side : {-1.0f, 1.0f}) body.Box({side * span * 0.3f, 0.18f, 0.6f}, {0.04f, 0.7f, 0.04f}, 2);  // struts
    body.Box({0, 0.15f, -length / 2 + 0.3f}, {1.8f, 0.05f, 0.45f}, 1);  // tailplane
    body.Box({0, 0.7f, -length / 2 + 0.3f}, {0.05f, 0.6f, 0.4f}, 1);    // fin
    body.Box({0, -0.95f, 1.0f}, {0.8f, 0.04f, 0.04f}, 2);               // axle
    // The wheels are 8-sided prisms of radius 0.35, each 0.15 long along x, at the axle's ends.
    for (float side : {-1.0f, 1.0f}) body.Prism({side * 0.85f, -1.0f, 1.0f}, {side * 0.7f, -1.0f, 1.0f}, 0.35f, 8, 2);

    MeshBuilder propeller({PlainMaterial({90, 62, 35, 255})});
    propeller.Box({0, 0, 0}, {0.12f, 1.3f, 0.05f}, 0);
    propeller.Prism({0, 0, -0.1f}, {0, 0, 0.25f}, 0.15f, 6, 0);
    // The hub frame sits 0.1 ahead of the nose (z = 3.35 for the scout). It is frame 1, a child of
    // root frame 0, and carries only the propeller.
    return ClumpOf({FrameAt({0, 0, 0}, -1), FrameAt({0, 0, length / 2 + 0.1f}, 0)},
                   {{0, body.Take()}, {1, propeller.Take()}});
}

// The plane's outline flat on the ground, half-transparent black.
RwClump Shadow(float span, float length) {
    // Alpha 110 of 255.
    MeshBuilder shadow({PlainMaterial({0, 0, 0, 110})});
    auto flat = [&](float x0, float z0, float x1, float z1) {
        // Corners in this order give an upward normal whenever x0 < x1 and z0 < z1, which all
        // three calls keep.
        shadow.Quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, 0);
    };
    flat(-0.55f, -length / 2, 0.55f, length / 2);
    // Covers the upper wing's z range, 0.6 ± 0.8.
    flat(-span / 2, -0.2f, span / 2, 1.4f);
    // The tailplane's footprint, its full width of 3.6.
    flat(-1.8f, -length / 2, 1.8f, -length / 2 + 0.75f);
    return ClumpOf({FrameAt({0, 0, 0}, -1)}, {{0, shadow.Take()}});
}

// Hangar stages: whole, roof holed and scorched, burnt-out walls.
RwClump Hangar(int stage) {
    MeshBuilder hangar({TexturedMaterial("hangarwall"), TexturedMaterial("hangarroof"), TexturedMaterial("hangarburnt")});
    // Stages 0 and 1 keep the wall texture at 6 high; stage 2 has burnt walls cut down to 3.5.
    const uint16_t walls = stage < 2 ? 0 : 2;
    const float wallHeight = stage < 2 ? 6.0f : 3.5f;
    // Centred half its height up, so the walls stand on y = 0.
    hangar.Box({0, wallHeight / 2, 0}, {9, wallHeight / 2, 12}, walls, 3);
    // The roof's box is 0.5 larger each way than the walls', so the eaves overhang; the ridge is 4
    // above the wall tops.
    if (stage == 0) hangar.Gable({0, wallHeight / 2, 0}, {9.5f, wallHeight / 2, 12.5f}, 4, 1);
    if (stage == 1) {
        // Stage 1 keeps the roof only over z from -2.5 to 12.5; the rest lies as a slab on the
        // floor from z -11 to -1.
        hangar.Gable({0, wallHeight / 2, 5}, {9.5f, wallHeight / 2, 7.5f}, 4, 1);
        hangar.Box({0, 0.6f, -6}, {7, 0.6f, 5}, 2);  // fallen roof
    }
    return ClumpOf({FrameAt({0, 0, 0}, -1)}, {{0, hangar.Take()}});
}

RwClump Tent(bool dead) {
    MeshBuilder tent({TexturedMaterial("tentcanvas")});
    // A dead tent is a flat slab half a unit high.
    if (dead)
        tent.Box({0, 0.25f, 0}, {2.4f, 0.25f, 3.2f}, 0);
    else
        tent.Gable({0, 0.5f, 0}, {2.2f, 0.5f, 3}, 2.6f, 0);
    return ClumpOf({FrameAt({0, 0, 0}, -1)}, {{0, tent.Take()}});
}

RwClump Tree() {
    MeshBuilder tree({TexturedMaterial("treebark"), TexturedMaterial("treeleaves", "treeleavesm")});
    tree.Prism({0, 0, 0}, {0, 7, 0}, 0.5f, 6, 0);
    // Crossed cards of leaves around the crown.
    for (int k = 0; k < 3; ++k) {
        // The cosine and sine of 0, 120 and 240 degrees, which give three cards through the
        // trunk's axis, evenly spread.
        const float c = k == 0 ? 1.0f : k == 1 ? -0.5f : -0.5f, s = k == 0 ? 0.0f : k == 1 ? 0.866f : -0.866f;
        // Cards 10 wide, from height 4 to 13, drawn on both sides; the leaves material carries the
        // mask texture treeleavesm.
        tree.TwoSidedQuad({-5 * c, 4, -5 * s}, {5 * c, 4, 5 * s}, {5 * c, 13, 5 * s}, {-5 * c, 13, -5 * s}, 1);
    }
    return ClumpOf({FrameAt({0, 0, 0}, -1)}, {{0, tree.Take()}});
}

// Frames: the base, the turret (its first child) and the gun (the
// turret's first child), which the game turns towards its target.
RwClump AntiAircraftGun() {
    // All three builders share this list, so a material index means the same in each part.
    const std::vector<fixtures::RwMaterial> paint = {TexturedMaterial("aagunpaint"), PlainMaterial({40, 40, 38, 255})};
    MeshBuilder base(paint), turret(paint), gun(paint);
    base.Box({0, 0.4f, 0}, {2.2f, 0.4f, 2.2f}, 0);
    turret.Prism({0, 0, 0}, {0, 1.2f, 0}, 1.3f, 8, 0);
    turret.Box({0, 1.6f, -0.6f}, {1.1f, 0.5f, 0.15f}, 0);  // shield
    gun.Prism({0, 0, 0}, {0, 0, 4.5f}, 0.14f, 6, 1);
    gun.Box({0, 0, -0.4f}, {0.35f, 0.35f, 0.6f}, 1);
    // The parent chain runs root, turret, gun: frame 2's parent is 1 and frame 1's parent is 0.
    return ClumpOf({FrameAt({0, 0, 0}, -1), FrameAt({0, 0.8f, 0}, 0), FrameAt({0, 1.5f, 0.2f}, 1)},
                   {{0, base.Take()}, {1, turret.Take()}, {2, gun.Take()}});
}

RwClump Bomb() {
    MeshBuilder bomb({PlainMaterial({70, 80, 60, 255})});
    // The body lies along z; the two thin boxes cross at the tail as fins.
    bomb.Prism({0, 0, -0.9f}, {0, 0, 0.9f}, 0.25f, 8, 0);
    bomb.Box({0, 0, -1.0f}, {0.35f, 0.02f, 0.2f}, 0);
    bomb.Box({0, 0, -1.0f}, {0.02f, 0.35f, 0.2f}, 0);
    return ClumpOf({FrameAt({0, 0, 0}, -1)}, {{0, bomb.Take()}});
}

RwClump Rocket() {
    MeshBuilder rocket({PlainMaterial({150, 140, 120, 255}), PlainMaterial({160, 40, 30, 255})});
    rocket.Prism({0, 0, -0.8f}, {0, 0, 0.8f}, 0.1f, 6, 0);
    // A thinner prism ahead of the body, in the red material, makes the tip.
    rocket.Prism({0, 0, 0.8f}, {0, 0, 1.0f}, 0.06f, 6, 1);
    rocket.Box({0, 0, -0.75f}, {0.25f, 0.02f, 0.12f}, 0);
    return ClumpOf({FrameAt({0, 0, 0}, -1)}, {{0, rocket.Take()}});
}

// The studio's emblem for the title: a ring with a pair of swept wings,
// in brass and dark blue, facing -z (towards the menu camera).
RwClump StudioLogo() {
    MeshBuilder logo({PlainMaterial({200, 160, 70, 255}), PlainMaterial({30, 45, 90, 255})});
    constexpr int kSegments = 24;
    // 24 short prisms join neighbouring points on a circle of radius 3 in the z = 0 plane; each is
    // about 0.78 long.
    for (int k = 0; k < kSegments; ++k) {
        const float a0 = 6.2831853f * float(k) / kSegments, a1 = 6.2831853f * float(k + 1) / kSegments;
        logo.Prism({3 * std::cos(a0), 3 * std::sin(a0), 0}, {3 * std::cos(a1), 3 * std::sin(a1), 0}, 0.35f, 6, 0);
    }
    // A dark blue square plate in the ring's middle.
    logo.Box({0, 0, 0}, {2.2f, 2.2f, 0.2f}, 1);
    for (float side : {-1.0f, 1.0f}) {
        // Mirroring by `side` reverses the corner winding on the left wing; TwoSidedQuad draws
        // both faces, so both wings show either way.
        logo.TwoSidedQuad({side * 3.2f, 0.6f, 0}, {side * 9, 2.2f, 0}, {side * 8.4f, 1.2f, 0}, {side * 3.2f, -0.4f, 0}, 0);
        logo.TwoSidedQuad({side * 3.2f, -0.6f, 0}, {side * 7.6f, 0.4f, 0}, {side * 7, -0.4f, 0}, {side * 3.2f, -1.4f, 0}, 0);
    }
    return ClumpOf({FrameAt({0, 0, 0}, -1)}, {{0, logo.Take()}});
}

}  // namespace

// Each shadow takes its plane's span and length, so its outline fits that plane.
std::vector<NamedClump> DemoClumps() {
    return {
        {"objects/planes/scout/scout.dff", Plane("scoutskin", 9.0f, 6.5f, {180, 170, 120, 255})},
        {"objects/planes/scout/scoutshadow.dff", Shadow(9.0f, 6.5f)},
        {"objects/planes/raider/raider.dff", Plane("raiderskin", 11.0f, 7.5f, {120, 40, 35, 255})},
        {"objects/planes/raider/raidershadow.dff", Shadow(11.0f, 7.5f)},
        {"objects/ground/hangar/hangar.dff", Hangar(0)},
        {"objects/ground/hangar/hangar1.dff", Hangar(1)},
        {"objects/ground/hangar/hangar2.dff", Hangar(2)},
        {"objects/ground/tent/tent.dff", Tent(false)},
        {"objects/ground/tent/tentdead.dff", Tent(true)},
        {"objects/ground/tree/tree.dff", Tree()},
        {"objects/ground/aagun/aagun.dff", AntiAircraftGun()},
        {"objects/ordinance/bomb.dff", Bomb()},
        {"objects/ordinance/rocket.dff", Rocket()},
        {"language/english/Menus/studiologo.dff", StudioLogo()},
    };
}

void WriteModels(DemoFolder& folder) {
    // Put refuses a path given twice, so DemoClumps must keep its paths distinct.
    for (const NamedClump& named : DemoClumps()) folder.Put(named.path, fixtures::WriteClump(named.clump));
}

}  // namespace demodata
