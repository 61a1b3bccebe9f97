// An effect sound as the audio device really gets it: SDL's disk driver
// writes every buffer the mixer fills to a file, read back here. A 1 kHz
// tone recorded at 44.1 kHz, loaded without a settings file, plays at
// 22000 Hz: about 499 Hz for twice its length.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <numbers>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/factory.h"
#include "game/effects/effect_sounds.h"
#include "game/registration/class_registration.h"
#include "platform/sound/mixer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/wav_file.h"

namespace {

constexpr int kToneRate = 44100;

TEST(EffectCapture, AToneWithoutSettingsComesOutAt22000Hertz) {
    RegisterGameClasses(nullptr);
    fixtures::TempFolder folder;
    std::vector<std::int16_t> samples(kToneRate);
    for (int i = 0; i < kToneRate; ++i)
        samples[std::size_t(i)] = std::int16_t(16000 * std::sin(2 * std::numbers::pi * 1000.0 * i / kToneRate));
    folder.Write("Sound/Tone.wav", fixtures::MakeWav16(samples, 1, kToneRate));
    const std::string captured = (folder.path() / "captured.raw").string();
    std::optional<fixtures::WorkingFolder> inside(folder.path());
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", captured.c_str(), 1);

    auto* control = CreateInstanceAs<IVeSoundControl>(kClassSoundControl, kIidSoundControl);
    auto* reader = CreateInstanceAs<IVeSoundRW>(kClassSoundRwWav, kIidSoundRwWav);
    auto* storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    auto* registry = CreateInstanceAs<IVeObjHash>(kClassObjHash, kIidObjHash);
    ASSERT_TRUE(control && reader && storage && registry);
    game::SetEffectSoundSystem({control, storage, reader, registry});
    const int tone = game::LoadEffect("Sound\\Tone.wav", 1, 0);
    ASSERT_GE(tone, 0);
    ASSERT_EQ(game::PlayEffect(tone, nullptr, 1.0f), kVeOk);
    // The disk driver runs in real time: the two seconds and some room.
    SDL_Delay(3000);
    game::ReleaseEffects();
    port::audio::CloseAudioDevice();  // flushes the file
    game::SetEffectSoundSystem({});
    registry->RemoveAll();
    registry->Release();
    storage->Release();
    reader->Release();
    control->Release();
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::string bytes = fixtures::ReadFile(captured);
    std::vector<float> stereo(bytes.size() / sizeof(float));
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
    std::size_t first = 0, last = 0;
    bool heard = false;
    int crossings = 0;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        if (stereo[i] == 0.0f) continue;
        if (!heard) first = i;
        heard = true;
        last = i;
    }
    ASSERT_TRUE(heard) << "the device got nothing";
    for (std::size_t i = first + 2; i <= last; i += 2) crossings += stereo[i - 2] < 0 && stereo[i] >= 0;
    const double seconds = double((last - first) / 2 + 1) / kToneRate;
    EXPECT_NEAR(seconds, 44100.0 / 22000.0, 0.01) << "twice as long";
    EXPECT_NEAR(crossings / seconds, 1000.0 * 22000.0 / 44100.0, 2.0) << "about 499 Hz";
}

}  // namespace
