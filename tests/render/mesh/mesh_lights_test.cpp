/*
 * Checks GatherLights, which turns a world's lights into a LightSet for one object described by a
 * LightQuery. Ambient lights are summed into one colour. Other lights fill up to kMaxLights slots,
 * directionals ahead of point lights. LitWorld places each light with its own frame and destroys
 * the world, the lights and the frames on exit.
 */
#include <gtest/gtest.h>

#include "gfx/core/frame.h"
#include "gfx/core/light.h"
#include "gfx/core/world.h"
#include "render/mesh/lights.h"

namespace {

using render::GatherLights;
using render::LightQuery;
using render::LightSet;

// A world with lights placed by frames; destroys them all.
struct LitWorld {
    gfx::World* world = gfx::CreateWorld(nullptr);
    std::vector<gfx::Light*> lights;
    std::vector<gfx::Frame*> frames;

    gfx::Light* Add(int type, gfx::V3d position, float radius = 1, float r = 1, float g = 1, float b = 1) {
        gfx::Light* light = gfx::CreateLight(type);
        gfx::Frame* frame = gfx::CreateFrame();
        gfx::GetFrameMatrix(frame)->pos = position;
        gfx::UpdateFrame(frame);
        gfx::SetFrame(&light->object, frame);
        gfx::SetLightColor(light, r, g, b);
        gfx::SetLightRadius(light, radius);
        gfx::AddLight(world, light);
        lights.push_back(light);
        frames.push_back(frame);
        return light;
    }
    // The world is destroyed first, then the lights, then their frames.
    ~LitWorld() {
        gfx::DestroyWorld(world);
        for (gfx::Light* light : lights) gfx::DestroyLight(light);
        for (gfx::Frame* frame : frames) gfx::DestroyFrame(frame);
    }
    // A query for a sphere at the origin, with both flags set to true.
    LightQuery Query(float radius = 1) const { return {world, true, true, {{0, 0, 0}, radius}}; }
};

// Ambient red is 0.25 + 0.25 = 0.5 and green is 0.5 + 0 = 0.5. For the directional light, only its
// frame's at vector matters, not its position.
TEST(MeshLights, AmbientsAddUpAndDirectionalsShineAlongTheirAtVector) {
    LitWorld w;
    w.Add(gfx::kLightAmbient, {0, 0, 0}, 1, 0.25f, 0.5f, 0);
    w.Add(gfx::kLightAmbient, {0, 0, 0}, 1, 0.25f, 0, 0);
    w.Add(gfx::kLightDirectional, {5, 5, 5}, 1, 1, 0.5f, 0.25f);
    const LightSet set = GatherLights(w.Query());
    EXPECT_FLOAT_EQ(set.ambient[0], 0.5f);
    EXPECT_FLOAT_EQ(set.ambient[1], 0.5f);
    ASSERT_EQ(set.count, 1);
    EXPECT_EQ(set.lights[0].type, render::kMeshLightDirectional);
    EXPECT_EQ(set.lights[0].direction[2], 1) << "a new frame's at vector is +z";
    EXPECT_EQ(set.lights[0].colour[2], 0.25f);

    LightQuery noNormals = w.Query();
    noNormals.hasNormals = false;
    EXPECT_EQ(GatherLights(noNormals).count, 0) << "without normals only the ambient light counts";
    EXPECT_FLOAT_EQ(GatherLights(noNormals).ambient[0], 0.5f);
}

// A light exactly at the reach of 3 is left out, so only a sphere strictly inside the reach
// counts.
TEST(MeshLights, APointLightCountsWhileItsReachTouchesTheSphere) {
    struct Case {
        float distance;
        int count;
    } cases[] = {{2.99f, 1}, {3.01f, 0}, {3.0f, 0}};
    for (const Case& c : cases) {
        LitWorld w;
        // Radius 2 plus the sphere's radius 1: the reach ends at 3.
        w.Add(gfx::kLightPoint, {c.distance, 0, 0}, 2);
        EXPECT_EQ(GatherLights(w.Query()).count, c.count) << "light at " << c.distance;
    }
}

// Thirteen lights are offered, one of them only for the world. The six directionals fill the first
// slots and point lights fill the rest, so slot 7 holds a point light.
TEST(MeshLights, EightAtMostDirectionalsFirstOnlyLightsForAtomicsInThisWorld) {
    LitWorld w;
    for (int i = 0; i < 6; ++i) w.Add(gfx::kLightPoint, {0, 0, 0}, 5);
    for (int i = 0; i < 6; ++i) w.Add(gfx::kLightDirectional, {0, 0, 0});
    gfx::Light* dark = w.Add(gfx::kLightDirectional, {0, 0, 0});
    dark->object.flags = gfx::kLightLightsWorld;  // lights the world, not atomics
    LightSet set = GatherLights(w.Query());
    ASSERT_EQ(set.count, render::kMaxLights);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(set.lights[i].type, render::kMeshLightDirectional);
    EXPECT_EQ(set.lights[7].type, render::kMeshLightPoint);

    LightQuery elsewhere = w.Query();
    elsewhere.atomicInWorld = false;
    EXPECT_EQ(GatherLights(elsewhere).count, 6) << "point lights only reach atomics of their world";
    // A default query has a null world and gathers nothing.
    EXPECT_EQ(GatherLights(LightQuery{}).count, 0);
}

}  // namespace
