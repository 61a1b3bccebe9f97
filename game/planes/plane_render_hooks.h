#pragma once
// What planes ask of the modern look's renderer: the cockpit's damage
// effect and the shadow casters. Null hooks (the default) do nothing, so
// planes fly the same whether or not the modern look is built in.

namespace gfx {
struct Clump;
}

namespace game {

struct PlaneRenderHooks {
    // The hit flash (seconds left) and the share of the endurance taken.
    void (*damageEffect)(float hitFlash, float damageShare) = nullptr;
    void (*addShadowCaster)(gfx::Clump* model) = nullptr;
    void (*removeShadowCaster)(gfx::Clump* model) = nullptr;
};

void SetPlaneRenderHooks(const PlaneRenderHooks& hooks);
const PlaneRenderHooks& PlaneRenderHooksInUse();

}  // namespace game
