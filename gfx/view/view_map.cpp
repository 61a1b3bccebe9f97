// corvus_view --map NAME: the game's landscape of maps\NAME (sky box, fog
// and lights from its map.ini) seen through a player camera that follows
// a scout plane model circling over the map's centre. Every 30 frames one
// particle of each of the game's seven systems appears ahead of the plane
// and every ordnance kind is fired from it, so a screenshot shows sprites,
// tracers, bombs and rockets with the map around them. The step is fixed
// at 1/60 s per frame, so frame N looks the same on every machine.

#include "gfx/view/view_map.h"

#include <cmath>

#include "framework/factory.h"
#include "game/camera/itw_camera.h"
#include "game/landscape/itw_landscape.h"
#include "game/objects/itw_object.h"
#include "game/particles/particle_updates.h"
#include "game/registration/class_registration.h"
#include "game/weapons/itw_weapons.h"
#include "gfx/core/clump.h"
#include "gfx/core/raster.h"
#include "gfx/core/render_state.h"
#include "gfx/core/stream.h"
#include "gfx/core/world.h"
#include "render/modern/modern_look.h"
#include "render/mesh/renderer.h"
#include "startup/log.h"

namespace view {
namespace {

// Radius of the plane's circle about centre_ in the x-z plane, used by MoveFollowed.
constexpr float kCircleRadius = 150.0f;
// Load adds a further 200 on top of this, so the plane flies 340 above the lower y of the world
// box.
constexpr float kFlightHeight = 140.0f;  // above the map's centre box
// At 0.01 radians a frame, one full circle takes 2π/0.01, about 628 frames.
constexpr float kRadiansPerFrame = 0.01f;
// Draw emits and fires on frames 0, 30, 60 and so on, where frame % 30 is 0.
constexpr int kEmitEvery = 30;
// Far clip of the player camera. Load sets the fog distance to 0.3 of it, which is 180.
constexpr float kDrawDistance = 600.0f;

// Returns null when the file cannot be opened or holds no clump chunk. The stream is closed
// whether or not a clump was read.
gfx::Clump* ReadModel(const char* path) {
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path);
    if (!stream) return nullptr;
    gfx::Clump* clump = gfx::FindChunk(stream, gfx::kChunkClump, nullptr, nullptr) ? gfx::ReadClump(stream) : nullptr;
    gfx::CloseStream(stream);
    return clump;
}

// Takes the pointer by reference so the member itself is nulled, and a second call does nothing.
template <class T>
void EndAndRelease(T*& object) {
    if (!object) return;
    object->End();
    object->Release();
    object = nullptr;
}

}  // namespace

// The camera goes first because it was given followed_ as its target. The particle context set in
// Load is reset after the particles are released, and the landscape, whose world the others were
// given, is ended last.
MapView::~MapView() {
    EndAndRelease(camera_);
    EndAndRelease(followed_);
    EndAndRelease(weapons_);
    if (particles_) particles_->Release();
    game::SetParticleContext(nullptr, nullptr);
    EndAndRelease(landscape_);
    if (raster_) gfx::DestroyRaster(raster_);
    if (depth_) gfx::DestroyRaster(depth_);
}

