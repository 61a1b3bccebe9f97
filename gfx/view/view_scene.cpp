/*
 * Builds and draws corvus_view's scene for a single .dff clump (optionally cloned in a row) or a
 * .bsp world. Load chooses by extension, reads the file, fits a bounding sphere and from it
 * derives the camera distance, clip planes and fog. It then makes the rasters and camera and adds
 * the lights. Draw calls PlaceCamera to orbit the sphere, steering the lights with it, then
 * renders into the raster. Draw needs a successful Load. The destructor frees whatever was made,
 * even after a partial Load.
 */
#include "gfx/view/view_scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "gfx/core/camera.h"
#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/light.h"
#include "gfx/core/matrix.h"
#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "gfx/core/stream.h"
#include "gfx/core/world.h"
#include "render/mesh/renderer.h"
#include "render/modern/modern_look.h"
#include "render/modern/sky_tables.h"
#include "startup/log.h"

namespace view {

namespace {

// A vertical half-view of about 20.6 degrees (the view window is the
// tangent); a wider screen widens it sideways.
constexpr float kViewWindowX = 0.5f;
// Used with kFitMargin to set the camera distance in Load.
constexpr float kViewWindowY = 0.375f;
// The model fills most of the screen's height.
constexpr float kFitMargin = 1.2f;
// At 3 degrees a frame, one orbit takes 120 frames.
constexpr float kDegreesPerFrame = 3.0f;
constexpr float kFirstAngle = 30.0f;  // not face on: slanted edges from the first frame
constexpr float kModelElevation = 20.0f;
// Load chooses between these two pitches, in degrees, by file type.
constexpr float kWorldElevation = 35.0f;  // a landscape is seen from above
constexpr float kPi = 3.14159265358979f;
// Also used as the fog colour in Draw.
constexpr gfx::RGBA kClearColour = {64, 96, 140, 255};

// Only the text is lowercased, so the suffix must be given in lower case. "A.BSP" then matches
// ".bsp". Text shorter than the suffix never matches.
bool EndsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    if (text.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), text.end() - long(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The sphere around the clumps' atomic spheres, about their boxes' centre.
bool BoundingSphere(const std::vector<gfx::Clump*>& clumps, gfx::V3d* centre, float* radius) {
    // The first pass takes the union of the clumps' boxes, skipping clumps without one, and uses
    // its midpoint as the centre. The second pass sets the radius to the farthest reach of any
    // atomic's world sphere from that centre. For example, a sphere of radius 2 centred 3 away
    // gives a radius of 5. It returns false only when no clump had a box; the radius can stay 0.
    bool any = false;
    gfx::V3d lo{}, hi{};
    for (gfx::Clump* clump : clumps) {
        gfx::V3d c, half;
        if (!gfx::ClumpBoundingBox(clump, &c, &half)) continue;
        const gfx::V3d a = gfx::Sub(c, half), b = gfx::Add(c, half);
        lo = any ? gfx::V3d{std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)} : a;
        hi = any ? gfx::V3d{std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)} : b;
        any = true;
    }
    if (!any) return false;
    *centre = gfx::Scale(gfx::Add(lo, hi), 0.5f);
    *radius = 0;
    for (gfx::Clump* clump : clumps)
        for (gfx::Atomic* atomic : clump->atomics) {
            if (!atomic->geometry) continue;
            const gfx::Sphere s = gfx::AtomicWorldBoundingSphere(atomic);
            const gfx::V3d d = gfx::Sub(s.center, *centre);
            *radius = std::max(*radius, std::sqrt(gfx::Dot(d, d)) + s.radius);
        }
    return true;
}

}  // namespace

// The lights and camera are removed from the world before they are destroyed. The frames go last
// because the lights and camera were attached to them.
ViewScene::~ViewScene() {
    for (gfx::Clump* clump : clumps_) gfx::DestroyClump(clump);
    for (gfx::Light* light : lights_) {
        if (world_) gfx::RemoveLight(world_, light);
        gfx::DestroyLight(light);
    }
    if (camera_) {
        if (world_) gfx::RemoveCamera(world_, camera_);
        gfx::DestroyCamera(camera_);
    }
    if (raster_) gfx::DestroyRaster(raster_);
    if (depth_) gfx::DestroyRaster(depth_);
    if (world_) gfx::DestroyWorld(world_);
    for (gfx::Frame* frame : frames_) gfx::DestroyFrame(frame);
}

