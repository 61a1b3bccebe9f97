#pragma once
// What the streamed-music and CD-audio players share: one voice on a whole
// decoded WAV file, a volume and a default-looping flag. The slots that
// differ between the two are theirs (music_streamed.cpp, music_redbook.cpp).

#include <string>

#include "framework/ref_counted.h"
#include "platform/music/interfaces.h"
#include "platform/sound/voice.h"

// A music file name as the game gives it, made a native path: names starting
// with "/" or with ":" as their second character stay as they are, others
// are taken in the data folder; then the letter case is found as on the CD.
std::string ResolveMusicPath(const std::string& name);

class PortMusicPlayer : public RefCounted<IVeMusicPlayer> {
public:
    ~PortMusicPlayer() override;

    VeResult Unknown2C() override { return kVeFail; }
    VeResult Unknown30() override { return kVeFail; }
    VeResult Unknown34() override { return kVeFail; }
    VeResult Unknown38() override { return kVeFail; }
    VeResult SetVolume(float volume) override;
    float GetVolume() override { return volume_; }

protected:
    PortMusicPlayer();

    bool HasVoice() const { return voice_ != nullptr; }
    // Frees the voice there is, decodes the file (a resolved path) and makes
    // a new voice at the player's volume; false when it cannot be read.
    bool LoadFile(const std::string& path);
    void PlayVoice(std::int32_t loop);
    void StopVoice(bool rewind);

private:
    port::audio::Voice* voice_ = nullptr;
    float volume_ = 1.0f;
    bool loopByDefault_ = false;
};
