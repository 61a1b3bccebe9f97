// The game object (module twopgame, class TwGame, a singleton): the one
// object a mission lives in. The menu flow (game/menus/play_mission.cpp)
// starts, steps, draws and ends missions through ITwGame; the menu
// services create it once at start.
//
// It owns every live object of a mission in its tables (object_tables.h),
// the mission (TwMission), the weapons, the particle system, the landscape
// and one TwCamera per player view (split_layout.h). Update turns timer
// time into fixed 1/60 s steps (step_clock.h); each step updates the
// objects, the weapons in whole sixtieths, the particles and the mission,
// then asks the mission's end check and whether every player plane is
// dead. Render draws each view with interpolated frames, the mission's time
// or editor overlay, the free-camera banner (free_camera.h) and the
// frame-rate text. HandleEvent takes timer ticks, the F-keys and routes
// the rest to the objects that take input. The effects service
// (game/effects) follows the mission's start, restart and end and draws
// each view's smoke; the mission editor is reached through the mission.

#include "game/game_object/tw_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/factory.h"
#include "framework/framework_object.h"
#include "framework/ive_property.h"
#include "game/camera/itw_camera.h"
#include "game/effects/effects_frame.h"
#include "game/game_object/free_camera.h"
#include "game/game_object/object_tables.h"
#include "game/game_object/player_controls.h"
#include "game/game_object/split_layout.h"
#include "game/game_object/step_clock.h"
#include "game/landscape/itw_landscape.h"
#include "game/menus/load_bar.h"
#include "game/missions/itw_mission.h"
#include "game/missions/tw_mission.h"
#include "game/particles/particle_updates.h"
#include "game/settings/mission_results.h"
#include "game/weapons/itw_weapons.h"
#include "gfx/core/camera.h"
#include "gfx/core/interpolate.h"
#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "gfx/core/world.h"
#include "platform/input/input_event.h"
#include "render/mesh/renderer.h"
#include "render/modern/game_profile.h"
#include "render/modern/modern_look.h"
#include "render/particles/particles.h"
#include "startup/log.h"
#include "startup/random.h"

