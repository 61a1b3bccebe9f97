// Reading effect sounds: the sound data is shared through the game's sound
// registry (one decoded copy per file for the whole run), and a ".ini" file
// beside the sound ("Sound\Engine2.wav.ini") sets its playback frequency
// and a volume factor. Bad companion values fall back to the defaults with
// one log line, so a broken file never silences or deafens the game.

#include "game/effects/effect_sound_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/factory.h"
#include "framework/ive_property.h"
#include "startup/log.h"

namespace game {
namespace {

// The tables keep paths of up to 63 characters.
constexpr std::size_t kLongestSoundPath = 63;
// Heard at full volume within 50 units (the own engine from the chase
// camera), fading to its floor at 1500.
constexpr float kEffectMinDistance = 50.0f;
constexpr float kEffectMaxDistance = 1500.0f;
constexpr std::int32_t kHighestFrequency = 200000;

EffectSoundSystem gSystem;

std::string WorkingFolderText() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// Whole text as one number; trailing junk refuses it.
bool ParseWhole(const char* text, const char* format, void* out) {
    int used = 0;
    char formatWithEnd[16];
    std::snprintf(formatWithEnd, sizeof(formatWithEnd), "%s%%n", format);
    if (std::sscanf(text, formatWithEnd, out, &used) != 1) return false;
    while (text[used] == ' ' || text[used] == '\t' || text[used] == '\r') ++used;
    return text[used] == '\0';
}

void ApplyFrequency(const std::string& iniPath, const char* text, EffectSettings& settings) {
    std::int32_t frequency = 0;
    if (ParseWhole(text, "%d", &frequency) && frequency > 0 && frequency <= kHighestFrequency) {
        settings.frequency = frequency;
        return;
    }
    PortLog("Sound: %s: frequency \"%s\" is not 1 to %d Hz; 22000 used", iniPath.c_str(), text, kHighestFrequency);
}

void ApplyVolume(const std::string& iniPath, const char* text, EffectSettings& settings) {
    float volume = 0;
    if (ParseWhole(text, "%f", &volume) && std::isfinite(volume) && volume >= 0) {
        settings.volume = volume;
        return;
    }
    PortLog("Sound: %s: volume \"%s\" is not a factor of 0 or more; 1.0 used", iniPath.c_str(), text);
}

}  // namespace

void SetEffectSoundSystem(const EffectSoundSystem& system) { gSystem = system; }
const EffectSoundSystem& CurrentEffectSoundSystem() { return gSystem; }
IVeSoundControl* EffectSoundControl() { return gSystem.control; }

bool AcceptedSoundPath(const char* path) {
    if (!path) return false;
    if (std::strlen(path) <= kLongestSoundPath) return true;
    PortLog("Sound: path longer than %zu characters refused: %s", kLongestSoundPath, path);
    return false;
}

IVeSound* FindOrReadSound(const char* path) {
    // Only the effect tables store into the registry, and only sounds.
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

EffectSettings ReadEffectSettings(const std::string& path) {
    EffectSettings settings;
    IVeStream* stream = nullptr;
    const std::string iniPath = path + ".ini";
    if (!gSystem.storage || VeFailed(gSystem.storage->OpenFile(iniPath.c_str(), kStorageRead, kStorageText, &stream)))
        return settings;
    if (IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty)) {
        sheet->Load(stream);
        // From the first section that has each key.
        bool frequencyFound = false, volumeFound = false;
        for (VeResult moved = sheet->MoveSection(kPropertyFirst); !VeFailed(moved);
             moved = sheet->MoveSection(kPropertyNext)) {
            char text[64];
            if (!frequencyFound && !VeFailed(sheet->GetString("frequency", text, sizeof(text)))) {
                frequencyFound = true;
                ApplyFrequency(iniPath, text, settings);
            }
            if (!volumeFound && !VeFailed(sheet->GetString("volume", text, sizeof(text)))) {
                volumeFound = true;
                ApplyVolume(iniPath, text, settings);
            }
        }
        sheet->Release();
    }
    stream->Release();
    return settings;
}

IVeSoundInstance* MakeEffectInstance(IVeSound* sound, std::uint32_t flags, std::int32_t frequency) {
    IVeSoundInstance* instance = nullptr;
    if (VeFailed(sound->CreateInstance(&instance)) || !instance) return nullptr;
    instance->SetParamFloat(kSoundParamMinDistance, kEffectMinDistance);
    instance->SetParamFloat(kSoundParamMaxDistance, kEffectMaxDistance);
    instance->SetParamFloat(kSoundParamVolume, 1.0f);
    instance->SetParam(kSoundParamFrequency, &frequency);
    if (!(flags & kEffectOwnVolume)) instance->SetParam(kSoundParamGroup, &kEffectsVolumeGroup);
    return instance;
}

bool IsPlaying(IVeSoundInstance* instance) {
    std::int32_t playing = 0;
    return !VeFailed(instance->GetParam(kSoundParamPlaying, &playing)) && playing != 0;
}

}  // namespace game
