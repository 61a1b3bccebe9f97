#pragma once
// The music-player interface (id 2) shared by the streamed-music player, the
// CD-audio player and the music list, in its fixed slot order.

#include <cstdint>

#include "framework/ive_hash.h"
#include "framework/unknown.h"

struct IVeMusicPlayer : IVeUnknown {
    // Players: Load from the parameters ("cpFilename"); the list: Init.
    virtual VeResult Load(IVeObjHash* parameters) = 0;
    virtual VeResult Play(std::int32_t loop) = 0;
    virtual VeResult Pause() = 0;
    virtual VeResult Stop() = 0;
    virtual VeResult StopToo() = 0;  // same as Stop
    virtual std::int32_t CountTracks() = 0;
    virtual VeResult SelectTrack(std::int32_t track) = 0;
    virtual std::int32_t GetTrack() = 0;
    // Slots without a known use (0x2C to 0x38).
    virtual VeResult Unknown2C() = 0;
    virtual VeResult Unknown30() = 0;
    virtual VeResult Unknown34() = 0;
    virtual VeResult Unknown38() = 0;
    virtual VeResult SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
};
