// Looping sounds: engines, gun loops and boost. Each plane loads its own
// two or three, so unlike effects a path may be loaded many times; the
// table holds 256 and a full table leaves the newcomer silent. A loop
// follows its source through PlaceLoop and is started and stopped by its
// owner; ReleaseEffects takes them all away with the effects.

#include <array>
#include <cmath>

#include "game/effects/effect_sound_files.h"

namespace game {
namespace {

constexpr int kMaxLoops = 256;

struct LoopSound {
    IVeSoundInstance* instance = nullptr;
    float volumeFactor = 1.0f;
    gfx::V3d velocity{};  // kept for the source; no Doppler
};

std::array<LoopSound, kMaxLoops> gLoops{};
int gLoopCount = 0;

LoopSound* LoopAt(int index) {
    if (index < 0 || index >= gLoopCount || !gLoops[std::size_t(index)].instance) return nullptr;
    return &gLoops[std::size_t(index)];
}

}  // namespace

int LoadLoop(const char* path, int frequencyChoice, std::uint32_t flags) {
    const EffectSoundSystem& system = CurrentEffectSoundSystem();
    if (!system.control || !system.reader || !AcceptedSoundPath(path) || gLoopCount >= kMaxLoops) return -1;
    IVeSound* sound = FindOrReadSound(path);
    if (!sound) return -1;
    const EffectSettings settings = ReadEffectSettings(path);
    const std::int32_t frequency = frequencyChoice <= 0 ? settings.frequency : frequencyChoice;
    IVeSoundInstance* instance = MakeEffectInstance(sound, flags, frequency);
    sound->Release();
    if (!instance) return -1;
    const std::int32_t looping = 1;
    instance->SetParam(kSoundParamLooping, &looping);
    gLoops[std::size_t(gLoopCount)] = {instance, settings.volume, {}};
    return gLoopCount++;
}

VeResult StartLoop(int index) {
    LoopSound* loop = LoopAt(index);
    if (!loop) return kVeOutOfRange;
    return IsPlaying(loop->instance) ? kVeOk : loop->instance->Play();
}

VeResult StopLoop(int index) {
    LoopSound* loop = LoopAt(index);
    if (!loop) return kVeOutOfRange;
    return IsPlaying(loop->instance) ? loop->instance->Stop() : kVeOk;
}

void SetLoopFrequency(int index, float hertz) {
    LoopSound* loop = LoopAt(index);
    if (!loop || !std::isfinite(hertz) || hertz < 1.0f || hertz > 1e6f) return;
    const std::int32_t frequency = std::int32_t(hertz);
    loop->instance->SetParam(kSoundParamFrequency, &frequency);
}

void SetLoopVolume(int index, float volume) {
    LoopSound* loop = LoopAt(index);
    if (!loop || !std::isfinite(volume)) return;
    loop->instance->SetParamFloat(kSoundParamVolume, volume * loop->volumeFactor);
}

void PlaceLoop(int index, const gfx::V3d& position, const gfx::V3d& velocity) {
    LoopSound* loop = LoopAt(index);
    if (!loop || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    const VeSoundMatrix matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {position.x, position.y, position.z}};
    loop->instance->SetPosition(&matrix);
    loop->velocity = velocity;
}

int LoadedLoopCount() { return gLoopCount; }

void StopLoops() {
    for (int i = 0; i < gLoopCount; ++i) gLoops[std::size_t(i)].instance->Stop();
}

void ReleaseLoops() {
    for (int i = 0; i < gLoopCount; ++i) {
        LoopSound& loop = gLoops[std::size_t(i)];
        loop.instance->Stop();
        loop.instance->Release();
        loop = {};
    }
    gLoopCount = 0;
}

}  // namespace game
