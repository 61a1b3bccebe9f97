/*
 * Turns game music names into native paths and manages the one mixer voice a player holds:
 * LoadFile replaces it with a freshly decoded file, PlayVoice and StopVoice start and halt it,
 * SetVolume keeps its level, and the destructor frees it. PlayVoice does nothing until a file has
 * been loaded.
 */
#include "platform/music/player.h"

#include "platform/os/game_path.h"
#include "platform/sound/mixer.h"
#include "framework/pool_lock.h"
#include "platform/sound/wav.h"
#include "startup/data_folder.h"

std::string ResolveMusicPath(const std::string& name) {
    // A leading "/" or a drive colon, as in "C:\x.wav", keeps the name as given; "music\a.wav" is
    // looked up under the data folder.
    const bool asGiven = (!name.empty() && name[0] == '/') || (name.size() > 1 && name[1] == ':');
    // Relative names are matched in the data folder without regard to case.
    return asGiven ? port::ResolveGamePath(name) : port::ResolveGamePath(name, DataFolder());
}

// The pool lock is taken by the create functions before construction.
PortMusicPlayer::PortMusicPlayer() = default;

PortMusicPlayer::~PortMusicPlayer() {
    // The voice may still be null here, as it is when no file loaded; it is freed before the pool
    // lock is given back.
    port::audio::FreeVoice(voice_);
    GivePoolLock();
}

VeResult PortMusicPlayer::SetVolume(float volume) {
    volume_ = volume;
    // The volume is kept even without a voice, so a voice made later by LoadFile starts at it.
    port::audio::SetVoiceVolume(voice_, volume);
    return kVeOk;
}

bool PortMusicPlayer::LoadFile(const std::string& path) {
    // The old voice goes first, so a failed load leaves the player with no voice rather than the
    // previous file.
    port::audio::FreeVoice(voice_);
    voice_ = nullptr;
    port::audio::PcmRef pcm = port::audio::LoadWavFile(path);
    if (!pcm) return false;
    port::audio::OpenAudioDevice();
    voice_ = port::audio::MakeVoice(std::move(pcm));
    port::audio::SetVoiceVolume(voice_, volume_);
    return true;
}

void PortMusicPlayer::PlayVoice(std::int32_t loop) {
    if (!voice_) return;
    // Any non-zero loop, or the default flag, makes the voice repeat; Play(0) with the flag false
    // plays once.
    port::audio::SetVoiceLooping(voice_, loop != 0 || loopByDefault_);
    port::audio::StartVoice(voice_);
}

// Stop passes true and Pause false as the mixer's rewind flag.
void PortMusicPlayer::StopVoice(bool rewind) { port::audio::StopVoice(voice_, rewind); }
