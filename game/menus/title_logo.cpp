// The studio logo: our own model ("language\<language>\Menus\studiologo.dff")
// drawn through the menu camera, which MakeMenuCamera makes with a parallel
// projection for this. The logo swings round from edge-on while the view
// closes in, settles facing the player and sways gently until the title
// page follows. The scene (world, lights, frames) lives only while the logo
// is shown; the camera is the menu screen's and is handed back untouched
// but for its frame and view window.

#include "game/menus/title_logo.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/menus/menu_screen.h"
#include "game/settings/menu_services.h"
#include "game/startup/window_messages.h"
#include "gfx/core/camera.h"
#include "gfx/core/clump.h"
#include "gfx/core/frame.h"
#include "gfx/core/light.h"
#include "gfx/core/matrix.h"
#include "gfx/core/render_state.h"
#include "gfx/core/stream.h"
#include "gfx/core/world.h"
#include "gfx/display/display.h"
#include "render/mesh/renderer.h"
#include "startup/log.h"

namespace game {
namespace {

// With 5000 ms, the swing ends at 2250 ms and the sway fills the rest.
constexpr float kSwingShare = 0.45f;  // of the showing spent swinging round
constexpr float kStartYaw = 88.0f;
constexpr float kStartTilt = -25.0f;
// Zoom is a multiple of the fitted view width, so 2.2 shows a view 2.2 times wider and the logo
// smaller.
constexpr float kStartZoom = 2.2f;
constexpr float kSwayDegrees = 4.0f;
constexpr float kPi = 3.14159265358979f;
constexpr float kCameraDistance = 100.0f;
constexpr float kFitMargin = 1.15f;
constexpr gfx::RGBA kBackground = {0, 0, 0, 255};

// Cubic ease-out: fast at first and flat at the end; 0.5 gives 0.875.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

// Null when the file cannot be opened or holds no clump chunk; the stream is closed either way.
gfx::Clump* ReadLogoClump(const std::string& path) {
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
    if (!stream) return nullptr;
    gfx::Clump* clump = nullptr;
    if (gfx::FindChunk(stream, gfx::kChunkClump, nullptr, nullptr)) clump = gfx::ReadClump(stream);
    gfx::CloseStream(stream);
    return clump;
}

// The world, lights and frames around the logo; the camera is lent.
class LogoScene {
public:
    // The scene owns the clump from here on: the destructor destroys it even when Build fails.
    LogoScene(gfx::Clump* clump, gfx::Camera* camera) : clump_(clump), camera_(camera) {}
    // Camera, clump and lights leave the world before anything is destroyed. The camera is
    // unhooked from its frame so it can outlive the frames, which go last.
    ~LogoScene() {
        if (world_) {
            gfx::RemoveCamera(world_, camera_);
            gfx::RemoveClump(world_, clump_);
            for (gfx::Light* light : lights_) gfx::RemoveLight(world_, light);
        }
        for (gfx::Light* light : lights_) gfx::DestroyLight(light);
        gfx::SetFrame(&camera_->object, nullptr);
        gfx::DestroyClump(clump_);
        if (world_) gfx::DestroyWorld(world_);
        for (gfx::Frame* frame : frames_) gfx::DestroyFrame(frame);
    }
    LogoScene(const LogoScene&) = delete;
    LogoScene& operator=(const LogoScene&) = delete;

    bool Build() {
        gfx::V3d half{};
        if (!clump_->object.frame || !gfx::ClumpBoundingBox(clump_, &centre_, &half)) return false;
        // Half the view width needed for a 4:3 view: half the height is scaled by 4/3 so tall
        // logos fit too. Halves of 3 by 2 give max(3, 2.67) × 1.15 = 3.45.
        halfWidth_ = std::max({half.x, half.y * 4.0f / 3.0f, 0.01f}) * kFitMargin;
        // The world box must hold the camera, 100 units in front of the centre, and the logo at
        // any angle.
        const float reach = std::max({half.x, half.y, half.z}) * 4 + kCameraDistance;
        const gfx::BBox box = {{centre_.x + reach, centre_.y + reach, centre_.z + reach},
                               {centre_.x - reach, centre_.y - reach, centre_.z - reach}};
        world_ = gfx::CreateWorld(&box);
        if (!world_) return false;
        gfx::AddClump(world_, clump_);
        AddLight(gfx::kLightAmbient, 0.35f, {0, 0, 1});
        AddLight(gfx::kLightDirectional, 0.85f, {0.4f, -0.5f, -1.0f});
        // The camera looks down the z axis at the logo's front.
        gfx::Frame* frame = Frame();
        // The camera sits kCameraDistance along +z from the centre and looks back along −z.
        Aim(frame, {centre_.x, centre_.y, centre_.z + kCameraDistance}, {0, 0, -1});
        gfx::SetFrame(&camera_->object, frame);
        gfx::AddCamera(world_, camera_);
        return true;
    }

