// The effect-sound cache. Planes, weapons, ground objects and the menus
// load their sounds here by file name (see effect_sound_files.cpp for the
// reading); each loaded effect owns its instances so a sound can overlap
// itself. Failures are silent for the player: a sound that cannot be loaded
// or played just does not sound; an unopenable file is logged once per
// load. Main thread only.

#include "game/effects/effect_sounds.h"

#include <string>
#include <vector>

#include "game/effects/effect_sound_files.h"

namespace game {
namespace {

constexpr int kMaxEffects = 63;

struct Effect {
    std::string path;
    std::vector<IVeSoundInstance*> instances;
    bool mayRestart = false;
    EffectSettings settings;
};

std::vector<Effect> gEffects;

void ReleaseInstances(std::vector<IVeSoundInstance*>& instances) {
    for (IVeSoundInstance* instance : instances) {
        instance->Stop();
        instance->Release();
    }
    instances.clear();
}

}  // namespace

int LoadEffect(const char* path, int count, std::uint32_t flags) {
    const EffectSoundSystem& system = CurrentEffectSoundSystem();
    if (!system.control || !system.reader || !AcceptedSoundPath(path)) return -1;
    const std::string name(path);
    for (size_t index = 0; index < gEffects.size(); ++index)
        if (gEffects[index].path == name) return int(index);
    if (int(gEffects.size()) >= kMaxEffects) return -1;

    IVeSound* sound = FindOrReadSound(name.c_str());
    if (!sound) return -1;
    Effect effect;
    effect.path = name;
    effect.mayRestart = (flags & kEffectMayRestart) != 0;
    effect.settings = ReadEffectSettings(name);
    for (int made = 0; made < count; ++made) {
        IVeSoundInstance* instance = MakeEffectInstance(sound, flags, effect.settings.frequency);
        if (!instance) {
            ReleaseInstances(effect.instances);
            sound->Release();
            return -1;
        }
        effect.instances.push_back(instance);
    }
    sound->Release();
    gEffects.push_back(std::move(effect));
    return int(gEffects.size()) - 1;
}

VeResult PlayEffect(int index, const gfx::V3d* position, float volume) {
    if (index < 0 || index >= int(gEffects.size())) return kVeOutOfRange;
    Effect& effect = gEffects[size_t(index)];
    IVeSoundInstance* chosen = nullptr;
    for (IVeSoundInstance* instance : effect.instances) {
        if (!IsPlaying(instance)) {
            chosen = instance;
            break;
        }
    }
    if (!chosen) {
        if (!effect.mayRestart || effect.instances.empty()) return kVeFail;
        chosen = effect.instances.front();
        chosen->Stop();
    }
    if (position) {
        const VeSoundMatrix matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {position->x, position->y, position->z}};
        chosen->SetPosition(&matrix);
    }
    chosen->SetParamFloat(kSoundParamVolume, volume * effect.settings.volume);
    return chosen->Play();
}

void StopEffects() {
    for (Effect& effect : gEffects)
        for (IVeSoundInstance* instance : effect.instances) instance->Stop();
    // Engines must not drone on behind the menus.
    StopLoops();
}

void ReleaseEffects() {
    for (Effect& effect : gEffects) ReleaseInstances(effect.instances);
    gEffects.clear();
    ReleaseLoops();
}

EffectSettings EffectSettingsOf(int index) {
    if (index < 0 || index >= int(gEffects.size())) return {};
    return gEffects[size_t(index)].settings;
}

int LoadedEffectCount() { return int(gEffects.size()); }

}  // namespace game
