// TwCamera: one player's view. A rendering-layer camera on the player's
// part of the screen (a sub-raster pair made by the game), following the
// player's plane in one of five view modes (follow_camera.cpp): chase,
// behind, left, right and above, picked with the arrow keys or the
// plane's camera buttons. It keeps the mouse cursor inside the view for
// the mission editor. The game creates one per player at mission start,
// updates it each step, hands it input, and brackets each view's drawing
// with BeginRender and EndRender. The editor's control modes hold the
// camera still.

#include "game/camera/tw_camera.h"

#include <algorithm>

#include "framework/factory.h"
#include "framework/framework_object.h"
#include "game/camera/follow_camera.h"
#include "game/camera/itw_camera.h"
#include "game/game_object/itw_game.h"
#include "game/objects/itw_object.h"
#include "game/planes/itw_plane.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/raster.h"
#include "gfx/core/world.h"
#include "platform/input/key_codes.h"
#include "render/mesh/renderer.h"

namespace {

constexpr float kNearClip = 1.0f;
// Home adds and End subtracts this step once per press; no bound on the distance is applied here.
constexpr float kFollowDistanceStart = 200.0f;
constexpr float kFollowDistanceStep = 20.0f;
// The cursor stays at least 8 pixels inside each edge of the view.
constexpr std::int32_t kCursorMargin = 8;

struct KeyView {
    std::uint32_t key;
    int mode;
};
// Holding an arrow selects its view; releasing it returns to chase only if that view is still the
// current one.
constexpr KeyView kArrowViews[] = {
    {port::input::kKeyUp, game::kViewAbove},
    {port::input::kKeyDown, game::kViewBehind},
    {port::input::kKeyLeft, game::kViewLeft},
    {port::input::kKeyRight, game::kViewRight},
};
struct MessageView {
    std::uint16_t message;
    int mode;
};
// The plane's camera messages follow the same enter and leave rule as the arrow keys.
constexpr MessageView kMessageViews[] = {
    {kCameraMessageAbove, game::kViewAbove},
    {kCameraMessageLeft, game::kViewLeft},
    {kCameraMessageRight, game::kViewRight},
    {kCameraMessageBehind, game::kViewBehind},
};

// Init creates the camera and frame and attaches them to the world; End tears everything down and
// can be repeated, so both Init (before rebuilding) and the destructor call it.
class TwCamera final : public FrameworkObject<ITwCamera, kIidTwCamera> {
public:
    ~TwCamera() override { End(); }

    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }

    VeResult Init(const TwCameraRecord* record) override {
        // The record is checked before End runs, so a bad record leaves an existing setup
        // untouched.
        if (!record || !record->world || !record->cameraRaster || !record->depthRaster) return kVeOutOfRange;
        End();
        camera_ = gfx::CreateCamera();
        frame_ = gfx::CreateFrame();
        if (!camera_ || !frame_) {
            End();
            return kVeOutOfMemory;
        }
        gfx::SetFrame(&camera_->object, frame_);
        gfx::SetCameraRaster(camera_, record->cameraRaster);
        gfx::SetCameraZRaster(camera_, record->depthRaster);
        gfx::SetCameraNearClip(camera_, kNearClip);
        gfx::SetCameraFarClip(camera_, record->farClip);
        // The longer raster side gets 1 and the shorter its ratio: 640×480 gives (1, 0.75),
        // 480×640 gives (0.75, 1); the max with 1 keeps a zero size from dividing by zero.
        const float w = float(std::max(1, record->cameraRaster->width));
        const float h = float(std::max(1, record->cameraRaster->height));
        gfx::SetCameraViewWindow(camera_, w >= h ? 1.0f : w / h, w >= h ? h / w : 1.0f);
        width_ = record->cameraRaster->width;
        height_ = record->cameraRaster->height;
        cursorX_ = width_ / 2;
        cursorY_ = height_ / 2;
        world_ = record->world;
        const gfx::BBox* box = gfx::GetWorldBox(world_);
        // Until the first follow update, the look-at point is the centre of the world's bounding
        // box.
        lookAt_ = gfx::Scale(gfx::Add(box->sup, box->inf), 0.5f);
        followDistance_ = kFollowDistanceStart;
        gfx::AddCamera(world_, camera_);
        // End has just released the game object, so each Init creates a new one.
        if (!game_) game_ = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
        return kVeOk;
    }