namespace {

using game::GameObjectEntry;
using game::kFlagDrawn;
using game::kFlagInput;
using game::kFlagUpdated;

// Editor state makes StepClock take one zero step per update and sends input to the mission
// editor.
enum GameState : int { kStateRunning = 1, kStateEditor = 2 };

// These are the key codes HandleEvent and HandleReleasedKey compare against event data.
enum GameKey : std::uint32_t { kKeyF1 = 129, kKeyF3 = 131, kKeyF5 = 133, kKeyF9 = 137, kKeyF11 = 139, kKeyF12 = 140 };

// This is the cap on AddFrameDraw's list per rendered frame; the list is cleared at each Render.
constexpr int kMaxFrameDraws = 64;
// Cursor positions are held in this range on every mouse move.
constexpr int kCursorMin = 8, kCursorMax = 632;
// A failing BeginRender is logged on its first failure and then on every 100th.
constexpr int kBeginRenderLogEvery = 100;
// How long the free-camera banner stays on screen after the camera is entered.
constexpr double kFreeCameraBannerSeconds = 4.0;
constexpr std::int32_t kPlaneCameraProperty = 28;

// Monotonic seconds used for timing, the free camera and the frame counter. Only differences
// between values are used.
double GameClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Half fog everywhere: a flashing object shows half red at any distance.
struct FlashFogTable {
    // Filled in the constructor. It is built once, as a function-local static in
    // DrawFlashingObjects.
    std::uint8_t entries[256];
    FlashFogTable() { std::memset(entries, 128, sizeof entries); }
};

// One per player: its part of the screen, sub-rasters cut from the shared camera and depth
// rasters, and its camera. End releases the camera and destroys both sub-rasters.
struct PlayerView {
    game::ViewRect rect;
    gfx::Raster* cameraRaster = nullptr;
    gfx::Raster* depthRaster = nullptr;
    ITwCamera* camera = nullptr;
};

// Nulls the pointer after releasing, so End can run again without releasing twice.
template <class T>
void ReleaseHeld(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

class TwGame final : public FrameworkObject<ITwGame, kIidTwGame> {
public:
    // Set by CreateTwGame so that later creations without an outer object return this object; the
    // destructor clears it. It is not a held reference.
    static inline TwGame* instance = nullptr;

    ~TwGame() override {
        // Destroying the game mid-mission tears the mission down through End.
        End();
        if (instance == this) instance = nullptr;
    }

    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }

    // The order matters: the mission's objects come before the player planes are collected,
    // rasters come before views, and the views link cameras to the collected planes.
    VeResult Start(const game::MissionStartRecord* record) override {
        PortLog("TwOpGame_Start(mission %d, players %d): stepRemainder %g, timeMs %d, lastTimeMs %d", record ? record->mission : -1,
                record ? record->players : -1, clock_.weaponRemainder, clock_.timeMs, clock_.lastTimeMs);
        // Any previous mission is ended even when record is null. started_ stays false on any
        // failure below, so Update and Render do nothing until a Start succeeds.
        End();
        clock_.weaponRemainder = 0;
        clock_.Restart();
        if (!record) return kVeFail;
        start_ = *record;
        // Player count is held to 1..4: 6 becomes 4 and 0 becomes 1.
        start_.players = std::clamp(start_.players, 1, 4);

        mission_ = CreateInstanceAs<ITwMission>(kClassTwMission, kIidTwMission);
        game::SetMissionPlayerCount(start_.players);
        if (!mission_) return kVeFail;
        game::SetLoadProgress(0.05f);
        if (VeFailed(mission_->Load(start_.mission))) return kVeFail;
        game::SetLoadProgress(0.75f);
        mission_->CreateObjects(this);
        game::SetLoadProgress(0.9f);

        // The rasters must exist before MakeViews cuts a sub-raster per view from them.
        if (VeFailed(MakeRasters())) return kVeFail;
        // The player planes must be in the tables when they are collected, which is why
        // CreateObjects runs first.
        CollectPlayerPlanes();
        game::SetLoadProgress(0.95f);
        // Weapons receive landscape_ and world_ as they stand at this point.
        StartWeaponsAndParticles();
        GivePlayersTheirControls();
        // Views come last because FollowPlayer links each view's camera to playerPlanes_.
        MakeViews();
        game::EffectsMissionStart(start_.effectsDetail);
        render::modern::SetLocalLightSource(&game::FillEffectLights);
        state_ = kStateRunning;
        result_ = game::kResultRunning;
        cursorX_ = cursorY_ = 0;
        // The editor switch is read once per Start; F1, F11 and F12 depend on it.
        editorEnabled_ = EditorSwitchOn();
        started_ = true;
        game::SetLoadProgress(1.0f);
        return kVeOk;
    }

    VeResult Restart() override {
        PortLog("TwOpGame_Restart: stepRemainder %g", clock_.weaponRemainder);
        // Restart before a successful Start does nothing.
        if (!started_) return kVeOk;
        // Leaving the free camera puts the kept matrix back on the first camera before the views
        // are reset.
        if (freeCamera_.Active()) LeaveFreeCamera();
        clock_.Restart();
        // Releasing the tables ends no object. The player planes are ended and released separately
        // because CollectPlayerPlanes holds its own references.
        tables_.ReleaseAll();
        ReleasePlayerPlanes();
        game::EffectsMissionRestart(start_.effectsDetail);
        if (weapons_) weapons_->Reset();
        if (mission_) mission_->CreateObjects(this);
        CollectPlayerPlanes();
        // The views are reused: each camera goes back to follow mode with the mission's draw
        // distance and is linked to the newly created plane.
        for (std::size_t i = 0; i < views_.size(); ++i) {
            ITwCamera* camera = views_[i].camera;
            SetObjectIntOn(camera, kCameraPropControlMode, kCameraFollow);
            if (camera) gfx::SetCameraFarClip(camera->GetRwCamera(), start_.drawDistance);
            FollowPlayer(i);
        }
        if (particles_) particles_->ResetAll();
        GivePlayersTheirControls();
        state_ = kStateRunning;
        result_ = game::kResultRunning;
        cursorX_ = cursorY_ = 0;
        return kVeOk;
    }

    VeResult End() override {
        // Leave's kept matrix is dropped here because the cameras are destroyed just below.
        if (freeCamera_.Active()) freeCamera_.Leave();
        for (PlayerView& view : views_) {
            if (view.camera) {
                view.camera->End();
                view.camera->Release();
            }
            if (view.depthRaster) gfx::DestroyRaster(view.depthRaster);
            if (view.cameraRaster) gfx::DestroyRaster(view.cameraRaster);
        }
        views_.clear();
        // The effects shutdown runs only after a successful Start, pairing with
        // EffectsMissionStart.
        if (started_) {
            game::EffectsMissionEnd();
            render::modern::SetLocalLightSource(nullptr);
        }
        tables_.ReleaseAll();
        ReleasePlayerPlanes();
        drawList_.clear();
        if (weapons_) weapons_->End();
        ReleaseHeld(weapons_);
        // The particle context set in StartWeaponsAndParticles is cleared before the particles are
        // released.
        if (particles_) game::SetParticleContext(nullptr, nullptr);
        ReleaseHeld(particles_);
        if (mission_) mission_->ReleaseAll();
        ReleaseHeld(mission_);
        if (landscape_) landscape_->End();
        ReleaseHeld(landscape_);
        // world_ came from the landscape and was never held, so it is only forgotten.
        world_ = nullptr;
        // Only rasters made by MakeRasters are destroyed; rasters passed in the start record stay
        // with the caller.
        if (ownDepthRaster_) gfx::DestroyRaster(ownDepthRaster_);
        if (ownCameraRaster_) gfx::DestroyRaster(ownCameraRaster_);
        ownDepthRaster_ = ownCameraRaster_ = nullptr;
        aux_ = nullptr;
        started_ = false;
        return kVeOk;
    }

    VeResult Update() override {
        if (!started_) return kVeOk;
        const double begun = GameClockSeconds();
        // Editor state counts as not running. The undelivered part is passed as 0, so the render
        // offset is the accumulator alone.
        clock_.Update(freeCamera_.Active(), state_ == kStateRunning, start_.gameSpeed, 0, &TwGame::SimulateStep, this);
        render::modern::AddGameTiming("update", (GameClockSeconds() - begun) * 1000.0);
        return kVeOk;
    }

    VeResult Render(TwViewCallback callback, void* user) override {
        if (!started_) return kVeOk;
        drawList_.clear();
        // Taken before drawing, so the advance covers every step since the last Render.
        const auto timing = clock_.TakeRenderTiming(gfx::FrameInterpolationOn());
        game::BeginEffectsFrame();
        render::modern::UpdateFrame();
        const bool interpolating = gfx::FrameInterpolationOn();
        // The weight can exceed 1: a leftover just under 1/60 plus the undelivered millisecond at
        // speed 1 gives about (0.0166 + 0.001) × 60, roughly 1.06. The clamp stops that.
        if (interpolating) gfx::BeginFrameInterpolation(std::clamp(timing.weight, 0.0f, 1.0f));
        const double now = GameClockSeconds();
        // The free camera moves once per rendered frame, because the simulation stands still. Only
        // the first view's camera is moved.
        if (freeCamera_.Active() && !views_.empty()) {
            const gfx::Matrix moved = freeCamera_.Move(now);
            views_[0].camera->SetProperty(kPropMatrix, &moved);
        }
        CountFrame(now);
        for (std::size_t i = 0; i < views_.size(); ++i) RenderView(i, now, float(timing.advance), callback, user);
        if (interpolating) gfx::EndFrameInterpolation();
        render::modern::AddGameTiming("render", (GameClockSeconds() - now) * 1000.0);
        render::modern::EndGameProfileFrame();
        return kVeOk;
    }

    VeResult HandleEvent(const InputEvent* event) override {
        if (!event) return kVeFail;
        using namespace port::input;
        // The low byte of source is the device.
        const std::uint8_t device = std::uint8_t(event->source & 0xFF);
        // A consumed released key stops here. The releases of F3, F11 and F12 are not consumed, so
        // the objects see them as well.
        if (event->kind == kKeyReleased && device == kKeyboard && HandleReleasedKey(event->data)) return kVeOk;
        // Pressing F3 in the editor switches the first camera to drag mode, and releasing F3
        // switches it back to editor mode.
        if (event->kind == kKeyPressed && device == kKeyboard && event->data == kKeyF3 && state_ == kStateEditor)
            SetObjectIntOn(FirstCamera(), kCameraPropControlMode, kCameraEditorDrag);
        // The cursor follows the mouse before any other routing, including while the free camera
        // is on.
        if ((event->kind == kMouseX || event->kind == kMouseY) && (device == kKeyboard || device == kMouse)) {
            int& axis = event->kind == kMouseX ? cursorX_ : cursorY_;
            axis = std::clamp(axis + std::int32_t(event->data), kCursorMin, kCursorMax);
        }
        // Each timer tick advances game time by at most kTimerMaxStep milliseconds. Ticks never
        // reach the objects.
        if (event->kind == kTimerTick && (event->source == start_.timerDevice || device == kTimer)) {
            clock_.timeMs += std::int32_t(std::min<std::uint32_t>(event->data, kTimerMaxStep));
            return kVeOk;
        }
        // While the free camera is on it takes all remaining input, so the objects, cameras and
        // editor see none.
        if (freeCamera_.Active()) {
            freeCamera_.HandleEvent(*event);
            return kVeOk;
        }
        // Only entries flagged for input receive events. The view cameras receive them in the next
        // loop instead.
        for (const GameObjectEntry& entry : tables_.Entries())
            if (entry.flags & kFlagInput) entry.object->HandleEvent(event);
        for (PlayerView& view : views_)
            if (view.camera) view.camera->HandleEvent(event);
        if (state_ == kStateEditor && mission_) mission_->EditorInput(event);
        return kVeOk;
    }

    std::int32_t GetResult() override { return result_; }

    VeResult AddObject(ITwObject* object, std::int32_t kindMask, std::int32_t flags) override {
        tables_.Add(object, kindMask, flags);
        return kVeOk;
    }

    VeResult SpawnArchetype(const char*, std::int32_t, ITwObject** out) override {
        // The mission editor's copies of archetypes come with the editor.
        if (out) *out = nullptr;
        return kVeFail;
    }

    // This points into the clock, so objects always read the current step length. The pointer
    // stays valid for the game's lifetime.
    float* GetStepTime() override { return &clock_.stepLength; }
    void* GetAux() override { return aux_; }
    ITwWeapons* GetWeapons() override { return weapons_; }
    VeResult Reserved17() override { return kVeOk; }
    // Game objects have no message slot yet: nothing listens.
    VeResult Broadcast(std::int32_t, std::int32_t) override { return kVeOk; }
    VeResult Emit(std::int32_t system, const void* record, std::int32_t) override {
        return particles_ ? particles_->Emit(system, static_cast<const render::Particle*>(record)) : kVeOk;
    }
    VeResult SetLandscape(ITwLandscape* landscape) override {
        // Passing the same landscape again changes nothing. Otherwise the new one gains a
        // reference before the old one loses its own.
        if (landscape == landscape_) return kVeOk;
        if (landscape) landscape->AddRef();
        ReleaseHeld(landscape_);
        landscape_ = landscape;
        // world_ follows the landscape and is not held separately.
        world_ = landscape ? landscape->GetWorld() : nullptr;
        return kVeOk;
    }
    ITwObject* GetRandomPlayer() override {
        if (playerPlanes_.empty()) return nullptr;
        // NextRandom modulo the count picks the index, so every collected plane can be chosen.
        return playerPlanes_[std::size_t(NextRandom()) % playerPlanes_.size()];
    }
    ITwObject* FindById(std::int32_t identifier) override { return tables_.FindById(identifier); }
    ITwObject* FindNearest(std::int32_t selector, const gfx::V3d* position) override { return tables_.FindNearest(selector, position); }
    float GetGroupAlive(std::int32_t group) override { return tables_.GroupAlive(group); }
    VeResult ForEachAlive(std::int32_t selector, TwObjectVisitor visitor, void* user) override {
        return tables_.ForEachAlive(selector, visitor, user);
    }
    std::int32_t GetScore() override { return mission_ ? mission_->GetScore() : 0; }
    VeResult DrawText(std::int32_t x, std::int32_t y, const char* text) override {
        return mission_ && text ? mission_->DrawText(x, y, text) : kVeOk;
    }
    VeResult DrawCentredText(std::int32_t y, const char* text) override {
        if (!text) return kVeFail;
        // Centring assumes 5.75 pixels per character: on a width of 640, a 10-character text
        // starts at 320 − 57.5 = 262.
        const int width = views_.empty() ? start_.width : views_[0].rect.width;
        return DrawText(std::int32_t(float(width) * 0.5f - float(std::strlen(text)) * 5.75f), y, text);
    }
    VeResult AddFrameDraw(ITwObject* object) override {
        // drawList_ is cleared at each Render, so the cap applies per frame.
        if (!object || drawList_.size() >= kMaxFrameDraws) return kVeFail;
        drawList_.push_back(object);
        return kVeOk;
    }
    std::int32_t GetCheat(std::int32_t which) override {
        // Cheats 1 to 3 read the start record; any other number answers 0.
        switch (which) {
            case 1: return start_.boost;
            case 2: return start_.infiniteAmmunition;
            case 3: return start_.invulnerable;
            default: return 0;
        }
    }
    float GetEnemyEndurance() override { return start_.enemyEndurance; }
    float GetDifficultyFactor() override { return start_.difficulty; }

private:
    // These adapt StepClock's void* callbacks back to this game.
    static void SimulateStep(void* user) { static_cast<TwGame*>(user)->Simulate(); }
    static void WeaponStep(void* user) {
        auto* self = static_cast<TwGame*>(user);
        if (self->weapons_) self->weapons_->Update();
    }

    void Simulate() {
        // Only fixed steps record a frame for interpolation and keep the weapons' previous
        // positions; variable first frames and the editor's zero steps do not.
        if (clock_.fixedStep) {
            gfx::RecordFrameStep();
            if (weapons_) weapons_->KeepPreviousPositions();
        }
        // Objects may add to the table while they update (a plane dropping
        // a wreck): walk by index over what was there at the start.
        const std::size_t count = tables_.Entries().size();
        for (std::size_t i = 0; i < count && i < tables_.Entries().size(); ++i) {
            const GameObjectEntry entry = tables_.Entries()[i];
            if (entry.flags & kFlagUpdated) entry.object->Update();
        }
        // The player cameras come after the mission's objects, as if added
        // last to the table (kind 4: updated and given input, not drawn).
        for (PlayerView& view : views_)
            if (view.camera) view.camera->Update();
        // The weapons run in whole sixtieths after objects and cameras, reading 1/60 as the step
        // during each.
        clock_.RunWeaponSteps(&TwGame::WeaponStep, this);
        if (particles_) particles_->Update();
        if (mission_) mission_->Update();
        // Once a result is set it stays set, and the end checks stop, although stepping continues.
        if (result_ != game::kResultRunning) return;
        if (mission_) result_ = mission_->CheckEnd();
        // Losing every player plane overrides the mission's own result from the same step.
        if (EveryPlayerPlaneDead()) result_ = game::kResultPlaneDestroyed;
        if (result_ != game::kResultRunning)
            PortLog("TwOpGame: mission %d ends with result %d (game frame %g)", start_.mission, result_, clock_.frameCounter);
    }

    bool EveryPlayerPlaneDead() const {
        // An empty list never counts as all dead, so without player planes only CheckEnd can end
        // the mission.
        if (playerPlanes_.empty()) return false;
        for (ITwObject* plane : playerPlanes_)
            if (!plane->IsDead()) return false;
        return true;
    }

    // The editor is on only when the "editing" section's "enabled" value is exactly "1".
    bool EditorSwitchOn() const {
        if (!start_.settings || VeFailed(start_.settings->SelectSection("editing"))) return false;
        char value[8] = {};
        return !VeFailed(start_.settings->GetString("enabled", value, sizeof value)) && std::strcmp(value, "1") == 0;
    }

    VeResult MakeRasters() {
        cameraRaster_ = start_.cameraRaster;
        depthRaster_ = start_.depthRaster;
        // Own rasters are made only when the start record gives no camera raster. A record with a
        // camera raster but no depth raster fails.
        if (!cameraRaster_) {
            if (start_.width <= 0 || start_.height <= 0) return kVeFail;
            ownCameraRaster_ = cameraRaster_ = gfx::CreateRaster(start_.width, start_.height, 0, gfx::kRasterCamera);
            ownDepthRaster_ = depthRaster_ = gfx::CreateRaster(start_.width, start_.height, 0, gfx::kRasterZBuffer);
        }
        return cameraRaster_ && depthRaster_ ? kVeOk : kVeFail;
    }

    void StartWeaponsAndParticles() {
        weapons_ = CreateInstanceAs<ITwWeapons>(kClassTwWeapons, kIidTwWeapons);
        if (weapons_) {
            weapons_->Init();
            weapons_->SetProperty(kPropLandscape, landscape_);
            weapons_->SetProperty(kPropWorld, world_);
        }
        particles_ = CreateInstanceAs<render::IVeRwParticles>(kClassRwParticles, kIidRwParticles);
        // The particle context and game systems are set up only when Init succeeds.
        if (particles_ && !VeFailed(particles_->Init())) {
            game::SetParticleContext(&clock_.stepLength, particles_);
            game::AddGameParticleSystems(particles_);
        }
    }

    void MakeViews() {
        const auto rects = game::SplitViews(start_.players, {0, 0, start_.width, start_.height});
        for (std::size_t i = 0; i < rects.size(); ++i) {
            PlayerView view;
            view.rect = rects[i];
            const gfx::Rect area{rects[i].x, rects[i].y, rects[i].width, rects[i].height};
            // The view's rasters allocate nothing; CreateSubRaster points them at their rectangle
            // of the shared rasters.
            view.cameraRaster = gfx::CreateRaster(0, 0, 0, gfx::kRasterCamera | gfx::kRasterDontAllocate);
            view.depthRaster = gfx::CreateRaster(0, 0, 0, gfx::kRasterZBuffer | gfx::kRasterDontAllocate);
            if (view.cameraRaster) gfx::CreateSubRaster(view.cameraRaster, cameraRaster_, &area);
            if (view.depthRaster) gfx::CreateSubRaster(view.depthRaster, depthRaster_, &area);
            view.camera = CreateInstanceAs<ITwCamera>(kClassTwCamera, kIidTwCamera);
            if (view.camera) {
                TwCameraRecord record;
                record.world = world_;
                record.cameraRaster = view.cameraRaster;
                record.depthRaster = view.depthRaster;
                record.farClip = start_.drawDistance;
                view.camera->Init(&record);
            }
            views_.push_back(view);
            // Linking comes after push_back because FollowPlayer indexes views_.
            FollowPlayer(i);
        }
    }

    // The camera follows its player's plane, and the plane knows its camera.
    void FollowPlayer(std::size_t player) {
        if (player >= views_.size() || !views_[player].camera) return;
        // A view without a matching plane has its camera follow null.
        ITwObject* plane = player < playerPlanes_.size() ? playerPlanes_[player] : nullptr;
        views_[player].camera->SetProperty(kCameraPropFollowed, plane);
        if (plane) plane->SetProperty(kPlaneCameraProperty, views_[player].camera);
    }

    void CollectPlayerPlanes() {
        ReleasePlayerPlanes();
        for (const GameObjectEntry& entry : tables_.Entries()) {
            if (entry.kindMask == game::kKindCamera) continue;
            if (!(ObjectTypeFlags(entry.object) & kTypeFlagPlayer)) continue;
            // Only the first start_.players player-flagged objects, in table order, are kept, each
            // with a reference of its own.
            if (int(playerPlanes_.size()) >= start_.players) break;
            entry.object->AddRef();
            playerPlanes_.push_back(entry.object);
        }
    }

    void ReleasePlayerPlanes() {
        for (ITwObject* plane : playerPlanes_) {
            plane->End();
            plane->Release();
        }
        playerPlanes_.clear();
    }

    ITwCamera* FirstCamera() const { return views_.empty() ? nullptr : views_[0].camera; }

    static void SetObjectIntOn(ITwCamera* camera, std::int32_t number, std::int32_t value) {
        // The integer value is passed inside the pointer argument.
        if (camera) camera->SetProperty(number, reinterpret_cast<const void*>(std::intptr_t(value)));
    }

    // The F-keys on release; true when the key is consumed.
    bool HandleReleasedKey(std::uint32_t key) {
        switch (key) {
            case kKeyF1:
                // F1 is consumed even when it does nothing, that is, with the editor off or the
                // free camera on.
                if (!editorEnabled_ || freeCamera_.Active()) return true;
                state_ = state_ == kStateRunning ? kStateEditor : kStateRunning;
                SetObjectIntOn(FirstCamera(), kCameraPropControlMode, state_ == kStateEditor ? kCameraEditor : kCameraFollow);
                if (state_ == kStateEditor) cursorX_ = cursorY_ = 0;
                return true;
            case kKeyF3:
                if (state_ == kStateEditor) SetObjectIntOn(FirstCamera(), kCameraPropControlMode, kCameraEditor);
                return false;
            case kKeyF5:
                // F5 works only while running, so the editor and the free camera never mix.
                if (state_ != kStateRunning) return true;
                if (freeCamera_.Active()) LeaveFreeCamera();
                else EnterFreeCamera();
                return true;
            case kKeyF9:
                showFrameRate_ = !showFrameRate_;
                return true;
            case kKeyF11:
                // F11 and F12 are not consumed, so the objects also see their release.
                if (editorEnabled_) Restart();
                return false;
            case kKeyF12:
                if (editorEnabled_ && mission_) mission_->Save(start_.mission);
                return false;
            default:
                return false;
        }
    }

    void EnterFreeCamera() {
        ITwCamera* camera = FirstCamera();
        void* matrix = nullptr;
        // Without a camera or its matrix the free camera is not entered and F5 does nothing.
        if (!camera || VeFailed(camera->GetProperty(kPropMatrix, &matrix)) || !matrix) return;
        freeCamera_.Enter(*static_cast<const gfx::Matrix*>(matrix), GameClockSeconds());
    }

    void LeaveFreeCamera() {
        const gfx::Matrix kept = freeCamera_.Leave();
        if (ITwCamera* camera = FirstCamera()) camera->SetProperty(kPropMatrix, &kept);
    }

    // The world's drawing put the objects whose hit flash runs on the draw
    // list instead of drawing them: they are drawn now through their own
    // draw function, in a red fog.
    void DrawFlashingObjects() {
        if (drawList_.empty()) return;
        // The current fog settings are saved here and restored after the flashing objects are
        // drawn.
        std::uintptr_t fogColour = 0, fogTable = 0;
        gfx::GetRenderState(gfx::kStateFogColour, &fogColour);
        gfx::GetRenderState(gfx::kStateFogTable, &fogTable);
        static const FlashFogTable flashTable;
        gfx::SetRenderState(gfx::kStateFogColour, std::uint32_t(0xFFFF0000u));
        gfx::SetRenderState(gfx::kStateFogTable, static_cast<const void*>(flashTable.entries));
        for (ITwObject* object : drawList_) {
            auto* model = static_cast<gfx::Clump*>(ObjectPointer(object, kPropModel));
            const auto draw = reinterpret_cast<gfx::AtomicRenderCallback>(ObjectPointer(object, kPropDrawFunction));
            if (!model || !draw) continue;
            // Only atomics flagged for rendering are passed to the object's own draw function.
            for (gfx::Atomic* atomic : model->atomics)
                if (atomic->object.flags & gfx::kAtomicRender) draw(atomic);
        }
        gfx::SetRenderState(gfx::kStateFogColour, std::uint32_t(fogColour));
        gfx::SetRenderState(gfx::kStateFogTable, reinterpret_cast<const void*>(fogTable));
    }

    void GivePlayersTheirControls() { game::GivePlayersTheirControls(start_.settings, playerPlanes_, start_.boost != 0); }

    void CountFrame(double now) {
        // A start of 0 means no counting window has begun yet.
        if (frameCountStart_ == 0) frameCountStart_ = now;
        ++framesCounted_;
        const double seconds = now - frameCountStart_;
        // Windows are at least 0.5 s long: 30 frames in 0.5 s give "60 FPS  16.7 ms".
        if (seconds < 0.5) return;
        const double fps = framesCounted_ / seconds;
        std::snprintf(frameRateText_, sizeof frameRateText_, "%d FPS  %.1f ms", int(std::lround(fps)), 1000.0 / fps);
        framesCounted_ = 0;
        frameCountStart_ = now;
    }

    void RenderView(std::size_t index, double now, float renderedSeconds, TwViewCallback callback, void* user) {
        PlayerView& view = views_[index];
        if (!view.camera) return;
        gfx::Camera* rwCamera = view.camera->GetRwCamera();
        game::DrawEffects(rwCamera, renderedSeconds);
        // The view is cleared to the landscape's fog colour, or opaque black without a landscape.
        const gfx::RGBA clear = landscape_ ? landscape_->GetFogColour() : gfx::RGBA{0, 0, 0, 255};
        const VeResult begun = view.camera->BeginRender(clear);
        if (VeFailed(begun)) {
            // A failed view skips all drawing and its callback for this frame.
            if (beginFailures_++ % kBeginRenderLogEvery == 0)
                PortLog("TwOpGame_Render: BeginRender failed (0x%08X), %d times, game frame %g", unsigned(begun), beginFailures_,
                        clock_.frameCounter);
            return;
        }
        if (landscape_) landscape_->Draw(rwCamera);
        if (world_) {
            // Fog is enabled only around the world and the flashing objects.
            gfx::SetRenderState(gfx::kStateFogEnable, 1);
            gfx::RenderWorld(world_);
            DrawFlashingObjects();
            gfx::SetRenderState(gfx::kStateFogEnable, 0);
        }
        for (const GameObjectEntry& entry : tables_.Entries())
            if ((entry.flags & kFlagDrawn) && entry.kindMask != game::kKindCamera) entry.object->Draw(rwCamera);
        // Weapons receive the same interpolation weight as TakeRenderTiming.
        if (weapons_) weapons_->Draw(rwCamera, clock_.fixedStep ? clock_.renderOffset / game::kFixedStep : 1.0f);
        render::EndScene3D(rwCamera);
        if (mission_) {
            if (state_ == kStateEditor) mission_->DrawEditorOverlay(view.camera);
            else mission_->DrawTime(view.camera);
        }
        // The banner and the frame-rate text are drawn on the first view only.
        if (index == 0) {
            if (freeCamera_.Active() && now - freeCamera_.EnteredAt() < kFreeCameraBannerSeconds)
                DrawCentredText(40, "FREE CAMERA - F5 TO RESUME");
            if (showFrameRate_) DrawText(8, view.rect.height - 34, frameRateText_);
        }
        if (particles_) particles_->Draw(rwCamera);
        game::FlushEffects();
        // The camera's own Draw is skipped while the free camera is on.
        if (!freeCamera_.Active()) view.camera->Draw(rwCamera);
        // The callback sees the finished camera raster before EndRender.
        if (callback) callback(view.cameraRaster, user);
        view.camera->EndRender();
    }

    game::ObjectTables tables_;
    game::StepClock clock_;
    game::FreeCamera freeCamera_;
    game::MissionStartRecord start_;
    ITwMission* mission_ = nullptr;
    ITwWeapons* weapons_ = nullptr;
    render::IVeRwParticles* particles_ = nullptr;
    ITwLandscape* landscape_ = nullptr;
    gfx::World* world_ = nullptr;
    gfx::Raster* cameraRaster_ = nullptr;
    gfx::Raster* depthRaster_ = nullptr;
    gfx::Raster* ownCameraRaster_ = nullptr;
    gfx::Raster* ownDepthRaster_ = nullptr;
    std::vector<PlayerView> views_;
    std::vector<ITwObject*> playerPlanes_;
    std::vector<ITwObject*> drawList_;
    void* aux_ = nullptr;
    int state_ = kStateRunning;
    std::int32_t result_ = game::kResultRunning;
    int cursorX_ = 0, cursorY_ = 0;
    bool editorEnabled_ = false;
    bool started_ = false;
    bool showFrameRate_ = false;
    int beginFailures_ = 0;
    int framesCounted_ = 0;
    double frameCountStart_ = 0;
    // This text shows until the first 0.5 s counting window completes.
    char frameRateText_[48] = "-- FPS";
};

}  // namespace

VeResult CreateTwGame(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    // Without an outer object the existing game is returned with an added reference. With an outer
    // object a new game is made and becomes the instance.
    if (TwGame::instance && !outer) {
        TwGame::instance->AddRef();
        *out = static_cast<ITwGame*>(TwGame::instance);
        return kVeOk;
    }
    const VeResult result = CreateFrameworkObject<TwGame>(outer, out);
    // The instance pointer holds no reference; the destructor clears it.
    if (!VeFailed(result)) TwGame::instance = static_cast<TwGame*>(static_cast<ITwGame*>(*out));
    return result;
}