// The clump is pushed before the checks below, so the destructor frees it even when loading fails.
bool ViewScene::LoadClump(const std::string& path, int copies) {
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
    if (!stream) {
        PortLog("view: cannot open %s", path.c_str());
        return false;
    }
    gfx::Clump* clump = nullptr;
    if (gfx::FindChunk(stream, gfx::kChunkClump, nullptr, nullptr)) clump = gfx::ReadClump(stream);
    gfx::CloseStream(stream);
    if (!clump) {
        PortLog("view: %s holds no clump that can be read", path.c_str());
        return false;
    }
    clumps_.push_back(clump);
    gfx::V3d centre;
    float radius = 0;
    // Written as !(radius > 0) so that a NaN radius is rejected as well.
    if (!BoundingSphere(clumps_, &centre, &radius) || !(radius > 0)) {
        PortLog("view: %s has no geometry to show", path.c_str());
        return false;
    }
    // Copies in a row along x, each a little more than a model apart.
    const float spacing = radius * 2.2f;
    // The original counts as copy 0. Copy i moves i × 2.2 radii along x; with radius 5, the copies
    // land at x + 11, x + 22 and so on.
    for (int i = 1; i < copies; ++i) {
        gfx::Clump* copy = gfx::CloneClump(clump);
        // A clone without a frame cannot be moved, so it is destroyed, and loading fails.
        if (!copy || !copy->object.frame) {
            if (copy) gfx::DestroyClump(copy);
            PortLog("view: copy %d of %s could not be made", i + 1, path.c_str());
            return false;
        }
        clumps_.push_back(copy);
        const gfx::V3d offset = {spacing * float(i), 0, 0};
        gfx::TranslateMatrix(gfx::GetFrameMatrix(copy->object.frame), &offset, gfx::kCombinePostConcat);
        gfx::UpdateFrame(copy->object.frame);
    }
    // The sphere is recomputed over all copies, so the camera frames the whole row.
    BoundingSphere(clumps_, &centre_, &radius_);

    // The made world reaches four radii from the centre in each direction.
    const gfx::V3d reach = {radius_ * 4, radius_ * 4, radius_ * 4};
    const gfx::BBox box = {gfx::Add(centre_, reach), gfx::Sub(centre_, reach)};
    world_ = gfx::CreateWorld(&box);
    if (!world_) return false;
    for (gfx::Clump* each : clumps_) gfx::AddClump(world_, each);
    return true;
}