    VeResult End() override {
        if (camera_) {
            // The camera leaves the world before it is destroyed; the followed object is only
            // forgotten, because it is held without a reference.
            if (world_) gfx::RemoveCamera(world_, camera_);
            gfx::DestroyCamera(camera_);
        }
        if (frame_) gfx::DestroyFrame(frame_);
        camera_ = nullptr;
        frame_ = nullptr;
        world_ = nullptr;
        followed_ = nullptr;
        ReleaseAndClear(game_);
        return kVeOk;
    }

    VeResult SetProperty(std::int32_t number, const void* value) override {
        switch (number) {
        case kCameraPropFollowed: followed_ = static_cast<ITwObject*>(const_cast<void*>(value)); return kVeOk;
        // The control mode travels in the pointer's bits, not behind it.
        case kCameraPropControlMode: control_ = std::int32_t(reinterpret_cast<std::intptr_t>(value)); return kVeOk;
        case kPropMatrix:
            if (!value || !frame_) return kVeOutOfRange;
            *gfx::GetFrameMatrix(frame_) = *static_cast<const gfx::Matrix*>(value);
            gfx::MarkMatrixUpdated(gfx::GetFrameMatrix(frame_));
            gfx::UpdateFrame(frame_);
            return kVeOk;
        default: return kVeOutOfRange;
        }
    }

    VeResult GetProperty(std::int32_t number, void** out) override {
        if (!out) return kVeOutOfRange;
        // The returned pointers point into the frame's live matrix and stay valid only until End
        // destroys the frame; without a frame these cases return kVeFail with a null result.
        gfx::Matrix* m = frame_ ? gfx::GetFrameMatrix(frame_) : nullptr;
        switch (number) {
        case kPropMatrix:
        case kPropRight: *out = m; return m ? kVeOk : kVeFail;
        case kPropPosition: *out = m ? &m->pos : nullptr; return m ? kVeOk : kVeFail;
        case kPropAt: *out = m ? &m->at : nullptr; return m ? kVeOk : kVeFail;
        case kPropUp: *out = m ? &m->up : nullptr; return m ? kVeOk : kVeFail;
        case kCameraPropFollowed: *out = followed_; return kVeOk;
        case kCameraPropControlMode: *out = reinterpret_cast<void*>(std::intptr_t(control_)); return kVeOk;
        default: *out = nullptr; return kVeOutOfRange;
        }
    }

    // The overlay: the cockpit display of the plane the camera follows.
    VeResult Draw(gfx::Camera* camera) override {
        if (!followed_ || control_ != kCameraFollow) return kVeOk;
        void* plane = nullptr;
        // The AI plane interface is tried first, then the player plane interface; the Release
        // below balances the reference that QueryInterface added.
        if (VeFailed(followed_->QueryInterface(kIidTwAiPlane, &plane)) &&
            VeFailed(followed_->QueryInterface(kIidTwPlane, &plane)))
            return kVeOk;
        auto* hud = static_cast<ITwPlane*>(plane);
        const VeResult result = hud->DrawHud(camera ? camera : camera_);
        hud->Release();
        return result;
    }

    VeResult Update() override {
        // Only the follow control mode moves the camera, which is why the editor modes hold it
        // still.
        if (!frame_ || control_ != kCameraFollow || !followed_) return kVeOk;
        const gfx::Matrix* display = ObjectMatrix(followed_);
        if (!display) return kVeOk;
        game::FollowTarget target;
        target.display = *display;
        target.speed = ObjectSpeed(followed_);
        target.dead = followed_->IsDead() != 0;
        gfx::Matrix* m = gfx::GetFrameMatrix(frame_);
        // StepLength of the game object supplies the step's seconds; the whole frame matrix is
        // then replaced by the step's result.
        const game::FollowResult step = game::StepFollowCamera(m->pos, target, viewMode_, StepLength(game_));
        *m = step.camera;
        gfx::UpdateFrame(frame_);
        lookAt_ = step.lookAt;
        velocity_ = step.velocity;
        return kVeOk;
    }

