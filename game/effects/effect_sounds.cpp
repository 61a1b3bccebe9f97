// The effect-sound cache. Planes, weapons, ground objects and the menus
// load their sounds here by file name; the sound data is shared through the
// registry (one decoded copy per file for the whole run), each loaded
// effect owns its instances so a sound can overlap itself, and a ".ini"
// file beside the sound ("Sound\Engine2.wav.ini") sets its playback
// frequency and a volume factor. Failures are silent for the player: a
// sound that cannot be loaded or played just does not sound; an unopenable
// file is logged once per load. Main thread only.

#include "game/effects/effect_sounds.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/factory.h"
#include "framework/ive_property.h"
#include "startup/log.h"

namespace game {
namespace {

constexpr int kMaxEffects = 63;
// How far a 3D effect is heard: full volume up close, fading out beyond a
// few hundred metres.
constexpr float kEffectMinDistance = 20.0f;
constexpr float kEffectMaxDistance = 2000.0f;

struct Effect {
    std::string path;
    std::vector<IVeSoundInstance*> instances;
    bool mayRestart = false;
    EffectSettings settings;
};

EffectSoundSystem gSystem;
std::vector<Effect> gEffects;

std::string WorkingFolderText() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// The sound data of a file: from the registry, else read and registered.
IVeSound* FindOrReadSound(const char* path) {
    // Only this cache stores into the registry, and only sounds.
    if (IVeUnknown* cached = gSystem.registry ? gSystem.registry->Get(path) : nullptr) {
        cached->AddRef();
        return static_cast<IVeSound*>(cached);
    }
    IVeStream* stream = nullptr;
    if (!gSystem.storage || VeFailed(gSystem.storage->OpenFile(path, kStorageRead, kStorageBinary, &stream))) {
        PortLog("Sound: cannot open %s (current directory %s)", path, WorkingFolderText().c_str());
        return nullptr;
    }
    IVeSound* sound = nullptr;
    const VeResult read = gSystem.reader->Read(stream, 0, &sound);
    stream->Release();
    if (VeFailed(read) || !sound) return nullptr;
    if (gSystem.registry) {
        // The registry keeps its own reference.
        sound->AddRef();
        if (VeFailed(gSystem.registry->Set(path, sound))) sound->Release();
    }
    return sound;
}

// The companion file's "frequency" and "volume", from the first section
// that has them.
EffectSettings ReadEffectSettings(const std::string& path) {
    EffectSettings settings;
    IVeStream* stream = nullptr;
    const std::string iniPath = path + ".ini";
    if (!gSystem.storage || VeFailed(gSystem.storage->OpenFile(iniPath.c_str(), kStorageRead, kStorageText, &stream)))
        return settings;
    if (IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty)) {
        sheet->Load(stream);
        bool frequencyFound = false, volumeFound = false;
        for (VeResult moved = sheet->MoveSection(kPropertyFirst); !VeFailed(moved);
             moved = sheet->MoveSection(kPropertyNext)) {
            char text[64];
            if (!frequencyFound && !VeFailed(sheet->GetString("frequency", text, sizeof(text))))
                frequencyFound = std::sscanf(text, "%d", &settings.frequency) == 1;
            if (!volumeFound && !VeFailed(sheet->GetString("volume", text, sizeof(text))))
                volumeFound = std::sscanf(text, "%f", &settings.volume) == 1;
        }
        sheet->Release();
    }
    stream->Release();
    return settings;
}

void ReleaseInstances(std::vector<IVeSoundInstance*>& instances) {
    for (IVeSoundInstance* instance : instances) {
        instance->Stop();
        instance->Release();
    }
    instances.clear();
}

bool IsPlaying(IVeSoundInstance* instance) {
    std::int32_t playing = 0;
    return !VeFailed(instance->GetParam(kSoundParamPlaying, &playing)) && playing != 0;
}

}  // namespace

void SetEffectSoundSystem(const EffectSoundSystem& system) { gSystem = system; }

int LoadEffect(const char* path, int count, std::uint32_t flags) {
    if (!path || !gSystem.control || !gSystem.reader) return -1;
    const std::string name(path);
    for (size_t index = 0; index < gEffects.size(); ++index)
        if (gEffects[index].path == name) return int(index);
    if (int(gEffects.size()) >= kMaxEffects) return -1;

    IVeSound* sound = FindOrReadSound(name.c_str());
    if (!sound) return -1;
    Effect effect;
    effect.path = name;
    effect.mayRestart = (flags & kEffectMayRestart) != 0;
    for (int made = 0; made < count; ++made) {
        IVeSoundInstance* instance = nullptr;
        if (VeFailed(sound->CreateInstance(&instance)) || !instance) {
            ReleaseInstances(effect.instances);
            sound->Release();
            return -1;
        }
        instance->SetParamFloat(kSoundParamMinDistance, kEffectMinDistance);
        instance->SetParamFloat(kSoundParamMaxDistance, kEffectMaxDistance);
        instance->SetParamFloat(kSoundParamVolume, 1.0f);
        effect.instances.push_back(instance);
    }
    sound->Release();
    effect.settings = ReadEffectSettings(name);
    for (IVeSoundInstance* instance : effect.instances)
        instance->SetParam(kSoundParamFrequency, &effect.settings.frequency);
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
}

void ReleaseEffects() {
    for (Effect& effect : gEffects) ReleaseInstances(effect.instances);
    gEffects.clear();
}

EffectSettings EffectSettingsOf(int index) {
    if (index < 0 || index >= int(gEffects.size())) return {};
    return gEffects[size_t(index)].settings;
}

int LoadedEffectCount() { return int(gEffects.size()); }

}  // namespace game