// Classes must be registered and the game installed before any CreateInstanceAs. It returns false
// only when the landscape or the camera fails. Missing particles or weapons are tolerated:
// particles_ stays null, and weapons_ is released to null.
bool MapView::Load(const std::string& map, int width, int height) {
    RegisterGameClasses(nullptr);
    game_.Install(nullptr);
    landscape_ = CreateInstanceAs<ITwLandscape>(kClassTwLandscape, kIidTwLandscape);
    if (!landscape_ || VeFailed(landscape_->Load(map.c_str()))) {
        PortLog("view: map %s could not be loaded", map.c_str());
        return false;
    }
    gfx::World* world = landscape_->GetWorld();
    const gfx::BBox* box = gfx::GetWorldBox(world);
    // The box midpoint gives x and z; y is then replaced. For example, a box with inf.y 0 gives
    // centre_.y = 0 + 140 + 200 = 340.
    centre_ = gfx::Scale(gfx::Add(box->sup, box->inf), 0.5f);
    centre_.y = box->inf.y + kFlightHeight + 200;

    IVeUnknown* unknown = nullptr;
    // On failure particles_ stays null and is still passed on to game_ and the particle setup
    // below.
    if (!VeFailed(render::CreateRwParticles(nullptr, &unknown))) particles_ = static_cast<render::IVeRwParticles*>(unknown);
    game_.particles = particles_;
    game::AddGameParticleSystems(particles_);
    game::SetParticleContext(&game_.step, particles_);

    weapons_ = CreateInstanceAs<ITwWeapons>(kClassTwWeapons, kIidTwWeapons);
    // Draw checks weapons_ before every fire, update and draw, so clearing it here turns ordnance
    // off.
    if (weapons_ && !VeFailed(weapons_->Init())) {
        weapons_->SetProperty(kPropWorld, world);
        weapons_->SetProperty(kPropLandscape, landscape_);
    } else {
        PortLog("view: the weapons have no ordnance table; nothing is fired");
        EndAndRelease(weapons_);
    }

    followed_ = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
    followed_->Init(nullptr);
    followed_->SetProperty(kPropWorld, world);
    // The model is optional. Without scout.dff the object still moves and the camera still follows
    // it.
    if (gfx::Clump* model = ReadModel("objects\\planes\\scout\\scout.dff")) followed_->SetProperty(kPropModel, model);
    // Places the object at the frame-0 point before the camera is given it.
    MoveFollowed(0);

    raster_ = gfx::CreateRaster(width, height, 0, gfx::kRasterCamera);
    depth_ = gfx::CreateRaster(width, height, 0, gfx::kRasterZBuffer);
    camera_ = CreateInstanceAs<ITwCamera>(kClassTwCamera, kIidTwCamera);
    TwCameraRecord record;
    record.world = world;
    record.cameraRaster = raster_;
    record.depthRaster = depth_;
    record.farClip = kDrawDistance;
    if (!camera_ || VeFailed(camera_->Init(&record))) {
        PortLog("view: cannot make a %dx%d player camera", width, height);
        return false;
    }
    gfx::Camera* rw = camera_->GetRwCamera();
    // The fog distance is 600 × 0.3 = 180.
    rw->fogDistance = kDrawDistance * 0.3f;
    camera_->SetProperty(kCameraPropFollowed, followed_);
    PortLog("view: map %s, centre %.1f %.1f %.1f", map.c_str(), double(centre_.x), double(centre_.y), double(centre_.z));
    // This runs last, once the world, camera and effects exist.
    render::modern::BeginMission(0, map, world);
    return true;
}

// The angle is frame × 0.01. At frame 157 (≈π/2) the position is centre + (0, 0, 150) and at is
// (-1, 0, 0). At is the derivative of the position, so the plane faces along its path. Right is up
// × at, which completes the frame.
void MapView::MoveFollowed(int frame) {
    const float angle = float(frame) * kRadiansPerFrame;
    gfx::Matrix m = gfx::IdentityMatrix();
    m.pos = {centre_.x + kCircleRadius * std::cos(angle), centre_.y, centre_.z + kCircleRadius * std::sin(angle)};
    m.at = {-std::sin(angle), 0, std::cos(angle)};
    m.up = {0, 1, 0};
    m.right = gfx::Cross(m.up, m.at);
    followed_->SetProperty(kPropMatrix, &m);
}