bool ViewScene::LoadWorld(const std::string& path) {
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
    if (!stream) {
        PortLog("view: cannot open %s", path.c_str());
        return false;
    }
    // world_ stays null when no world chunk is found.
    if (gfx::FindChunk(stream, gfx::kChunkWorld, nullptr, nullptr)) world_ = gfx::ReadWorld(stream);
    gfx::CloseStream(stream);
    if (!world_) {
        PortLog("view: %s holds no world that can be read", path.c_str());
        return false;
    }
    // The vertices' own box: the sectors' boxes may be drawn generously.
    bool any = false;
    gfx::V3d lo{}, hi{};
    for (const gfx::Sector& sector : world_->sectors)
        for (const gfx::V3d& p : sector.positions) {
            lo = any ? gfx::V3d{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
            hi = any ? gfx::V3d{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
            any = true;
        }
    centre_ = gfx::Scale(gfx::Add(lo, hi), 0.5f);
    const gfx::V3d half = gfx::Scale(gfx::Sub(hi, lo), 0.5f);
    radius_ = std::sqrt(gfx::Dot(half, half));
    // With no vertices, lo and hi stay at zero and the radius is 0, so both checks fail together.
    if (!any || !(radius_ > 0)) {
        PortLog("view: %s has no geometry to show", path.c_str());
        return false;
    }
    return true;
}

// Ambient light at 0.25 comes with either directional (0.9) or point (1.0). Each light gets its
// own frame in frames_ for the destructor. The point radius uses distance_, so this must run after
// Load sets it.
void ViewScene::AddLights(LightMode mode) {
    if (mode == LightMode::None) return;
    auto add = [&](int type, float level) {
        gfx::Light* light = gfx::CreateLight(type);
        // A light that cannot be made is returned as null, with no frame attached.
        if (!light) return light;
        gfx::SetLightColor(light, level, level, level);
        gfx::Frame* frame = gfx::CreateFrame();
        frames_.push_back(frame);
        gfx::SetFrame(&light->object, frame);
        gfx::AddLight(world_, light);
        lights_.push_back(light);
        return light;
    };
    add(gfx::kLightAmbient, 0.25f);
    if (mode == LightMode::Directional) directional_ = add(gfx::kLightDirectional, 0.9f);
    if (mode == LightMode::Point) {
        point_ = add(gfx::kLightPoint, 1.0f);
        if (point_) gfx::SetLightRadius(point_, distance_ * 3);
    }
}

bool ViewScene::Load(const ViewOptions& options, int width, int height) {
    // Any file not ending in .bsp, in any case, is read as a clump.
    const bool isWorld = EndsWith(options.file, ".bsp");
    elevation_ = isWorld ? kWorldElevation : kModelElevation;
    if (isWorld && options.copies > 1) PortLog("view: --copies applies to clumps; the world is shown once");
    if (!(isWorld ? LoadWorld(options.file) : LoadClump(options.file, options.copies))) return false;

    // For radius 10: sin(atan 0.375) ≈ 0.351, so the distance is 12 / 0.351 ≈ 34.2.
    distance_ = radius_ * kFitMargin / std::sin(std::atan(kViewWindowY));
    fog_ = options.fog;

    raster_ = gfx::CreateRaster(width, height, 0, gfx::kRasterCamera);
    depth_ = gfx::CreateRaster(width, height, 0, gfx::kRasterZBuffer);
    camera_ = gfx::CreateCamera();
    cameraFrame_ = gfx::CreateFrame();
    if (!raster_ || !depth_ || !camera_ || !cameraFrame_) {
        PortLog("view: cannot make a %dx%d camera", width, height);
        // Handing the frame to frames_ lets the destructor free it. The camera and rasters are
        // freed through their own members.
        if (cameraFrame_) frames_.push_back(cameraFrame_);
        return false;
    }
    frames_.push_back(cameraFrame_);
    gfx::SetCameraRaster(camera_, raster_);
    gfx::SetCameraZRaster(camera_, depth_);
    gfx::SetFrame(&camera_->object, cameraFrame_);
    gfx::SetCameraViewWindow(camera_, kViewWindowX, kViewWindowY);
    // Far enough for the back of the model; fog (when on) runs from its
    // front to just past its back.
    gfx::SetCameraNearClip(camera_, std::max(distance_ * 0.01f, (distance_ - radius_) * 0.5f));
    // For radius 10 and distance 34.2: near = max(0.34, 12.1) = 12.1, far = 46.2, and fog starts
    // at 24.2, the sphere's front.
    gfx::SetCameraFarClip(camera_, distance_ + radius_ * 1.2f);
    camera_->fogDistance = distance_ - radius_;
    // The camera is added before AddLights, which needs world_ and distance_.
    gfx::AddCamera(world_, camera_);
    AddLights(options.light);
    PortLog("view: %s, centre %.2f %.2f %.2f, radius %.2f, %d clumps, %d lights", options.file.c_str(),
            double(centre_.x), double(centre_.y), double(centre_.z), double(radius_), int(clumps_.size()),
            int(lights_.size()));
    // Mission 0: the environment files and switches apply to the model too.
    render::modern::BeginMission(0, options.file, world_);
    return true;
}

void ViewScene::PlaceCamera(int frame) {
    // Frame 0 gives a yaw of 30°, frame 10 gives 60°, and frame 120 comes back to 30°.
    const float yaw = (kFirstAngle + kDegreesPerFrame * float(frame)) * kPi / 180;
    const float pitch = elevation_ * kPi / 180;
    // A unit vector from the centre toward the camera. The camera stands distance_ along it and
    // looks back along its negative.
    const gfx::V3d outward = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const gfx::V3d position = gfx::Add(centre_, gfx::Scale(outward, distance_));
    const gfx::V3d at = gfx::Scale(outward, -1);
    gfx::AimFrame(cameraFrame_, position, at);

    // The lights follow the camera: from above and to one side of it.
    const gfx::Matrix* view = gfx::GetFrameWorldMatrix(cameraFrame_);
    // The light starts at the camera's at direction, tilted down by 0.6 up and sideways by 0.4
    // right.
    if (directional_) {
        const gfx::V3d direction = gfx::Add(gfx::Add(view->at, gfx::Scale(view->up, -0.6f)), gfx::Scale(view->right, 0.4f));
        gfx::AimFrame(directional_->object.frame, position, direction);
    }
    if (point_) {
        // The point light sits one radius above and one radius to the left of the camera, aimed at
        // the centre.
        const gfx::V3d place = gfx::Add(gfx::Add(position, gfx::Scale(view->up, radius_)), gfx::Scale(view->right, -radius_));
        gfx::AimFrame(point_->object.frame, place, gfx::Sub(centre_, place));
    }
}

void ViewScene::Draw(int frame) {
    PlaceCamera(frame);
    render::modern::UpdateFrame();
    // The same colour in 0..1 floats; 64 / 255 ≈ 0.251.
    const float clear[4] = {kClearColour.r / 255.0f, kClearColour.g / 255.0f, kClearColour.b / 255.0f, 1};
    gfx::BeginCameraUpdate(camera_);
    gfx::ClearCamera(camera_, &kClearColour, gfx::kClearImage | gfx::kClearZ);
    render::BeginScene3D(camera_, clear);
    // The modern sky stands where a landscape's sky box would.
    if (render::modern::ModernSkyActive()) render::modern::DrawSky();
    // The fog state is set every frame from the --fog option.
    gfx::SetRenderState(gfx::kStateFogEnable, fog_ ? 1 : 0);
    // Packed as ARGB, with full alpha in the top byte.
    const uint32_t fogColour = 0xFF000000u | uint32_t(kClearColour.r) << 16 | uint32_t(kClearColour.g) << 8 |
                               uint32_t(kClearColour.b);
    gfx::SetRenderState(gfx::kStateFogColour, fogColour);
    gfx::RenderWorld(world_);
    render::EndScene3D(camera_);
    // The camera update is ended after the 3D scene.
    gfx::EndCameraUpdate(camera_);
}

}  // namespace view