    VeResult HandleEvent(const InputEvent* event) override {
        if (!event) return kVeFail;
        using namespace port::input;
        const std::uint16_t kind = event->kind;
        if (kind == kKeyPressed || kind == kKeyReleased) return HandleKey(event->data, kind == kKeyPressed);
        if (kind == kMouseX || kind == kMouseY) {
            std::int32_t& axis = kind == kMouseX ? cursorX_ : cursorY_;
            const std::int32_t size = kind == kMouseX ? width_ : height_;
            // Mouse events carry relative moves, clamped to the margin: in a 640-wide view x stays
            // within 8..632. When the view is narrower than 16, the upper bound is raised to 8, so
            // the cursor is pinned at 8.
            axis = std::clamp(axis + std::int32_t(event->data), kCursorMargin, std::max(kCursorMargin, size - kCursorMargin));
            return kVeOk;
        }
        if (kind == kMouseLeft || kind == kMouseRight || kind == kMouseMiddle || kind == kMouseFourth) {
            const std::int32_t bit = kind - 64;
            // Data other than pressed or released leaves the held buttons unchanged.
            if (event->data == kMousePressed) buttons_ |= bit;
            if (event->data == kMouseReleased) buttons_ &= ~bit;
            return kVeOk;
        }
        for (const MessageView& view : kMessageViews)
            if (kind == view.message) {
                EnterOrLeave(view.mode, event->data != 0);
                return kVeOk;
            }
        // Unrecognised kinds are ignored with kVeOk; only a null event fails.
        return kVeOk;
    }

    VeResult Damage(float, std::int32_t) override { return kVeOk; }
    std::int32_t IsDead() override { return 0; }
    gfx::Camera* GetRwCamera() override { return camera_; }
    std::int32_t GetViewMode() override { return viewMode_; }

    VeResult BeginRender(gfx::RGBA clearColour) override {
        // When the update cannot begin, nothing is cleared and no scene is started.
        if (!camera_ || !gfx::BeginCameraUpdate(camera_)) return kVeFail;
        gfx::ClearCamera(camera_, &clearColour, gfx::kClearImage | gfx::kClearZ);
        // The 0-255 clear colour is passed on as 0-1 floats with full alpha.
        const float clear[4] = {clearColour.r / 255.0f, clearColour.g / 255.0f, clearColour.b / 255.0f, 1};
        render::BeginScene3D(camera_, clear);
        return kVeOk;
    }

    VeResult EndRender() override {
        if (!camera_) return kVeFail;
        // Only the camera update ends here; the caller must end the 3D scene itself before drawing
        // the overlays.
        gfx::EndCameraUpdate(camera_);
        return kVeOk;
    }

    VeResult GetCursor(std::int32_t* x, std::int32_t* y, std::int32_t* buttons) override {
        if (x) *x = cursorX_;
        if (y) *y = cursorY_;
        if (buttons) *buttons = buttons_;
        return kVeOk;
    }

    float FollowDistance() const { return followDistance_; }

private:
    void EnterOrLeave(int mode, bool enter) {
        // Leaving a mode that is no longer current does nothing, so releasing one view never
        // cancels another that was selected later.
        if (enter) viewMode_ = mode;
        else if (viewMode_ == mode) viewMode_ = game::kViewChase;
    }

    VeResult HandleKey(std::uint32_t key, bool pressed) {
        for (const KeyView& view : kArrowViews)
            if (key == view.key) {
                EnterOrLeave(view.mode, pressed);
                return kVeOk;
            }
        // Home and End act only on a press; arrow keys act on both press and release.
        if (pressed && key == port::input::kKeyHome) followDistance_ += kFollowDistanceStep;
        if (pressed && key == port::input::kKeyEnd) followDistance_ -= kFollowDistanceStep;
        return kVeOk;
    }

    // The camera and frame are owned here; the world and the followed object are borrowed.
    gfx::Camera* camera_ = nullptr;
    gfx::Frame* frame_ = nullptr;
    gfx::World* world_ = nullptr;
    ITwObject* followed_ = nullptr;
    ITwGame* game_ = nullptr;
    int viewMode_ = game::kViewChase;
    std::int32_t control_ = kCameraFollow;
    float followDistance_ = kFollowDistanceStart;
    // The last step's look-at point and velocity, kept from StepFollowCamera's result.
    gfx::V3d lookAt_ = {};
    gfx::V3d velocity_ = {};
    // The raster's size taken at Init; it bounds the cursor.
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t cursorX_ = 0, cursorY_ = 0;
    std::int32_t buttons_ = 0;
};

}  // namespace

VeResult CreateTwCamera(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwCamera>(outer, out); }