// The head lambda shares position, white colour and size. Only the sideways x offset dx varies, so
// the particles stand apart.
void MapView::EmitAll(const gfx::V3d& at) {
    const gfx::RGBA white = {255, 255, 255, 255};
    auto head = [&](float dx, float size) {
        render::Particle particle = {};
        particle.position = {at.x + dx, at.y, at.z};
        particle.size = size;
        particle.colour = white;
        return particle;
    };
    // Maroon sits 8 to the left and Hit 8 to the right, each living 2 with fade 127.
    for (std::int32_t id : {game::kParticlesMaroon, game::kParticlesHit}) {
        game::FadeParticle sprite = {};
        sprite.head = head(id == game::kParticlesHit ? 8.0f : -8.0f, 4);
        sprite.life = 2.0f;
        sprite.fade = 127;
        game_.Emit(id, &sprite.head, 0);
    }
    for (std::int32_t id : {game::kParticlesSmoke, game::kParticlesSparks, game::kParticlesCloth}) {
        game::SmokeParticle smoke = {};
        // The offset id × 3 − 15 depends on the ids' numeric values and spreads the three systems
        // apart.
        smoke.head = head(float(id) * 3 - 15, 2);
        smoke.colour = {0.9f, 0.9f, 0.9f, 0.9f};
        smoke.change = {0, 0, 0, -0.3f};
        smoke.velocity = {0, 3, 0};
        smoke.growth = 0.5f;
        game::SetSmokeColourBytes(&smoke);
        game_.Emit(id, &smoke.head, 0);
    }
    // This is static because each clod keeps the address of its smoke after Emit returns, so the
    // smoke must outlive this call. It is built once, on the first call.
    static game::SmokeParticle clodSmoke = [] {
        game::SmokeParticle smoke = {};
        smoke.colour = {0.4f, 0.35f, 0.3f, 0.8f};
        smoke.change = {0, 0, 0, -0.5f};
        smoke.head.size = 1.5f;
        game::SetSmokeColourBytes(&smoke);
        return smoke;
    }();
    game::ClodParticle clod = {};
    clod.head = head(0, 1.5f);
    clod.velocity = {0.2f, 0.3f, 0};
    clod.emissionRate = 10;
    clod.smoke = &clodSmoke;
    game_.Emit(game::kParticlesClod, &clod.head, 0);
    // Debris uses the clod layout, with its debris fields set instead of a smoke pointer.
    game::ClodParticle debris = {};
    debris.head = head(2, 1.5f);
    debris.velocity = {-0.2f, 0.4f, 0};
    debris.emissionRate = 20;
    debris.debris.life = 2;
    debris.debris.gravity = -0.5f;
    game_.Emit(game::kParticlesDebris, &debris.head, 0);
}

// The plane is moved and updated before the camera so the camera follows this frame's position.
// Firing comes next, so shots start from the new place. The game step runs before BeginRender, so
// it happens even when drawing fails.
void MapView::Draw(int frame) {
    render::modern::UpdateFrame();
    MoveFollowed(frame);
    followed_->Update();
    camera_->Update();
    const gfx::Matrix* plane = ObjectMatrix(followed_);
    if (frame % kEmitEvery == 0) {
        // Particles appear 40 units ahead along the plane's at vector.
        EmitAll(gfx::Add(plane->pos, gfx::Scale(plane->at, 40)));
        if (weapons_)
            for (std::int32_t kind = 0; kind < 4; ++kind) {
                gfx::Matrix launch = *plane;
                // Kinds 0 to 3 launch from offsets −4.5, −1.5, 1.5 and 4.5 along right, which is
                // symmetric about the plane.
                launch.pos = gfx::Add(launch.pos, gfx::Scale(launch.right, float(kind) * 3 - 4.5f));
                // Kind 1 gets its aim tilted downward.
                if (kind == 1) launch.at = gfx::Add(launch.at, {0, -0.5f, 0});
                weapons_->Fire(kind, &launch, nullptr, followed_);
            }
    }
    if (weapons_) {
        // Positions are recorded before Update moves the ordnance.
        weapons_->KeepPreviousPositions();
        weapons_->Update();
    }
    if (particles_) particles_->Update();

    gfx::Camera* camera = camera_->GetRwCamera();
    if (VeFailed(camera_->BeginRender(landscape_->GetFogColour()))) return;
    landscape_->Draw(camera);
    // Fog is on only for the world. Weapons and particles are drawn with it off.
    gfx::SetRenderState(gfx::kStateFogEnable, 1);
    gfx::RenderWorld(landscape_->GetWorld());
    gfx::SetRenderState(gfx::kStateFogEnable, 0);
    if (weapons_) weapons_->Draw(camera, 1.0f);
    if (particles_) particles_->Draw(camera);
    // The 3D scene is ended before the camera's render.
    render::EndScene3D(camera);
    camera_->EndRender();
}

}  // namespace view
