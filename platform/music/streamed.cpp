// PortStreamedMusic (class "StreamedMusic"): plays one named WAV file, given
// as "cpFilename" in the parameters of Load.

#include "platform/music/classes.h"
#include "platform/music/player.h"
#include "framework/pool_lock.h"
#include "startup/log.h"

namespace {

// Holds at most one file for its life: Load makes the voice once, and the track controls accept
// only track 0.
class PortStreamedMusic final : public PortMusicPlayer {
public:
    VeResult Load(IVeObjHash* parameters) override {
        // A second Load keeps the file already loaded and ignores the new parameters.
        if (HasVoice()) return kVeOk;
        // No parameters, or no "cpFilename" entry, fails the load.
        const char* name = parameters ? parameters->GetString("cpFilename", nullptr) : nullptr;
        if (!name) return kVeFail;
        const std::string path = ResolveMusicPath(name);
        // An unreadable file is logged with its resolved path; the music list then releases this
        // player.
        if (!LoadFile(path)) {
            PortLog("Music: cannot read %s", path.c_str());
            return kVeFail;
        }
        return kVeOk;
    }

    VeResult Play(std::int32_t loop) override {
        if (!HasVoice()) return kVeFail;
        PlayVoice(loop);
        return kVeOk;
    }

    VeResult Pause() override { return Halt(false); }
    VeResult Stop() override { return Halt(true); }
    VeResult StopToo() override { return Halt(true); }
    std::int32_t CountTracks() override { return 1; }
    // Only track 0 exists, so selecting it succeeds and changes nothing; any other number fails.
    VeResult SelectTrack(std::int32_t track) override { return track != 0 ? kVeFail : kVeOk; }
    std::int32_t GetTrack() override { return 0; }

private:
    // Pause, Stop and StopToo fail on a player that never loaded a file.
    VeResult Halt(bool rewind) {
        if (!HasVoice()) return kVeFail;
        StopVoice(rewind);
        return kVeOk;
    }
};

}  // namespace

VeResult CreateStreamedMusic(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    // The lock is given back by the base destructor; failing to take it is reported as out of
    // memory.
    if (VeFailed(TakePoolLock())) return kVeOutOfMemory;
    *out = new PortStreamedMusic;
    return kVeOk;
}
