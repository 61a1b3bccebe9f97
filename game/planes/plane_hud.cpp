// A player plane's cockpit display: what it shows gathered from the plane
// and the game's groups, drawn by cockpit_display.cpp.

#include "game/game_object/itw_game.h"
#include "game/planes/plane_core.h"
#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "gfx/core/world.h"
#include "gfx/display/screen_scale.h"

namespace game {
namespace {

// Each game group whose members show on the cockpit map, paired with the image used for them.
struct MarkerGroup {
    int group;
    HudImage image;
};
constexpr MarkerGroup kMarkerGroups[] = {
    {kGroupGuns, kHudGun}, {kGroupTargets, kHudSmallTarget}, {kGroupEnemies, kHudSmallEnemy}, {kGroupAllies, kHudSmallAlly}};

struct MarkerWalk {
    std::vector<CockpitMarker>* markers;
    HudImage image;
};

// Only members that have a matrix are added, placed by their x and z, which gives a top-down map.
VeResult AddCockpitMarker(ITwObject* member, void* user) {
    auto* walk = static_cast<MarkerWalk*>(user);
    if (const gfx::Matrix* m = ObjectMatrix(member)) walk->markers->push_back({walk->image, m->pos.x, m->pos.z});
    return kVeOk;
}

}  // namespace

// The heading is flattened onto the ground plane and normalized. The map box is the world's x and
// z bounds. The plane's own icon is added after all the group markers.
CockpitView PlaneCore::CockpitViewFor(float viewWidth, float hudScale) {
    CockpitView view;
    view.viewWidth = viewWidth;
    view.hudScale = hudScale;
    view.throttle = body_.throttle;
    view.damage = part_.DamageTaken();
    view.endurance = part_.Endurance();
    view.hitFlash = std::max(0.0f, hitFlash_);
    view.ordnanceType = ordnanceType_;
    view.ordnanceCount = ordnanceCount_;
    view.position = body_.display.pos;
    view.at = {body_.flight.at.x, 0, body_.flight.at.z};
    gfx::NormalizeVector(&view.at, &view.at);
    view.right = body_.flight.right;
    if (gfx::World* world = part_.World()) view.box = {world->box.inf.x, world->box.inf.z, world->box.sup.x, world->box.sup.z};
    if (ITwGame* game = part_.Game()) {
        for (const MarkerGroup& group : kMarkerGroups) {
            MarkerWalk walk = {&view.markers, group.image};
            game->ForEachAlive(-group.group, &AddCockpitMarker, &walk);
        }
    }
    view.markers.push_back({kHudPlaneIcon, view.position.x, view.position.z});
    return view;
}

VeResult PlaneCore::DrawHud(gfx::Camera* camera) {
    // A non-player plane, or a camera without a raster, draws nothing and still succeeds.
    if (!IsPlayer() || !camera || !camera->raster) return kVeOk;
    const CockpitView view = CockpitViewFor(float(camera->raster->width), gfx::HudScale(camera->raster->height));
    DrawCockpit(view, hud_, part_.Game());
    return kVeOk;
}

}  // namespace game