    void Draw(float t) {
        const LogoPose pose = LogoPoseAt(t);
        gfx::Matrix* m = gfx::GetFrameMatrix(clump_->object.frame);
        const gfx::V3d up{0, 1, 0}, side{1, 0, 0}, back = gfx::Scale(centre_, -1);
        // Moving to the origin, yawing about y, tilting about x and moving back turns the logo in
        // place about its centre.
        gfx::TranslateMatrix(m, &back, gfx::kCombineReplace);
        gfx::RotateMatrix(m, &up, pose.yawDegrees, gfx::kCombinePostConcat);
        gfx::RotateMatrix(m, &side, pose.tiltDegrees, gfx::kCombinePostConcat);
        gfx::TranslateMatrix(m, &centre_, gfx::kCombinePostConcat);
        gfx::UpdateFrame(clump_->object.frame);
        // The zoom scales the parallel view window; the 0.75 keeps it 4:3.
        const float width = halfWidth_ * pose.zoom;
        gfx::SetCameraViewWindow(camera_, width, width * 0.75f);

        const float clear[4] = {0, 0, 0, 1};
        gfx::BeginCameraUpdate(camera_);
        gfx::ClearCamera(camera_, &kBackground, gfx::kClearImage | gfx::kClearZ);
        render::BeginScene3D(camera_, clear);
        // Fog is turned off so the logo keeps its full colour.
        gfx::SetRenderState(gfx::kStateFogEnable, 0);
        gfx::RenderWorld(world_);
        render::EndScene3D(camera_);
        gfx::EndCameraUpdate(camera_);
    }

private:
    gfx::Frame* Frame() {
        frames_.push_back(gfx::CreateFrame());
        return frames_.back();
    }
    // Builds an orthonormal frame with at along the direction, right = up × at and up = at ×
    // right, then sets the position and updates the frame.
    static void Aim(gfx::Frame* frame, gfx::V3d position, gfx::V3d at) {
        gfx::Matrix* m = gfx::GetFrameMatrix(frame);
        gfx::NormalizeVector(&m->at, &at);
        const gfx::V3d up{0, 1, 0};
        const gfx::V3d right = gfx::Cross(up, m->at);
        gfx::NormalizeVector(&m->right, &right);
        m->up = gfx::Cross(m->at, m->right);
        m->pos = position;
        gfx::MarkMatrixUpdated(m);
        gfx::UpdateFrame(frame);
    }
    // A light that cannot be made is skipped; each light that is made gets its own frame, aimed
    // along the direction from the logo's centre.
    void AddLight(int type, float level, gfx::V3d direction) {
        gfx::Light* light = gfx::CreateLight(type);
        if (!light) return;
        gfx::SetLightColor(light, level, level, level);
        gfx::Frame* frame = Frame();
        Aim(frame, centre_, direction);
        gfx::SetFrame(&light->object, frame);
        gfx::AddLight(world_, light);
        lights_.push_back(light);
    }

    gfx::Clump* clump_;
    gfx::Camera* camera_;
    gfx::World* world_ = nullptr;
    std::vector<gfx::Light*> lights_;
    std::vector<gfx::Frame*> frames_;
    gfx::V3d centre_{};
    float halfWidth_ = 1;
};

}  // namespace

// At t = 0.225: t/0.45 = 0.5, swing 0.875, yaw 11, tilt −3.125 and zoom 2.2 − 1.2 × 0.875 = 1.15.
// At t = 1 the pose is facing forward with zoom 1.
LogoPose LogoPoseAt(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float swing = EaseOut(std::min(1.0f, t / kSwingShare));
    // Half a sine wave after the swing: it reaches 4° at t ≈ 0.725 and returns to 0 at t = 1.
    const float sway = t > kSwingShare ? std::sin((t - kSwingShare) / (1 - kSwingShare) * kPi) * kSwayDegrees : 0.0f;
    return {kStartYaw * (1 - swing) + sway, kStartTilt * (1 - swing), kStartZoom + (1 - kStartZoom) * swing};
}

// False without drawing when there is no camera, no clump or no bounding box. Otherwise it draws
// until the duration passes, a quit is requested or stop returns true, timed by SDL ticks rather
// than timer events.
bool ShowStudioLogo(const std::string& path, std::uint32_t durationMs, const std::function<bool()>& stop) {
    MenuScreen& screen = Screen();
    if (!screen.camera) return false;
    gfx::Clump* clump = ReadLogoClump(path);
    if (!clump) {
        PortLog("Menus: the studio logo %s cannot be read", path.c_str());
        return false;
    }
    LogoScene scene(clump, screen.camera);
    if (!scene.Build()) {
        PortLog("Menus: the studio logo %s has nothing to show", path.c_str());
        return false;
    }
    const std::uint64_t from = SDL_GetTicks64();
    for (;;) {
        const std::uint64_t elapsed = SDL_GetTicks64() - from;
        if (elapsed >= durationMs || QuitRequested() || (stop && stop())) break;
        // The max keeps a zero duration from dividing by zero.
        scene.Draw(float(elapsed) / float(std::max<std::uint32_t>(durationMs, 1)));
        gfx::MarkMenuFrame();
        gfx::ShowMenuRaster(screen.raster, Services().start.vsync != 0);
    }
    return true;
}

}  // namespace game
