// PortSoundInstance (IVeSoundInstance): the game's handle on one voice. The
// voice is the mixer's; every change to it is made under the mixer lock.

#include "platform/sound/instance.h"

#include "framework/not_ported.h"
#include "framework/ref_counted.h"
#include "platform/sound/mixer.h"
#include "startup/log.h"

namespace {

using port::audio::MixerLock;

// Interface name passed with each unprovided slot; the number passed is the hex suffix of the
// slot's name divided by four, so NotProvided24 is 9.
constexpr const char* kInstanceSlotPrefix = "Audio: IVeSoundInstance";

class PortSoundInstance final : public RefCounted<IVeSoundInstance> {
public:
    // Each instance links its own new voice onto the mixer's list, and that voice holds the sample
    // data reference.
    explicit PortSoundInstance(port::audio::PcmRef pcm) : voice_(port::audio::MakeVoice(std::move(pcm))) {}
    // Unlinks the voice under the mixer lock before deleting it, so the callback never mixes a
    // freed voice.
    ~PortSoundInstance() override { port::audio::FreeVoice(voice_); }

    VeResult NotProvided0C() override { return SlotNotPorted(kInstanceSlotPrefix, 3, kVeOk); }

    // Opens the audio device if needed. A voice at or past its end starts over, and one with no
    // frames stays silent.
    VeResult Play() override {
        port::audio::StartVoice(voice_);
        return kVeOk;
    }

    // Rewinds too, so the next Play starts from the first frame.
    VeResult Stop() override {
        port::audio::StopVoice(voice_, true);
        return kVeOk;
    }

    VeResult NotProvided18() override { return SlotNotPorted(kInstanceSlotPrefix, 6, kVeOk); }
    VeResult NotProvided1C() override { return SlotNotPorted(kInstanceSlotPrefix, 7, kVeOk); }

    // Only the position row is read; right, up and at are ignored. Once set, the voice stays 3D.
    VeResult SetPosition(const VeSoundMatrix* matrix) override {
        if (!matrix) return kVeFail;
        MixerLock lock;
        voice_->position3d = {matrix->position[0], matrix->position[1], matrix->position[2]};
        voice_->is3d = true;
        return kVeOk;
    }

    VeResult NotProvided24() override { return SlotNotPorted(kInstanceSlotPrefix, 9, kVeOk); }

    VeResult SetParam(std::uint32_t number, const void* value) override {
        switch (number) {
        case kSoundParamFrequency:
        // Both read an int32 through the pointer and differ only in the field written. A frequency
        // of 0 or less plays at the data's own rate. With the device at 44100 Hz, 11025 steps 0.25
        // frames per output frame. A group outside 0..15 gets no group volume.
        case kSoundParamGroup: {
            if (!value) return kVeFail;
            const std::int32_t pointed = *static_cast<const std::int32_t*>(value);
            MixerLock lock;
            (number == kSoundParamFrequency ? voice_->frequency : voice_->group) = pointed;
            return kVeOk;
        }
        case kSoundParamLooping:
            // Only the pointer is tested; what it points to is never read.
            port::audio::SetVoiceLooping(voice_, value != nullptr);
            return kVeOk;
        case kSoundParamUnused6:
            return kVeOk;
        default:
            PortLog("Audio: instance param %d not ported", static_cast<int>(number));
            return kVeOk;
        }
    }

    VeResult GetParam(std::uint32_t number, std::int32_t* value) override {
        if (number != kSoundParamPlaying) {
            PortLog("Audio: instance get param %d not ported", static_cast<int>(number));
            return kVeFail;
        }
        if (!value) return kVeFail;
        MixerLock lock;
        *value = voice_->playing ? 1 : 0;
        return kVeOk;
    }

    VeResult SetParamFloat(std::uint32_t number, float value) override {
        // A member pointer picks the field, so the three cases share one locked write. An unknown
        // number is logged and still reports success.
        float port::audio::Voice::*field = nullptr;
        switch (number) {
        case kSoundParamVolume: field = &port::audio::Voice::volume; break;
        case kSoundParamMinDistance: field = &port::audio::Voice::minDistance; break;
        case kSoundParamMaxDistance: field = &port::audio::Voice::maxDistance; break;
        default:
            PortLog("Audio: instance float param %d not ported", static_cast<int>(number));
            return kVeOk;
        }
        MixerLock lock;
        voice_->*field = value;
        return kVeOk;
    }

private:
    port::audio::Voice* voice_;
};

}  // namespace

IVeSoundInstance* MakePortSoundInstance(port::audio::PcmRef pcm) { return new PortSoundInstance(std::move(pcm)); }
