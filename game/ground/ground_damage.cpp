/*
 * Works out what a ground object's damage shows and plays its destruction. GroundStage turns
 * damage into a model stage, WreckLightFor sizes a wreck's glow from its model bounds, and
 * ShowGroundDestruction sends smoke, glow, burst, light and sound through the current table of
 * effect calls, which tests can replace.
 */
#include "game/ground/ground_damage.h"

#include <algorithm>
#include <cmath>

#include "game/effects/effect_sounds.h"

namespace game {
namespace {

constexpr float kWreckColumnSize = 1.0f;
constexpr float kBlastPerEndurance = 0.03f;

int LoadGroundEffect(const char* path, int count) { return LoadEffect(path, count, 0); }
// Adapts PlayEffect, which takes the position by pointer, to the table's by-reference signature.
void PlayGroundEffect(int index, const gfx::V3d& position, float volume) { PlayEffect(index, &position, volume); }

constexpr GroundEffectCalls kRealEffects = {
    &SmokeBurst, &WreckSmoke, &SoftWreckSmoke, &SetWreckLight, &ExplosionLight, &LoadGroundEffect, &PlayGroundEffect,
};
const GroundEffectCalls* gGroundEffects = &kRealEffects;

}  // namespace

int GroundStage(float damage, float endurance, int stageCount) {
    // A NaN damage fails the test and shows stage 0.
    if (stageCount <= 1 || !(damage > 0)) return 0;
    const int last = stageCount - 1;
    if (!(endurance > 0)) return last;
    // In double and cut before the conversion: a huge hit must not
    // overflow the integer.
    const double stage = double(damage) / double(endurance) * double(last);
    // Damage 70 of endurance 100 over 4 stages gives 0.7 x 3 = 2.1, so stage 2.
    return stage >= double(last) ? last : int(stage);
}

WreckLight WreckLightFor(const gfx::V3d& centre, const gfx::V3d& half, float groundY) {
    const float widest = std::max(half.x, half.z);
    WreckLight light;
    light.height = std::clamp(centre.y + half.y - groundY + 4.0f, 6.0f, 60.0f);
    // A widest half-size of 50 gives radius 140 and intensity 2.0, the top of its range.
    light.radius = std::clamp(2.2f * widest + 40.0f, 80.0f, 260.0f);
    light.intensity = std::clamp(widest / 25.0f, 0.8f, 2.0f);
    return light;
}

const GroundEffectCalls& GroundEffects() { return *gGroundEffects; }
void UseGroundEffects(const GroundEffectCalls* calls) { gGroundEffects = calls ? calls : &kRealEffects; }

void ShowGroundDestruction(const GroundDestruction& destruction) {
    const GroundEffectCalls& effects = GroundEffects();
    if (destruction.soft) {
        effects.softWreckSmoke(destruction.position, kWreckColumnSize);
    } else {
        effects.wreckSmoke(destruction.position, kWreckColumnSize);
        if (destruction.hasBounds) {
            const WreckLight light = WreckLightFor(destruction.boundsCentre, destruction.boundsHalf, destruction.position.y);
            effects.setWreckLight(light.height, light.radius, light.intensity);
        }
    }
    // An endurance of 100 gives a burst and light of size 3.
    const float size = destruction.endurance * kBlastPerEndurance;
    effects.smokeBurst(destruction.position, size);
    effects.explosionLight(destruction.position, size);
    effects.playEffect(destruction.explosionSound, destruction.position, 1.0f);
}

}  // namespace game
