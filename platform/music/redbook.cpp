// PortRedbookMusic (class "RedbookAudio"): the CD-audio player. The game's
// music tracks were CD audio; the setup tool rips them to
// "music\track%02u.wav" in the data folder, and this player plays those
// files. A missing file is logged with a hint and leaves the player silent;
// every control keeps answering 0.

#include <cstdio>

#include "platform/music/classes.h"
#include "platform/music/player.h"
#include "framework/pool_lock.h"
#include "startup/log.h"

namespace {

class PortRedbookMusic final : public PortMusicPlayer {
public:
    VeResult Load(IVeObjHash*) override { return kVeOk; }

    VeResult Play(std::int32_t loop) override {
        PlayVoice(loop);
        return kVeOk;
    }

    VeResult Pause() override {
        StopVoice(false);
        return kVeOk;
    }

    VeResult Stop() override {
        StopVoice(true);
        return kVeOk;
    }

    VeResult StopToo() override { return Stop(); }
    std::int32_t CountTracks() override { return 99; }

    VeResult SelectTrack(std::int32_t track) override {
        track_ = track;
        // The CD's first track is data: the file of track index i is i + 1.
        const unsigned number = static_cast<unsigned>(track) + 1;
        char name[32];
        std::snprintf(name, sizeof name, "music\\track%02u.wav", number);
        const std::string path = ResolveMusicPath(name);
        if (!LoadFile(path)) {
            PortLog("Music: CD track %u: no %s (rip the music from the game CD with corvus_setup)", number,
                    path.c_str());
        }
        return kVeOk;
    }

    std::int32_t GetTrack() override { return track_; }

private:
    std::int32_t track_ = 0;
};

}  // namespace

VeResult CreateRedbookAudio(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    if (VeFailed(TakePoolLock())) return kVeOutOfMemory;
    *out = new PortRedbookMusic;
    return kVeOk;
}
